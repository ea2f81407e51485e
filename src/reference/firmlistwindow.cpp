/*
 * Builds the firm list dialog on top of FirmListLogic: four filter boxes, a grid fed from the
 * logic's rows, and command buttons that also appear in the grid's context menu. Every filter
 * change or refresh calls requery, which copies the boxes into the logic, reloads and moves to a
 * firm. The card and search dialogs are made on first use and then kept. After either one closes,
 * afterCard commits the open transaction and prepare reads the choices and the list again, keeping
 * the chosen firm current.
 */
#include "reference/firmlistwindow.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reference/firmcarddialog.h"
#include "reference/firmsearchdialog.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using Row = FirmListLogic::Row;

namespace {
// The first item of the kind, province and activity boxes. Its data is an empty string, which the
// logic takes as no filter.
const QString kAll = QStringLiteral("TÜMÜ");
}

FirmListWindow::FirmListWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMCARLST"));
    setWindowTitle(QStringLiteral("CARİ HESAP LİSTESİ"));
    resize(1000, 560);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    layout->addLayout(filters);
    m_kind = new QComboBox(this);
    m_kind->addItem(kAll, QString());
    m_kind->addItem(QStringLiteral("Gerçek"), QStringLiteral("G"));
    m_kind->addItem(QStringLiteral("Tüzel"), QStringLiteral("T"));
    m_kind->addItem(QStringLiteral("Kamu"), QStringLiteral("K"));
    m_province = new QComboBox(this);
    m_activity = new QComboBox(this);
    m_order = new QComboBox(this);
    m_order->addItems({QStringLiteral("Hesap Adı"), QStringLiteral("Yetkli"), QStringLiteral("İl/İlçe")});
    // Each box is named after its caption so that filter() can find it with findChild.
    const QList<std::pair<QString, QComboBox*>> boxes = {{QStringLiteral("Tür"), m_kind},
                                                         {QStringLiteral("İli"), m_province},
                                                         {QStringLiteral("Faaliyeti"), m_activity},
                                                         {QStringLiteral("Sıralama"), m_order}};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* label = new QLabel(boxes.at(i).first, this);
        label->setBuddy(boxes.at(i).second);
        boxes.at(i).second->setObjectName(boxes.at(i).first);
        // Two label and box pairs per grid row. Index 0 goes to row 0, columns 0 and 1; index 1 to
        // row 0, columns 2 and 3; index 2 to row 1, columns 0 and 1; index 3 to row 1, columns 2
        // and 3.
        filters->addWidget(label, i / 2, (i % 2) * 2);
        filters->addWidget(boxes.at(i).second, i / 2, (i % 2) * 2 + 1);
        // While prepare refills the province and activity boxes, m_filling stops each index change
        // from reading the list. prepare reads it once at the end.
        connect(boxes.at(i).second, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                requery(currentFirm());
        });
    }
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);

    m_model = new RowTableModel<Row>(
        {{QStringLiteral("Cari Hesap Adı"), [](const Row& r) { return r.firma; }},
         {QStringLiteral("Türü"), [](const Row& r) { return FirmListLogic::kindText(r.tur); }},
         {QStringLiteral("Yetkili"), [](const Row& r) { return r.yetkili; }},
         {QStringLiteral("İl / İlçe"), [](const Row& r) { return FirmListLogic::placeText(r.ilAdi, r.ilce); }},
         {QStringLiteral("Faailyet Alanı"), [](const Row& r) { return r.faal; }},
         {QStringLiteral("Telefon"), [](const Row& r) { return r.tel1; }}},
        this);
    // The model gets the address of the logic's row list, and requery calls reload after each load
    // of that list.
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    setColumnWidths(m_grid, {ColumnWidth::chars(30), ColumnWidth::fits("Kamu Kurumu"), ColumnWidth::chars(16),
                             ColumnWidth::chars(18), ColumnWidth::chars(14), ColumnWidth::fits("0312 9999999")});
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { change(); });

    auto* buttons = new QHBoxLayout;
    const QList<std::tuple<QString, QString, int, std::function<void()>>> commands = {
        {QStringLiteral("F2-Ekle"), QStringLiteral("Yeni"), Qt::Key_F2, [this] { add(); }},
        {QStringLiteral("F4-Değiştir"), QStringLiteral("Değiştir"), Qt::Key_F4, [this] { change(); }},
        {QStringLiteral("F10-Sil"), QStringLiteral("Sil"), Qt::Key_F10, [this] { remove(); }},
        {QStringLiteral("F3-Ara"), QStringLiteral("Ara"), Qt::Key_F3, [this] { search(); }}};
    // Each command gets a button with its function key, plus a context-menu action on the grid
    // that runs the same function.
    for (const auto& [caption, item, key, command] : commands) {
        addButton(buttons, caption, QKeySequence(key), command);
        auto* action = new QAction(item, m_grid);
        connect(action, &QAction::triggered, this, command);
        m_grid->addAction(action);
    }
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        requery(currentFirm());
    })->setToolTip(RefreshButton::toolTip());
    buttons->addStretch();
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

FirmListWindow::~FirmListWindow() = default;

QComboBox* FirmListWindow::filter(const QString& caption) const
{
    return findChild<QComboBox*>(caption);
}

void FirmListWindow::run()
{
    prepare();
    exec();
}

void FirmListWindow::prepare(int fkod)
{
    if (DbError e = m_logic.loadChoices())
        m_session.messages().show(e.text());
    m_filling = true;
    // The current province and activity codes are saved before the boxes are cleared, then looked
    // up again. A code that is no longer listed makes findData return -1, which std::max turns
    // into the TÜMÜ item.
    const QString province = m_province->currentData().toString();
    const QString activity = m_activity->currentData().toString();
    m_province->clear();
    m_province->addItem(kAll, QString());
    for (const CodeName& p : m_logic.provinces())
        m_province->addItem(p.name, p.code);
    m_province->setCurrentIndex(std::max(0, m_province->findData(province)));
    m_activity->clear();
    m_activity->addItem(kAll, QString());
    for (const CodeName& a : m_logic.activities())
        m_activity->addItem(a.name, a.code);
    m_activity->setCurrentIndex(std::max(0, m_activity->findData(activity)));
    m_filling = false;
    requery(fkod);
    m_grid->setFocus();
}

void FirmListWindow::requery(int fkod)
{
    m_logic.kind = m_kind->currentData().toString();
    m_logic.province = m_province->currentData().toString();
    m_logic.activity = m_activity->currentData().toInt();
    // The order box's index maps straight onto Order: 0 is name, 1 is contact, 2 is place. An
    // index of -1 (an empty box) becomes 0.
    m_logic.order = FirmListLogic::Order(std::max(0, m_order->currentIndex()));
    if (DbError e = m_logic.load())
        m_session.messages().show(e.text());
    m_model->reload();
    // A firm that is not listed, or key 0, gives row 0. The size check skips the selection when
    // the list is empty.
    const int row = std::max(0, m_logic.rowOf(fkod));
    if (row < m_logic.rows().size())
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

int FirmListWindow::currentFirm() const
{
    const Row* row = m_model->row(m_grid->currentIndex().row());
    // Gives 0 when the model returns no row for the current index, for example when the grid has
    // no current row.
    return row ? row->fkod : 0;
}

FirmCardDialog& FirmListWindow::card()
{
    // The card is built on the first call and kept for later runs.
    if (!m_card)
        m_card = std::make_unique<FirmCardDialog>(m_session, this);
    return *m_card;
}

FirmSearchDialog& FirmListWindow::searchDialog()
{
    if (!m_search)
        m_search = std::make_unique<FirmSearchDialog>(m_session, this);
    return *m_search;
}

void FirmListWindow::afterCard(int saved, int fallback)
{
    // What the card wrote (a new activity with it) is committed here.
    if (DbError e = m_session.dm().commit())
        m_session.messages().show(e.text());
    // saved is the key the card returned, and 0 falls back to the given firm. For example, an add
    // that returns 0 keeps the firm that was current before it.
    prepare(saved ? saved : fallback);
}

void FirmListWindow::add()
{
    // Kept so that a cancelled add leaves the cursor where it was.
    const int before = currentFirm();
    afterCard(card().run(), before);
}

void FirmListWindow::change()
{
    const int fkod = currentFirm();
    // Key 0 means no row is current, so there is nothing to change.
    if (!fkod)
        return;
    afterCard(card().run(fkod), fkod);
}

void FirmListWindow::remove()
{
    // The row number is taken before the delete. remove does not reload the rows, so row at + 1 is
    // still the firm after the deleted one and becomes current. When the deleted firm was last, 0
    // moves to the first row.
    const int at = m_grid->currentIndex().row();
    const Row* row = m_model->row(at);
    if (row && m_logic.remove(*row))
        requery(m_model->row(at + 1) ? m_model->row(at + 1)->fkod : 0);
}

void FirmListWindow::search()
{
    const int before = currentFirm();
    const int chosen = searchDialog().pick();
    // The search also ends in afterCard, because cards added or changed inside it wait for this
    // commit. The chosen firm becomes current, or the previous one when none was chosen.
    afterCard(0, chosen ? chosen : before);
}
