/*
 * Builds the window both ledgers share: the filter selectors, the entry and exit grids fed from
 * the logic's row lists, total labels found later by caption, and the print, export and exit
 * buttons. Unit and warehouse changes, the item combo, the month and the search button all end in
 * refresh(), which has the logic read again, reloads both models and rewrites the totals. Unit and
 * warehouse changes first reload the item list when the logic says items follow the selections; a
 * month change only refreshes. m_showingItems silences the item combo while showItems() rebuilds
 * it.
 */
#include "reports/ledgerwindow.h"

#include "data/session.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "reports/useditempickerdialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A caption and its value, side by side under a grid.
QLabel* addTotal(QHBoxLayout* row, QWidget* parent, const QString& caption, QHash<QString, QLabel*>* totals)
{
    row->addWidget(new QLabel(caption, parent));
    auto* value = new QLabel(parent);
    value->setMinimumWidth(110);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setFrameShape(QFrame::StyledPanel);
    row->addWidget(value);
    row->addSpacing(16);
    // The caption is also the key in totals, so showTotals() and totalText() must use exactly this
    // text; a repeated caption would replace the earlier label in the hash.
    totals->insert(caption, value);
    return value;
}

QTableView* addGrid(QVBoxLayout* layout, QWidget* parent, const QString& title, QAbstractItemModel* model,
                    const QList<ColumnWidth>& widths)
{
    auto* caption = new QLabel(title, parent);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(caption);
    QTableView* grid = makeListGrid(model, parent);
    grid->verticalHeader()->setDefaultSectionSize(20);
    setColumnWidths(grid, widths);
    grid->setMinimumHeight(90);
    // Stretch 1 on both grids splits the spare height evenly between the entry and exit lists.
    layout->addWidget(grid, 1);
    return grid;
}

} // namespace

LedgerWindow::LedgerWindow(Session& session, std::unique_ptr<LedgerLogic> logic, UsedItemPickerDialog* picker,
                           QList<EntryModel::Column> entryColumns, QList<ColumnWidth> entryWidths,
                           QList<ExitModel::Column> exitColumns, QList<ColumnWidth> exitWidths, QWidget* parent)
    : ReportWindow(session, Opening::CommitUnlessReportShown, parent), m_logic(std::move(logic)), m_picker(picker)
{
    resize(1150, 680);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QGroupBox(QStringLiteral("Filtre Özellikleri"), this);
    auto* grid = new QGridLayout(filters);
    ReportSelectors& selectors = m_logic->selectors();
    // Shared by the unit and warehouse selectors: the item list is rebuilt before refresh() so the
    // lines are read after the item list has been rebuilt for the new choice.
    auto selectionChanged = [this] {
        if (m_logic->itemsFollowSelections())
            loadItems();
        refresh();
    };
    m_unit = makeUnitSelector(selectors, selectionChanged);
    m_warehouse = makeWarehouseSelector(selectors, selectionChanged);
    // A month change leaves the item list as it is and only reads the lines again.
    m_month = makeMonthSelector(selectors, [this] { refresh(); });
    m_item = new QComboBox(this);
    m_item->setObjectName(QStringLiteral("item"));
    m_item->setMinimumWidth(280);
    m_itemCode = new QLabel(this);
    m_itemCode->setObjectName(QStringLiteral("itemCode"));
    m_itemCode->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    grid->addWidget(new QLabel(QStringLiteral("Harcama Birimin Adı"), this), 0, 0);
    grid->addWidget(m_unit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ambarın Adı"), this), 0, 2);
    grid->addWidget(m_warehouse, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("İlgili Ay"), this), 1, 0);
    grid->addWidget(m_month, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Malzemenin Adı"), this), 1, 2);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(m_item, 1);
    addButton(itemRow, QStringLiteral("F3-Ara"), QKeySequence(Qt::Key_F3), [this] { searchItem(); });
    itemRow->addWidget(m_itemCode);
    grid->addLayout(itemRow, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    layout->addWidget(filters);

    m_entryModel = new EntryModel(std::move(entryColumns), this);
    // The model reads the logic's entry list; reload() after each logic refresh makes the grid
    // show what was read.
    m_entryModel->setSource(&m_logic->entries());
    addGrid(layout, this, QStringLiteral("MALZEME GİRİŞ LİSTESİ"), m_entryModel, entryWidths);
    auto* entryTotals = new QHBoxLayout;
    entryTotals->addStretch();
    addTotal(entryTotals, this, QStringLiteral("GİREN MİKTAR"), &m_totals);
    addTotal(entryTotals, this, QStringLiteral("GİREN TUTAR"), &m_totals);
    layout->addLayout(entryTotals);

    m_exitModel = new ExitModel(std::move(exitColumns), this);
    m_exitModel->setSource(&m_logic->exits());
    addGrid(layout, this, QStringLiteral("MALZEME ÇIKIŞ LİSTESİ"), m_exitModel, exitWidths);
    auto* exitTotals = new QHBoxLayout;
    exitTotals->addStretch();
    addTotal(exitTotals, this, QStringLiteral("KALAN MİKTAR"), &m_totals);
    addTotal(exitTotals, this, QStringLiteral("ÇIKAN MİKTAR"), &m_totals);
    addTotal(exitTotals, this, QStringLiteral("ÇIKAN TUTAR"), &m_totals);
    layout->addLayout(exitTotals);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F7- Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    addButton(buttons, QStringLiteral("Excel'e Aktar"), {}, [this] { exportLedger(); });
    addExitButton(buttons);
    layout->addLayout(buttons);

    // clear() and addItems() in showItems() fire this signal; the flag stops those calls from
    // choosing an item, and an empty name (a cleared combo) is ignored.
    connect(m_item, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (m_showingItems || name.isEmpty())
            return;
        // An error from choosing is shown, but the code label and the lines are still refreshed
        // with whatever the logic kept.
        showError(m_logic->chooseItemName(name));
        m_itemCode->setText(m_logic->itemCode());
        refresh();
    });
}

LedgerWindow::~LedgerWindow() = default;

void LedgerWindow::fill()
{
    // Selectors first, then the item list, then the lines, so each later step reads what the
    // earlier one set.
    loadSelectors(m_logic->selectors());
    loadItems();
    refresh();
}

void LedgerWindow::loadItems()
{
    // The busy cursor lives to the end of the function, so it also covers rebuilding the combo.
    BusyCursor busy;
    showError(m_logic->loadItems());
    showItems();
}

void LedgerWindow::showItems()
{
    m_showingItems = true;
    m_item->clear();
    m_item->addItems(m_logic->itemNames());
    // An item chosen through the picker may not be in the loaded names; it is appended so the
    // combo can still show it.
    if (!m_logic->itemName().isEmpty() && m_item->findText(m_logic->itemName()) < 0)
        m_item->addItem(m_logic->itemName()); // an item picked outside the list
    // findText gives -1 when the name is not in the list, which leaves the combo without a current
    // item.
    m_item->setCurrentIndex(m_item->findText(m_logic->itemName()));
    m_itemCode->setText(m_logic->itemCode());
    m_showingItems = false;
}

void LedgerWindow::refresh()
{
    {
        // The inner scope ends the busy cursor once the logic has read; the models reload even
        // after an error, showing whatever lists the logic holds.
        BusyCursor busy;
        showError(m_logic->refresh());
    }
    m_entryModel->reload();
    m_exitModel->reload();
    showTotals();
}

void LedgerWindow::showTotals()
{
    // Each caption must be one that addTotal() registered, since value() returns a null label for
    // any other key; quantities go through the logic instance, amounts through the static
    // amountText().
    const LedgerTotals& t = m_logic->totals();
    m_totals.value(QStringLiteral("GİREN MİKTAR"))->setText(m_logic->quantityText(t.enteredQuantity));
    m_totals.value(QStringLiteral("GİREN TUTAR"))->setText(LedgerLogic::amountText(t.enteredAmount));
    m_totals.value(QStringLiteral("KALAN MİKTAR"))->setText(m_logic->quantityText(t.remainingQuantity()));
    m_totals.value(QStringLiteral("ÇIKAN MİKTAR"))->setText(m_logic->quantityText(t.exitedQuantity));
    m_totals.value(QStringLiteral("ÇIKAN TUTAR"))->setText(LedgerLogic::amountText(t.exitedAmount));
}

QString LedgerWindow::totalText(const QString& caption) const
{
    const QLabel* label = m_totals.value(caption);
    // An unknown caption gives an empty text instead of failing.
    return label ? label->text() : QString();
}

void LedgerWindow::searchItem()
{
    // Without a picker the search button does nothing.
    if (!m_picker)
        return;
    // A cancelled pick leaves the current item and lines unchanged.
    if (!m_picker->pick(m_logic->pickerMode()))
        return;
    // showItems() rebuilds the combo under its guard, so the choice is not made twice through
    // chooseItemName().
    m_logic->chooseItem(m_picker->code(), m_picker->name());
    showItems();
    refresh();
}
