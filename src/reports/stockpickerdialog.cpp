/*
 * Lets the user find and pick a stock lot through the stock status logic. The search fields, kind,
 * unit, order and three check boxes feed the logic's query, and a StockLotModel grid shows the
 * logic's lots. refresh reads the database again through the logic, while narrow only filters what
 * was already read. Typing narrows at once unless batch search is on, in which case Enter narrows.
 * Choosing a row asks the logic what the row means, then closes with 1, opens the movements
 * window, or shows the logic's message. m_syncing keeps the signal handlers idle while showState
 * sets the widgets.
 */
#include "reports/stockpickerdialog.h"

#include "data/session.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reports/stocklotmodel.h"
#include "reports/stockstatusprintout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

StockPickerDialog::StockPickerDialog(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::Always, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMHESBUL1"));
    setWindowTitle(m_logic.caption());
    resize(1100, 650);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    form->addRow(QStringLiteral("Hesap Kodu"), m_code);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(QStringLiteral("Hesap Adı"), m_name);
    m_registry = new QLineEdit(this);
    m_registry->setObjectName(QStringLiteral("registry"));
    // At most nine digits, so toLongLong in fromFields cannot overflow; an empty text reads as 0.
    m_registry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    auto* registryLabel = new QLabel(QStringLiteral("Sicil No"), this);
    m_registryLabel = registryLabel;
    form->addRow(registryLabel, m_registry);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->addItems(StockStatusLogic::kinds());
    form->addRow(QStringLiteral("Taşınır Türü"), m_kind);
    // Changing the spending unit reads the lots again.
    m_unit = makeUnitSelector(m_logic.selectors(), [this] { refresh(); });
    m_unit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_unit->setMinimumContentsLength(20);
    form->addRow(QStringLiteral("Harcama Birimi"), m_unit);
    top->addLayout(form, 1);

    auto* options = new QFormLayout;
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->addItems(StockStatusLogic::orderings());
    // Index 1 of the logic's ordering list.
    m_order->setCurrentIndex(1); // "Hesap Kodu"
    options->addRow(QStringLiteral("Sıralama"), m_order);
    m_levels = new QCheckBox(QStringLiteral("Düzey Drurumu"), this);
    m_batch = new QCheckBox(QStringLiteral("Toplu Arama"), this);
    m_inStock = new QCheckBox(QStringLiteral("Ambarda Bulunan"), this);
    options->addRow(m_levels);
    options->addRow(m_batch);
    options->addRow(m_inStock);
    top->addLayout(options);
    layout->addLayout(top);

    // The model reads the logic's lots directly, so each refresh or narrow is followed by
    // m_model->reload().
    m_model = new StockLotModel(m_logic, this);
    m_grid = makeListGrid(m_model, this);
    m_grid->setToolTip(StockStatusLogic::gridHint);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // "Hesap Adı" gets the room; codes and figures keep the width of their texts.
    setColumnWidths(m_grid, {ColumnWidth::fits("Birim "), ColumnWidth::fits("255.01.01.01.01.01.01"),
                             ColumnWidth::fits("Sicil No  "), ColumnWidth::chars(48), ColumnWidth::fits("ADET  "),
                             ColumnWidth::fits("999.999,99"), ColumnWidth::fits("Kdv.Or."), ColumnWidth::fits("99.999"),
                             ColumnWidth::fits("Zimmet"), ColumnWidth::fits("99.999"), ColumnWidth::fits("Mev.Mik.")});
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(StockStatusLogic::gridHint, this), 1);
    // RefreshButton supplies the caption, the key and the tooltip.
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        refresh();
    })->setToolTip(RefreshButton::toolTip());
    addButton(buttons, QStringLiteral("F7-Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    addExitButton(buttons);
    layout->addLayout(buttons);
    // Leaving through the exit button also calls the logic's leave().
    connect(exitButton(), &QPushButton::clicked, this, [this] { m_logic.leave(); });

    // A double click chooses the row the same way Enter does in a search field.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
    auto typed = [this] { // narrows what is read; only the selectors ask the database again
        // With batch search on, typing does nothing here; Enter in eventFilter narrows instead.
        if (!m_syncing && !m_batch->isChecked())
            narrow();
    };
    for (QLineEdit* e : {m_code, m_name, m_registry}) {
        connect(e, &QLineEdit::textChanged, this, typed);
        // The event filter catches Enter and the arrow keys in these three fields.
        e->installEventFilter(this);
    }
    auto changed = [this] {
        if (!m_syncing)
            refresh();
    };
    // On a kind change the logic's kind is set first. showState then updates the title, the kind
    // lock and the registry field, and only after that are the lots read again.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this, changed](int index) {
        if (m_syncing)
            return;
        m_logic.setKind(StockKind(index));
        showState();
        changed();
    });
    connect(m_order, &QComboBox::currentIndexChanged, this, changed);
    connect(m_inStock, &QCheckBox::toggled, this, changed);
    connect(m_levels, &QCheckBox::toggled, this, [this](bool on) {
        // This only repaints: data() takes its colours from the logic on each call, so no reload
        // is needed.
        m_logic.levelColoursOff = on;
        m_grid->viewport()->update();
    });
}

StockPickerDialog::~StockPickerDialog() = default;

void StockPickerDialog::prepare(int mode, const QString& unitCode)
{
    // The logic opens in the given mode for the given unit; an error is shown, and the caller
    // carries on regardless.
    showError(m_logic.open(mode, unitCode));
}

bool StockPickerDialog::pick(int mode, const QString& unitCode)
{
    prepare(mode, unitCode);
    run();
    // A choice is reported only when the logic's mode is 1 after the modal run.
    return m_logic.mode() == 1;
}

void StockPickerDialog::showList()
{
    // Mode 0 with the default unit code.
    prepare(0);
    run();
}

void StockPickerDialog::showState()
{
    // The guard stops the kind handler, and the textChanged handler triggered by clear() below,
    // from acting on these programmatic changes.
    m_syncing = true;
    setWindowTitle(m_logic.caption());
    m_kind->setCurrentIndex(int(m_logic.query.kind));
    m_kind->setEnabled(!m_logic.kindLocked());
    m_registry->setVisible(m_logic.registryShown());
    m_registryLabel->setVisible(m_logic.registryShown());
    // The hidden registry field is cleared so it no longer narrows; fromFields reads 0 for it
    // anyway.
    if (!m_logic.registryShown())
        m_registry->clear();
    m_syncing = false;
}

void StockPickerDialog::fill()
{
    // showState runs before refresh so that the query is built with the current kind and registry
    // visibility.
    showState();
    showSelectors(m_logic.selectors());
    refresh();
    m_name->setFocus();
}

void StockPickerDialog::fromFields()
{
    // Copies every field into the logic's query. Both refresh and narrow call this first, so the
    // logic always works on what is shown.
    m_logic.query.codePrefix = m_code->text();
    m_logic.query.namePart = m_name->text();
    m_logic.query.registry = m_logic.registryShown() ? m_registry->text().toLongLong() : 0;
    m_logic.query.order = LotQuery::Order(m_order->currentIndex());
    m_logic.query.inStockOnly = m_inStock->isChecked();
    m_logic.levelColoursOff = m_levels->isChecked();
    m_logic.batchSearch = m_batch->isChecked();
}

void StockPickerDialog::refresh()
{
    fromFields();
    BusyCursor busy;
    showError(m_logic.refresh());
    m_model->reload();
    // The first row is selected so that Enter chooses it without a click.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void StockPickerDialog::narrow()
{
    fromFields();
    // narrow returns no error and does not read the database.
    m_logic.narrow();
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void StockPickerDialog::print()
{
    // Prints the lots currently held, after any narrowing, under today's date from the session
    // clock.
    printReport(StockStatusPrintout::definition(session().clock().today()), StockStatusPrintout::rows(m_logic.lots()));
}

void StockPickerDialog::chooseRow(int row)
{
    // The logic decides what the row means; NoRow does nothing.
    const StockStatusLogic::Selection s = m_logic.select(row);
    switch (s) {
    case StockStatusLogic::Selection::Chosen:
        closeWith(1);
        break;
    case StockStatusLogic::Selection::MovementList:
        // Runs only when an opener has been set; afterwards reactivated() is called for the
        // picker.
        if (m_movementOpener) {
            const StockLot lot = m_logic.lots().at(row);
            m_movementOpener(lot, StockStatusLogic::movementHeading(lot));
            reactivated();
        }
        break;
    case StockStatusLogic::Selection::NoRow:
        break;
    default:
        // Every other selection shows the logic's message for it.
        session().messages().show(m_logic.selectionMessage(s));
        break;
    }
}

bool StockPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the three search fields are handled here.
    if (event->type() == QEvent::KeyPress && (watched == m_code || watched == m_name || watched == m_registry)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_batch->isChecked())
                narrow();
            else
                chooseRow(m_grid->currentIndex().row());
            // Consumed so that Enter goes no further than this handler.
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) { // move through the lots while typing
            // Moves the grid selection while the focus stays in the field. With no current row,
            // row() is -1, so Down selects row 0; a step past either end does nothing.
            const int row = m_grid->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < m_model->rowCount())
                m_grid->selectRow(row);
            return true;
        }
    }
    // Every other event goes to ReportWindow.
    return ReportWindow::eventFilter(watched, event);
}
