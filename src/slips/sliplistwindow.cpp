/*
 * Builds the dialog that lists movement slips, with five filter combos, a slip-number search, a
 * grid over SlipListLogic's rows, an add menu and command buttons. run() calls prepare(), which
 * sets the buttons for the mode, opens the logic, fills the filters and shows the rows. A filter
 * change copies the combos into the logic, queries again and redraws. m_filling stops combos
 * filled by the code from starting a query. Slip windows are reached only through openers given to
 * setSlipOpener; when one returns, the list is reopened or queried again and the cursor is moved
 * to the slip's record number.
 */
#include "slips/sliplistwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Each entry's character is stored as its menu action's data: setSlipOpener matches it to enable
// the entry, and newSlip gets it as the slip kind.
const QList<std::pair<QChar, const char*>> kAddEntries = {
    {QLatin1Char('G'), "Taşınır Giriş İşlemleri"},
    {QChar(0x00C7), "Taşınır Çıkış İşlemleri (Tüketim Malzemeleri)"},
    {QLatin1Char('K'), "Düşüm İşlemleri (Dayanıklı T.Malzemeleri)"},
    {QLatin1Char('B'), "Birimler Arası Devir İşlemi"},
};
} // namespace

SlipListWindow::SlipListWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_printerDialog(printerDialog), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMTSNRLST"));
    setWindowTitle(QStringLiteral("TAŞINIR MAL HAREKETLERİ"));
    resize(1100, 650);
    auto* layout = new QVBoxLayout(this);
    // The filters stand in two rows of three, so the list can shrink to a small laptop's width.
    auto* filters = new QGridLayout;
    const char* captions[] = {" Fiş Türü", " İşlem Çeşidi", " İlgili Ay", " Harcama Birimi", " Geldiği Yer"};
    // The i / 3, i % 3 grid places filters 0 to 2 in row 0 and filters 3 and 4 in row 1, columns 0
    // and 1; the search field takes row 1, column 2.
    for (int i = 0; i < 5; ++i) {
        auto* form = new QFormLayout;
        m_filters[i] = new QComboBox(this);
        // Long unit and firm names must not widen the window past a laptop screen.
        m_filters[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The kind and month combos (0 and 2) get 8 characters; unit, firm and ceskod get 14.
        m_filters[i]->setMinimumContentsLength(i == 0 || i == 2 ? 8 : 14);
        form->addRow(QString::fromUtf8(captions[i]), m_filters[i]);
        filters->addLayout(form, i / 3, i % 3);
        // While fillFilters or findSlip set the combos, m_filling is true and no query runs.
        connect(m_filters[i], &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                requery();
        });
    }
    m_search = new QLineEdit(this);
    auto* searchForm = new QFormLayout;
    searchForm->addRow(QStringLiteral(" Fiş No"), m_search);
    filters->addLayout(searchForm, 1, 2);
    setOwnEnterAction(m_search);
    // Enter in the field searches for the slip number instead of acting on the dialog.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findSlip(m_search->text()); });
    layout->addLayout(filters);

    using Row = SlipListLogic::Row;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_model = new SlipRowModel(
        {
            {QStringLiteral("Fiş No"), [](const Row& r) { return QString::number(r.fisno); }},
            {QStringLiteral("Tarih"), [](const Row& r) { return TurkishFormat::date(r.tarih); }},
            {QStringLiteral("Harcama Birimi"), [](const Row& r) { return r.birim; }},
            {QStringLiteral("Türü"), [](const Row& r) { return r.kindText(); }},
            {QStringLiteral("Çeşidi"), [](const Row& r) { return r.cesit; }},
            {QStringLiteral("Geldiği / Verildiği Yer"), [](const Row& r) { return r.counterpart(); }},
            {QStringLiteral("Fiş Tutarı"), [](const Row& r) { return TurkishFormat::money(r.tutar); }, right},
            {QStringLiteral("Kayıt No"), [](const Row& r) { return QString::number(r.kayno); }},
        },
        this);
    // The model keeps a pointer to the logic's row list and reads it on each reload, so the logic
    // must outlive the model.
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    // Names get the room; numbers, dates and kinds take what their text needs.
    setColumnWidths(m_grid, {ColumnWidth::fits("99999"), ColumnWidth::fits("00.00.0000"), ColumnWidth::chars(34),
                             ColumnWidth::fits("Kayıttan Düşüm"), ColumnWidth::chars(22), ColumnWidth::chars(40),
                             ColumnWidth::fits("999.999.999,99"), ColumnWidth::fits("99999")});
    connect(m_grid, &QTableView::doubleClicked, this, [this] { change(); });
    // Keeps the logic's current row in step with the grid cursor, which change, refresh and remove
    // act on.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // A reset of the model clears the view's cursor; the logic keeps its row.
        if (i.isValid())
            m_logic.current = i.row();
    });
    layout->addWidget(m_grid, 1);

    m_addMenu = new QMenu(this);
    for (const auto& [kind, caption] : kAddEntries) {
        QAction* a = m_addMenu->addAction(QString::fromUtf8(caption));
        // Every entry starts disabled; only setSlipOpener enables one.
        a->setEnabled(false);
        a->setData(kind);
        // The kind is copied into the lambda, because the structured binding belongs to the loop.
        connect(a, &QAction::triggered, this, [this, k = kind] { newSlip(k); });
    }
    auto* buttons = new QHBoxLayout;
    // The caption doubles as the object name, which is how commandButton finds the button again; a
    // key of 0 binds no shortcut.
    auto button = [&](const QString& caption, std::function<void()> run, int key = 0) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        buttons->addWidget(b);
        m_buttons << b;
        connect(b, &QPushButton::clicked, this, run);
        if (key)
            bindKey(b, QKeySequence(key));
        return b;
    };
    // The menu opens at the top-left corner of the F2 button.
    button(
        QStringLiteral("F2-Fiş Ekle"),
        [this] { m_addMenu->popup(commandButton(QStringLiteral("F2-Fiş Ekle"))->mapToGlobal(QPoint(0, 0))); },
        Qt::Key_F2);
    button(
        QStringLiteral("F4-Değiştir"), [this] { change(); }, Qt::Key_F4);
    button(
        QStringLiteral("F10-Sil"), [this] { remove(); }, Qt::Key_F10);
    button(
        QStringLiteral("F7-Yazdır"), [this] { print(); }, Qt::Key_F7);
    button(QStringLiteral("Excel"), [this] { exportList(); });
    button(
        RefreshButton::caption(), [this] { refresh(); }, Qt::Key_F5)
        ->setToolTip(RefreshButton::toolTip());
    button(QStringLiteral("Barkod Yazdır"), [] {})->setEnabled(false); // the label window comes later
    button(
        QStringLiteral("Çıkış"), [this] { leave(); }, Qt::Key_Escape);
    // The stretch at index 0 pushes every button to the right edge.
    buttons->insertStretch(0);
    layout->addLayout(buttons);
}

// Linear search by caption, nullptr when none matches; prepare dereferences the result, so its
// captions must match the constructor's exactly.
QPushButton* SlipListWindow::commandButton(const QString& caption) const
{
    for (QPushButton* b : m_buttons)
        if (b->objectName() == caption)
            return b;
    return nullptr;
}

// A later opener for the same kind replaces the earlier one; an empty opener disables the entry,
// and newSlip then does nothing.
void SlipListWindow::setSlipOpener(QChar kind, SlipOpener opener)
{
    m_openers.insert(kind, opener);
    for (QAction* a : m_addMenu->actions())
        if (a->data().toChar() == kind)
            a->setEnabled(bool(opener));
}

void SlipListWindow::run(SlipListLogic::Mode mode)
{
    prepare(mode);
    exec();
}

// Editing shows add, change, delete and search; any other mode shows print and Excel instead.
void SlipListWindow::prepare(SlipListLogic::Mode mode)
{
    const bool editing = mode == SlipListLogic::Editing;
    for (const char* c : {"F2-Fiş Ekle", "F4-Değiştir", "F10-Sil"})
        commandButton(QString::fromUtf8(c))->setVisible(editing);
    m_search->setVisible(editing);
    for (const char* c : {"F7-Yazdır", "Excel"})
        commandButton(QString::fromUtf8(c))->setVisible(!editing);
    BusyCursor busy;
    // An opening error is shown, but the filters and rows are filled anyway.
    if (DbError e = m_logic.opening(mode))
        m_session.messages().show(e.text());
    fillFilters();
    showRows();
}

void SlipListWindow::fillFilters()
{
    // Clearing and refilling the combos fires currentIndexChanged, and the flag keeps those
    // signals from querying.
    m_filling = true;
    const QStringList lists[] = {SlipListLogic::kindChoices(), m_logic.ceskodChoices(), SlipListLogic::monthChoices(),
                                 m_logic.unitChoices(), m_logic.firmChoices()};
    for (int i = 0; i < 5; ++i) {
        m_filters[i]->clear();
        m_filters[i]->addItems(lists[i]);
    }
    m_filters[0]->setCurrentText(m_logic.kind);
    m_filters[1]->setCurrentText(m_logic.ceskod);
    m_filters[2]->setCurrentIndex(m_logic.month);
    // A locked unit missing from the choices is added, so setCurrentText can select it; the combo
    // is then disabled.
    if (m_logic.unitLocked && m_filters[3]->findText(m_logic.unit) < 0)
        m_filters[3]->addItem(m_logic.unit);
    m_filters[3]->setCurrentText(m_logic.unit);
    m_filters[3]->setEnabled(!m_logic.unitLocked);
    m_filters[4]->setCurrentText(m_logic.firm);
    m_filling = false;
}

void SlipListWindow::fromFilters()
{
    m_logic.kind = m_filters[0]->currentText();
    m_logic.ceskod = m_filters[1]->currentText();
    // An empty month combo reports -1; qMax keeps the logic's month at 0.
    m_logic.month = qMax(0, m_filters[2]->currentIndex());
    m_logic.unit = m_filters[3]->currentText();
    m_logic.firm = m_filters[4]->currentText();
}

void SlipListWindow::requery(int kayno)
{
    fromFilters();
    BusyCursor busy;
    if (DbError e = m_logic.refresh())
        m_session.messages().show(e.text());
    // A positive record number moves the logic's cursor to that slip after the query.
    if (kayno > 0)
        m_logic.moveTo(kayno);
    showRows();
}

void SlipListWindow::showRows()
{
    // The reload can reset the logic's cursor, so it is saved and put back; with the cursor at 5
    // and only 3 rows, the logic keeps 5 but the grid is not moved.
    const int current = m_logic.current;
    m_model->reload();
    m_logic.current = current;
    if (current >= 0 && current < m_model->rowCount()) {
        const QModelIndex index = m_model->index(current, 0);
        m_grid->setCurrentIndex(index);
        m_grid->scrollTo(index);
    }
}

void SlipListWindow::newSlip(QChar kind)
{
    const SlipOpener opener = m_openers.value(kind);
    if (!opener)
        return;
    // Mode 0 opens an empty slip; the result is the stored record number, or 0.
    const int stored = opener(kind, 0, 0);
    // A new write-off or transfer window runs the opening steps again; entry and exit keep the filters.
    if (kind == QLatin1Char('K') || kind == QLatin1Char('B')) {
        prepare(m_logic.mode);
        // prepare already showed the rows; they are shown again only when the stored slip was
        // found, so the grid moves to it.
        if (stored > 0 && m_logic.moveTo(stored))
            showRows();
    } else {
        requery(stored);
    }
}

void SlipListWindow::change()
{
    const SlipListLogic::Row* row = m_logic.currentRow();
    if (!row || row->kayno <= 0)
        return;
    // A row with an empty type gives a null character, which finds an opener only if one was set
    // for it; otherwise the logic's message is shown.
    const QChar kind = row->tur.isEmpty() ? QChar() : row->tur.at(0);
    const int kayno = row->kayno;
    const SlipOpener opener = m_openers.value(kind);
    if (!opener) {
        m_session.messages().show(SlipListLogic::notOpenableMessage(kind));
        return;
    }
    // After the slip window, the list is fully reopened and the cursor is moved back to the edited
    // slip when it still exists.
    opener(kind, 1, kayno);
    prepare(m_logic.mode);
    if (m_logic.moveTo(kayno))
        showRows();
}

void SlipListWindow::refresh()
{
    const SlipListLogic::Row* row = m_logic.currentRow();
    requery(row ? row->kayno : 0);
}

void SlipListWindow::remove()
{
    if (m_logic.deleteCurrent())
        showRows();
}

void SlipListWindow::findSlip(const QString& text)
{
    // The search may switch the month; the combo follows under m_filling, so no query replaces the
    // rows the search chose.
    const int monthBefore = m_logic.month;
    const bool found = m_logic.findSlipNumber(text);
    if (m_logic.month != monthBefore) {
        m_filling = true;
        m_filters[2]->setCurrentIndex(m_logic.month);
        m_filling = false;
    }
    showRows();
    Q_UNUSED(found);
}

void SlipListWindow::print()
{
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    // Sets the session's flag that a report has been shown.
    m_session.reportShown = true;
    output.show(m_logic.printout(), m_session.tanim.previewReports());
}

// Exports columns 0 to 6 and leaves out the record number; the first six columns go as display
// text, and the amount as the row's numeric value.
GridExport::Result SlipListWindow::exportList()
{
    QList<int> columns{0, 1, 2, 3, 4, 5, 6};
    // The money column goes out as its value, not its display text.
    QStandardItemModel values;
    values.setHorizontalHeaderLabels(
        {QStringLiteral("Fiş No"), QStringLiteral("Tarih"), QStringLiteral("Harcama Birimi"), QStringLiteral("Türü"),
         QStringLiteral("Çeşidi"), QStringLiteral("Geldiği / Verildiği Yer"), QStringLiteral("Fiş Tutarı")});
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QList<QStandardItem*> items;
        for (int c = 0; c < 6; ++c)
            items << new QStandardItem(m_model->text(r, c));
        auto* amount = new QStandardItem;
        amount->setData(QVariant::fromValue(m_model->row(r)->tutar), Qt::DisplayRole);
        items << amount;
        values.appendRow(items);
    }
    const GridExport::Result result =
        GridExport(m_session.messages(), exportOpener).exportGrid(values, columns, m_logic.exportDescription());
    // Only a failure is shown here; the result goes back to the caller in every case.
    if (result.outcome == GridExport::Outcome::Failed)
        m_session.messages().show(result.error);
    return result;
}

void SlipListWindow::leave()
{
    // A leaving error is shown, but the dialog still closes with 0.
    if (DbError e = m_logic.leave())
        m_session.messages().show(e.text());
    closeWith(0);
}
