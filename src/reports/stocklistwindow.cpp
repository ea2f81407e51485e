/*
 * Builds and drives the stock list window: unit and warehouse selectors, search fields and option
 * combos above a grid over a StockListLogic's rows. Every input change goes through refresh(),
 * which copies the widgets into the logic's query, reruns it and reloads the model. The search
 * picker, the double-click opener and both printouts work on the rows of the last refresh. The
 * detail printout reads its sub-lists first.
 */
#include "reports/stocklistwindow.h"

#include "data/session.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"
#include "reports/stockdetailprintout.h"
#include "reports/stocklistprintout.h"
#include "reports/stockpickerdialog.h"
#include "reports/stockrowmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

StockListWindow::StockListWindow(Session& session, StockPickerDialog* picker, QWidget* parent)
    : ReportWindow(session, Opening::UnlessReportShown, parent), m_logic(session), m_picker(picker)
{
    setObjectName(QStringLiteral("TFRMSTOKLIST"));
    setWindowTitle(StockListLogic::caption);
    resize(1100, 650);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QFormLayout;
    // Every input change reruns the list through this lambda. While m_syncing is set, changes
    // leave the rows as they are.
    auto requery = [this] {
        if (!m_syncing)
            refresh();
    };
    m_unit = makeUnitSelector(m_logic.selectors(), requery);
    left->addRow(QStringLiteral("Harcama Birimi"), m_unit);
    m_warehouse = makeWarehouseSelector(m_logic.selectors(), requery);
    left->addRow(QStringLiteral("Ambar Adı"), m_warehouse);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_name, 2);
    left->addRow(QStringLiteral("Hesap Kodu / Adı"), codeRow);
    top->addLayout(left, 1);

    auto* right = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->addItems(StockListLogic::kinds());
    right->addRow(QStringLiteral("Taşınır Türü"), m_kind);
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("level"));
    m_level->addItems(StockListLogic::levels());
    right->addRow(QStringLiteral("Kod Düzeyi"), m_level);
    m_perUnit = new QCheckBox(QStringLiteral("Birim Bazında"), this);
    // Starts checked, matching the query's default of per-unit rows.
    m_perUnit->setChecked(true);
    right->addRow(m_perUnit);
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->addItems(StockListLogic::orderings());
    right->addRow(QStringLiteral("Sıralama"), m_order);
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("state"));
    m_state->addItems(StockListLogic::stockStates());
    right->addRow(QStringLiteral("Stok Durumu"), m_state);
    top->addLayout(right);
    layout->addLayout(top);

    layout->addWidget(new QLabel(StockListLogic::gridTitle, this));
    m_model = new StockRowModel(m_logic, this);
    m_grid = makeListGrid(m_model, this);
    m_grid->setToolTip(StockListLogic::gridHint);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Sets one width per grid column, sized to sample texts such as a long item code and a large
    // quantity.
    setColumnWidths(m_grid, {ColumnWidth::fits("Birim "), ColumnWidth::fits("255.01.01.01.01.01.01"),
                             ColumnWidth::chars(60), ColumnWidth::fits("999.999,99"), ColumnWidth::fits("999.999,99"),
                             ColumnWidth::fits("999.999,99"), ColumnWidth::fits("999.999,99")});
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F3-Ara"), QKeySequence(Qt::Key_F3), [this] { search(); });
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        refresh();
    })->setToolTip(RefreshButton::toolTip());
    auto* printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("Stok Listesi"), this, [this] { printList(); });
    printMenu->addAction(QStringLiteral("Detay Liste"), this, [this] { printDetail(); });
    // The button's own action is empty. Its click opens the print menu just below the button.
    QPushButton* print = addButton(buttons, QStringLiteral("F7-Yazdır"), QKeySequence(Qt::Key_F7), [] {});
    connect(print, &QPushButton::clicked, this,
            [print, printMenu] { printMenu->exec(print->mapToGlobal(QPoint(0, print->height()))); });
    addButton(buttons, QStringLiteral("Excel'e Aktar"), {}, [this] { exportGrid(); });
    addExitButton(buttons);
    layout->addLayout(buttons);

    // Typing in one search field clears the other; Enter searches.
    connect(m_code, &QLineEdit::textEdited, this, [this] { m_name->clear(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_code->clear(); });
    setOwnEnterAction(m_code);
    setOwnEnterAction(m_name);
    // Enter in either field reruns the list with the typed code prefix or name part.
    connect(m_code, &QLineEdit::returnPressed, this, requery);
    connect(m_name, &QLineEdit::returnPressed, this, requery);
    // Each combo's index becomes a query enum or flag in fromFields().
    for (QComboBox* c : {m_kind, m_level, m_order, m_state})
        connect(c, &QComboBox::currentIndexChanged, this, requery);
    connect(m_perUnit, &QCheckBox::toggled, this, requery);
    // Double-click passes the row's code and name to the movement opener when one is set. An index
    // past the logic's rows is ignored.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!m_movementOpener || index.row() >= m_logic.rows().size())
            return;
        const StockRow row = m_logic.rows().at(index.row());
        m_movementOpener(row.code, row.name);
        reactivated();
    });
}

StockListWindow::~StockListWindow() = default;

// The selectors are loaded before the first refresh, because refresh() reads the unit and
// warehouse from them.
void StockListWindow::fill()
{
    loadSelectors(m_logic.selectors());
    refresh();
}

void StockListWindow::fromFields()
{
    // The casts rely on each combo's items being listed in its enum's order. Order and stock state
    // only test for index 1.
    StockListQuery& q = m_logic.query;
    q.codePrefix = m_code->text();
    q.namePart = m_name->text();
    q.kind = StockListQuery::Kind(m_kind->currentIndex());
    q.level = StockListQuery::Level(m_level->currentIndex());
    q.perUnit = m_perUnit->isChecked();
    q.unitOrder = m_order->currentIndex() == 1;
    q.inStockOnly = m_state->currentIndex() == 1;
}

void StockListWindow::refresh()
{
    fromFields();
    BusyCursor busy;
    // A failed refresh is shown, and the model is still reloaded from whatever rows the logic
    // holds.
    showError(m_logic.refresh());
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void StockListWindow::search()
{
    if (!m_picker)
        return;
    // pick() reports whether a stock was chosen. On cancel the selection stays where it was.
    const bool chosen = m_picker->pick(5);
    reactivated();
    if (!chosen)
        return;
    // Prefers the row of the picked unit, then any row with the code. A result of -1 leaves the
    // selection unchanged.
    const int row = m_logic.rowOfCode(m_picker->result().code, m_picker->result().unit);
    if (row >= 0) {
        m_grid->selectRow(row);
        m_grid->scrollTo(m_model->index(row, 1));
    }
}

void StockListWindow::printList()
{
    const ReportSelectors& s = m_logic.selectors();
    printReport(StockListPrintout::definition(s.unitText(), s.warehouseText(), session().clock().today()),
                m_logic.printRows());
}

void StockListWindow::printDetail()
{
    // Sub-lists are reread before each detail printout. On a database error nothing is printed.
    if (DbError e = m_logic.readSubLists()) {
        showError(e);
        return;
    }
    printReport(StockDetailPrintout::definition(m_logic), m_logic.printRows());
}

GridExport::Result StockListWindow::exportGrid()
{
    GridExport exporter = makeExporter();
    ExportDescription& d = m_logic.exportDescription(session().clock().today());
    // Only the columns visible in the grid header are exported, under titles built from the
    // current unit, warehouse and today's date.
    return shown(exporter.exportGrid(*m_model, visibleColumns(*m_grid->horizontalHeader()), d));
}
