/*
 * Builds the firm search dialog on top of FirmSearchLogic. The text field and criterion box drive
 * requery, which copies them into the logic, reloads and selects a firm in the grid. pick resets
 * the state, runs the dialog modally and returns m_chosen, which only choose sets to a key. A card
 * dialog made on first use adds or changes firms from inside the search.
 */
#include "reference/firmsearchdialog.h"

#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reference/firmcarddialog.h"
#include "reference/firmlistlogic.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using Row = FirmSearchLogic::Row;

FirmSearchDialog::FirmSearchDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMCARARA"));
    setWindowTitle(QStringLiteral("CARİ HESAP ARAMA"));
    resize(820, 520);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_text = new QLineEdit(this);
    // Matches kNameLength in the search logic, the longest name its pattern parameter is sized
    // for.
    m_text->setMaxLength(50);
    setOwnEnterAction(m_text);
    m_criterion = new QComboBox(this);
    m_criterion->addItems({QStringLiteral("Hesap Adı"), QStringLiteral("Yetkili")});
    form->addRow(QStringLiteral("Arama Bilgisi"), m_text);
    form->addRow(QStringLiteral("Arama Kriteri"), m_criterion);
    layout->addWidget(new QLabel(QStringLiteral("ARAMA SONUÇ LİSTESİ"), this));
    m_model = new RowTableModel<Row>(
        {{QStringLiteral("Hesap Adı"), [](const Row& r) { return r.firma; }},
         {QStringLiteral("Yetkili"), [](const Row& r) { return r.yetkili; }},
         {QStringLiteral("Faaliyet Alanı"), [](const Row& r) { return r.faal; }},
         {QStringLiteral("İl/İlçe"), [](const Row& r) { return FirmListLogic::placeText(r.ilAdi, r.ilce); }}},
        this);
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    setColumnWidths(m_grid,
                    {ColumnWidth::chars(30), ColumnWidth::chars(18), ColumnWidth::chars(16), ColumnWidth::chars(20)});
    // The grid's key presses pass through eventFilter, where Enter chooses the current firm.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    addButton(buttons, QStringLiteral("F5-Seç"), QKeySequence(Qt::Key_F5), [this] { choose(); });
    addButton(buttons, QStringLiteral("F2-Kart Ekle"), QKeySequence(Qt::Key_F2), [this] { addFirm(); });
    addButton(buttons, QStringLiteral("Değiştir"), {}, [this] { changeFirm(); });
    // F5 chooses here: the list is read again with F9.
    addButton(buttons, RefreshButton::caption(true), RefreshButton::key(true), [this] {
        // A refresh keeps the current firm selected when it is still among the results.
        const Row* row = m_model->row(m_grid->currentIndex().row());
        requery(row ? row->fkod : 0);
    })->setToolTip(RefreshButton::toolTip());
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] {
        // Cleared so that pick returns 0 after F6.
        m_chosen = 0;
        closeWith(0);
    });
    layout->addLayout(buttons);

    // textEdited fires only on user edits, so when prepare or addFirm clears the text, no extra
    // requery runs.
    connect(m_text, &QLineEdit::textEdited, this, [this] { requery(); });
    connect(m_text, &QLineEdit::returnPressed, this, &FirmSearchDialog::choose);
    // A new criterion starts a fresh search: the text typed for one column is cleared before the
    // other column is searched.
    connect(m_criterion, &QComboBox::currentIndexChanged, this, [this] {
        m_text->clear();
        requery();
        m_text->setFocus();
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { choose(); });
}

FirmSearchDialog::~FirmSearchDialog() = default;

int FirmSearchDialog::pick()
{
    prepare();
    exec();
    return m_chosen;
}

void FirmSearchDialog::prepare()
{
    // Reset on each pick, so a choice from an earlier run is not returned when the dialog is
    // closed without choosing.
    m_chosen = 0;
    m_text->clear();
    requery();
    m_text->setFocus();
}

void FirmSearchDialog::requery(int selectFkod)
{
    // Index 1 is Yetkili. Any other index, including -1, searches by name.
    m_logic.criterion =
        m_criterion->currentIndex() == 1 ? FirmSearchLogic::Criterion::Contact : FirmSearchLogic::Criterion::Name;
    m_logic.text = m_text->text();
    if (DbError e = m_logic.load())
        m_session.messages().show(e.text());
    m_model->reload();
    // A firm that is not listed, or key 0, gives row 0. The size check skips the selection when
    // nothing matched.
    const int row = std::max(0, m_logic.rowOf(selectFkod));
    if (row < m_logic.rows().size())
        m_grid->setCurrentIndex(m_model->index(row, 0));
}

void FirmSearchDialog::choose()
{
    const Row* row = m_model->row(m_grid->currentIndex().row());
    // With no current row, as with an empty result, the dialog stays open.
    if (!row)
        return;
    m_chosen = row->fkod;
    closeWith(1);
}

FirmCardDialog& FirmSearchDialog::card()
{
    if (!m_card)
        m_card = std::make_unique<FirmCardDialog>(m_session, this);
    return *m_card;
}

void FirmSearchDialog::addFirm()
{
    // A nonzero key from run is the firm to show. Zero leaves the list as it was.
    if (const int fkod = card().run()) {
        // The new firm is shown whatever the text was.
        m_text->clear();
        requery(fkod);
    }
}

void FirmSearchDialog::changeFirm()
{
    const Row* row = m_model->row(m_grid->currentIndex().row());
    if (!row)
        return;
    const int fkod = row->fkod;
    // The list is read again whatever the card returned, because a changed name or contact can
    // move the firm or drop it from the results.
    card().run(fkod);
    requery(fkod);
}

bool FirmSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both choose. Returning true consumes the event so the grid does
        // not also handle it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}
