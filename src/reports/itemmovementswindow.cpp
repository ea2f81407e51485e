/*
 * Shows one item's entries and exits in two grids, with totals under each. showItem() or prepare()
 * hands the item to ItemMovementsLogic, and fill() shows its code and name and refreshes.
 * refresh() copies the three switches into the logic, rereads both lists, writes the entry totals
 * and calls showExits(). showExits() also runs whenever the entry grid's current row changes and
 * the logic has read that entry's lot. Both grid models read the logic's lists through pointers
 * set once, so reload() is all they need after each read.
 */
#include "reports/itemmovementswindow.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Shared by the entry and exit grids; nine columns in the order of the widths in addGrid().
QList<ItemMovementsWindow::Model::Column> columns()
{
    using M = ItemMovement;
    auto money = [](Currency c) { return TurkishFormat::money(c); };
    return {
        {QStringLiteral("İşlem No"), [](const M& m) { return m.fisno; }, kRight, {}},
        {QStringLiteral("İşlem Tarihi"), [](const M& m) { return TurkishFormat::date(m.date); }, {}, {}},
        {QStringLiteral("Hesap Kodu"), [](const M& m) { return m.code; }, {}, {}},
        {QStringLiteral("Ölçüsü"), [](const M& m) { return m.measure; }, {}, {}},
        {QStringLiteral("Miktarı"), [](const M& m) { return TurkishFormat::general(m.quantity); }, kRight, {}},
        {QStringLiteral("Birim Fiyatı"), [money](const M& m) { return money(m.price); }, kRight, {}},
        {QStringLiteral("Tutarı"), [money](const M& m) { return money(m.amount); }, kRight, {}},
        {QStringLiteral("Kdv Tutarı"), [money](const M& m) { return money(m.vat); }, kRight, {}},
        {QStringLiteral("Toplam Tutar"), [money](const M& m) { return money(m.total); }, kRight, {}},
    };
}

// Puts a bold title above a grid and gives it the nine widths of columns(). The stretch factor 1
// lets both grids share the spare height, and the minimum height keeps each one visible.
QTableView* addGrid(QVBoxLayout* layout, QWidget* parent, const QString& title, QAbstractItemModel* model)
{
    auto* caption = new QLabel(title, parent);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(caption);
    QTableView* grid = makeListGrid(model, parent);
    grid->verticalHeader()->setDefaultSectionSize(20);
    setColumnWidths(grid, {ColumnWidth::fits("99999"), ColumnWidth::fits("00.00.0000"),
                           ColumnWidth::fits("150.01.01.01.01.01"), ColumnWidth::fits("LİTRE"),
                           ColumnWidth::fits("9.999.999"), ColumnWidth::fits("9.999.999,99"),
                           ColumnWidth::fits("99.999.999,99"), ColumnWidth::fits("9.999.999,99"),
                           ColumnWidth::fits("99.999.999,99")});
    grid->setMinimumHeight(90);
    layout->addWidget(grid, 1);
    return grid;
}

// The key is kept apart from the caption because the entry and exit rows both show KDV Toplamı and
// Toplam Tutar. The exit labels are stored under keys ending in (Çıkış), so they do not replace
// the entry labels in the hash.
void addTotal(QHBoxLayout* row, QWidget* parent, const QString& caption, const QString& key,
              QHash<QString, QLabel*>* totals)
{
    row->addWidget(new QLabel(caption, parent));
    auto* value = new QLabel(parent);
    value->setMinimumWidth(100);
    value->setAlignment(kRight);
    value->setFrameShape(QFrame::StyledPanel);
    row->addWidget(value);
    row->addSpacing(12);
    totals->insert(key, value);
}

} // namespace

ItemMovementsWindow::ItemMovementsWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::Always, parent), m_logic(session.dm().mainConnection())
{
    setObjectName(QStringLiteral("TFRMSTKHAR1"));
    setWindowTitle(ItemMovementsLogic::caption);
    resize(1100, 640);
    auto* layout = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_code->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_name->setStyleSheet(QStringLiteral("font-weight: bold"));
    head->addWidget(new QLabel(QStringLiteral("Taşınır Kodu"), this), 0, 0);
    head->addWidget(m_code, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Taşınır Adı"), this), 1, 0);
    head->addWidget(m_name, 1, 1);
    m_allEntries = new QCheckBox(QStringLiteral("Tüm Girişler"), this);
    m_allExits = new QCheckBox(QStringLiteral("Tüm Çıkışlar"), this);
    m_withoutTransfers = new QCheckBox(QStringLiteral("Birimler Arası İşlem Dışı"), this);
    head->addWidget(m_allEntries, 0, 2);
    head->addWidget(m_allExits, 0, 3);
    head->addWidget(m_withoutTransfers, 1, 2, 1, 2);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    m_entryModel = new Model(columns(), this);
    m_entryModel->setSource(&m_logic.entries());
    m_entryGrid = addGrid(layout, this, QStringLiteral("MALZEME GİRİŞ LİSTESİ"), m_entryModel);
    auto* entryTotals = new QHBoxLayout;
    entryTotals->addStretch();
    addTotal(entryTotals, this, QStringLiteral("GİREN MİKTAR"), QStringLiteral("GİREN MİKTAR"), &m_totals);
    addTotal(entryTotals, this, QStringLiteral("GİREN TUTAR"), QStringLiteral("GİREN TUTAR"), &m_totals);
    addTotal(entryTotals, this, QStringLiteral("KDV Toplamı"), QStringLiteral("KDV Toplamı"), &m_totals);
    addTotal(entryTotals, this, QStringLiteral("Toplam Tutar"), QStringLiteral("Toplam Tutar"), &m_totals);
    layout->addLayout(entryTotals);

    m_exitModel = new Model(columns(), this);
    m_exitModel->setSource(&m_logic.exits());
    addGrid(layout, this, QStringLiteral("MALZEME ÇIKIŞ LİSTESİ"), m_exitModel);
    auto* exitTotals = new QHBoxLayout;
    // KALAN MİKTAR sits in its own widget, so showExits() can hide the caption and the value
    // together.
    m_remaining = new QWidget(this);
    auto* remaining = new QHBoxLayout(m_remaining);
    remaining->setContentsMargins(0, 0, 0, 0);
    addTotal(remaining, m_remaining, QStringLiteral("KALAN MİKTAR"), QStringLiteral("KALAN MİKTAR"), &m_totals);
    exitTotals->addWidget(m_remaining);
    exitTotals->addStretch();
    addTotal(exitTotals, this, QStringLiteral("ÇIKAN MİKTAR"), QStringLiteral("ÇIKAN MİKTAR"), &m_totals);
    addTotal(exitTotals, this, QStringLiteral("ÇIKAN TUTAR"), QStringLiteral("ÇIKAN TUTAR"), &m_totals);
    addTotal(exitTotals, this, QStringLiteral("KDV Toplamı"), QStringLiteral("KDV Toplamı (Çıkış)"), &m_totals);
    addTotal(exitTotals, this, QStringLiteral("Toplam Tutar"), QStringLiteral("Toplam Tutar (Çıkış)"), &m_totals);
    layout->addLayout(exitTotals);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addExitButton(buttons);
    layout->addLayout(buttons);

    for (QCheckBox* box : {m_allEntries, m_allExits, m_withoutTransfers})
        connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
    // Only the entry grid drives the exits: a new current row asks the logic for that entry's lot.
    // An invalid index, as when the grid is emptied, clears the choice with -1.
    connect(m_entryGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                showError(m_logic.chooseEntry(current.isValid() ? current.row() : -1));
                showExits();
            });
}

ItemMovementsWindow::~ItemMovementsWindow() = default;

int ItemMovementsWindow::showItem(const QString& code, const QString& name, const QString& measure)
{
    // setItem() also clears any chosen entry, so the exits start empty unless all exits are on.
    m_logic.setItem(code, name, measure);
    return run();
}

void ItemMovementsWindow::prepare(const QString& code, const QString& name, const QString& measure)
{
    m_logic.setItem(code, name, measure);
    open();
}

void ItemMovementsWindow::fill()
{
    m_code->setText(m_logic.code());
    m_name->setText(m_logic.name());
    refresh();
}

void ItemMovementsWindow::refresh()
{
    // The switch states are read here rather than passed by the toggled signal, so one handler
    // serves all three boxes and fill() uses their current state.
    m_logic.setAllEntries(m_allEntries->isChecked());
    m_logic.setAllExits(m_allExits->isChecked());
    m_logic.setWithoutTransfers(m_withoutTransfers->isChecked());
    {
        BusyCursor busy;
        showError(m_logic.refresh());
    }
    m_entryModel->reload();
    const ItemMovementTotals& t = m_logic.entryTotals();
    // Entry totals are written here directly; the exit side goes through showExits() because it
    // also changes when an entry is chosen.
    m_totals.value(QStringLiteral("GİREN MİKTAR"))->setText(TurkishFormat::number(t.quantity, QStringLiteral("#,#")));
    m_totals.value(QStringLiteral("GİREN TUTAR"))->setText(TurkishFormat::money(t.amount));
    m_totals.value(QStringLiteral("KDV Toplamı"))->setText(TurkishFormat::money(t.vat));
    m_totals.value(QStringLiteral("Toplam Tutar"))->setText(TurkishFormat::money(t.total));
    showExits();
}

void ItemMovementsWindow::showExits()
{
    m_exitModel->reload();
    const ItemMovementTotals& t = m_logic.exitTotals();
    // none is true when exits are per lot and no entry is chosen; every exit total then shows a
    // plain 0 instead of the formatted sums.
    const bool none = !m_logic.allExits() && m_logic.chosenEntry() < 0;
    auto amount = [none](Currency c) { return none ? QStringLiteral("0") : TurkishFormat::money(c); };
    m_totals.value(QStringLiteral("ÇIKAN MİKTAR"))
        ->setText(none ? QStringLiteral("0") : TurkishFormat::number(t.quantity, QStringLiteral("#,#")));
    m_totals.value(QStringLiteral("ÇIKAN TUTAR"))->setText(amount(t.amount));
    m_totals.value(QStringLiteral("KDV Toplamı (Çıkış)"))->setText(amount(t.vat));
    m_totals.value(QStringLiteral("Toplam Tutar (Çıkış)"))->setText(amount(t.total));
    // Remaining is entry quantity minus exit quantity, e.g. 20 in and 8 out give 12. It is shown
    // only with all exits on, when the exits cover the whole code and measure rather than one lot.
    m_totals.value(QStringLiteral("KALAN MİKTAR"))
        ->setText(TurkishFormat::number(m_logic.remaining(), QStringLiteral("#,#")));
    m_remaining->setVisible(m_logic.allExits());
}

QString ItemMovementsWindow::totalText(const QString& caption) const
{
    // Keys are those given to addTotal(), e.g. KDV Toplamı (Çıkış) for the exit VAT; an unknown
    // key gives an empty string.
    const QLabel* label = m_totals.value(caption);
    return label ? label->text() : QString();
}

bool ItemMovementsWindow::remainingShown() const
{
    // isHidden() follows setVisible() even while the window itself is not shown, when isVisible()
    // would be false.
    return !m_remaining->isHidden();
}
