/*
 * Builds the final account summary window around a FinalAccountSummaryLogic, which holds the rows,
 * the filters and the signatories. Each filter widget pushes its value into the logic and then
 * calls refresh(), which reruns the query and reloads the grid model. The model reads the logic's
 * row list through a pointer set once at construction. fill() opens the logic and shows its unit
 * and warehouse choices and its statement date. Printing, the Excel export and the movement
 * drill-down all work from that same logic state, and the signature fields write into the logic's
 * signatories as they are typed.
 */
#include "reports/finalaccountsummarywindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Column order must match the widths given to setColumnWidths in the constructor: ten columns,
// each read from a StatementRow. Amounts use the money format and are right-aligned; the total
// quantity uses the general number format.
QList<FinalAccountSummaryWindow::Model::Column> columns()
{
    using R = StatementRow;
    auto m = [](Currency c) { return TurkishFormat::money(c); };
    return {
        {QStringLiteral("Taşınır I.Düzey Kodu"), [](const R& r) { return r.code; }, {}, {}},
        {QStringLiteral("Ölçüsü"), [](const R& r) { return r.measure; }, {}, {}},
        {QStringLiteral("Taşınır I. Düzey Detay Adı"), [](const R& r) { return r.name; }, {}, {}},
        {QStringLiteral("Geç.Yıl.Dev.Tut"), [m](const R& r) { return m(r.carriedTotal); }, kRight, {}},
        {QStringLiteral("Dev. Kdv Dahil"), [m](const R& r) { return m(r.carriedWithVat); }, kRight, {}},
        {QStringLiteral("Bu Yıl Gir.Tut"), [m](const R& r) { return m(r.enteredTotal); }, kRight, {}},
        {QStringLiteral("Bu Yıl Çık.Tut"), [m](const R& r) { return m(r.exitedTotal); }, kRight, {}},
        {QStringLiteral("Top.Mik"), [](const R& r) { return TurkishFormat::general(r.totalQuantity); }, kRight, {}},
        {QStringLiteral("Gelecek Yıla Dev."), [m](const R& r) { return m(r.nextTotal); }, kRight, {}},
        {QStringLiteral("Kdv Dahil"), [m](const R& r) { return m(r.nextWithVat); }, kRight, {}},
    };
}

} // namespace

FinalAccountSummaryWindow::FinalAccountSummaryWindow(Session& session, FinalAccountSummaryLogic::Variant variant,
                                                     QWidget* parent)
    : ReportWindow(session, Opening::UnlessReportShown, parent), m_logic(session, variant)
{
    setObjectName(variant == FinalAccountSummaryLogic::Variant::PreviousYear ? QStringLiteral("TFRMTKHICMCET1")
                                                                             : QStringLiteral("TFRMTKHICMCET"));
    setWindowTitle(FinalAccountSummaryLogic::caption);
    resize(1250, 660);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QGroupBox(this);
    auto* grid = new QGridLayout(filters);
    m_level = new QComboBox(this);
    m_level->addItems(FinalAccountSummaryLogic::levelChoices());
    // The combo's item index is cast straight to StatementQuery::Level in the handler below, so
    // levelChoices() must list the levels in enum order; Level1 is preselected here.
    m_level->setCurrentIndex(int(StatementQuery::Level::Level1));
    m_group = new QComboBox(this);
    m_group->addItems(FinalAccountSummaryLogic::groupChoices());
    // Changing the unit or the warehouse reruns the query at once, through the same refresh() as
    // the other filters.
    m_unit = makeUnitSelector(m_logic.selectors(), [this] { refresh(); });
    m_warehouse = makeWarehouseSelector(m_logic.selectors(), [this] { refresh(); });
    m_transfers = new QCheckBox(QStringLiteral("Birimler Arası İşlem Dışı"), this);
    m_inflation = new QCheckBox(QStringLiteral("Enflasyon Düzelte Dahil"), this);
    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    grid->addWidget(new QLabel(QStringLiteral("Kod Düzeyi"), this), 0, 0);
    grid->addWidget(m_level, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Taşınır Kodu"), this), 0, 2);
    grid->addWidget(m_group, 0, 3);
    grid->addWidget(m_transfers, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Harcama Birimin Adı"), this), 1, 0);
    grid->addWidget(m_unit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ambarın Adı"), this), 1, 2);
    grid->addWidget(m_warehouse, 1, 3);
    grid->addWidget(m_inflation, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Cetvel Tarihi"), this), 0, 5);
    grid->addWidget(m_date, 0, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(filters);

    auto* caption = new QLabel(QStringLiteral("MALZEME GİRİŞ LİSTESİ"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(caption);
    m_model = new Model(columns(), this);
    // The model is given the address of the logic's row list, so after each refresh or open the
    // grid only needs reload() to show the new rows.
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    const ColumnWidth amount = ColumnWidth::fits("999.999.999,99");
    // One width per column in the order of columns(); the four-digit-group amount width is reused
    // for all six money columns, and the quantity column fits 999.999.
    setColumnWidths(m_grid, {ColumnWidth::fits("150.01.01.01.01"), ColumnWidth::fits("LİTRE"), ColumnWidth::chars(26),
                             amount, amount, amount, amount, ColumnWidth::fits("999.999"), amount, amount});
    layout->addWidget(m_grid, 1);

    auto* people = new QGroupBox(QStringLiteral("Yetkili Tanımları"), this);
    auto* p = new QGridLayout(people);
    FinalAccountSummaryLogic::Signatories& s = m_logic.signatories();
    // The line edits write through these pointers into the object signatories() returned, so it
    // must stay at the same address for as long as these edits live.
    const QList<std::pair<QString, FinalAccountSummaryLogic::Person*>> persons{
        {QStringLiteral("Merkezi Taşınır Konsolide Görevlisi"), &s.central},
        {QStringLiteral("Kamu İdarecisi Üst Yöneticisi"), &s.administrator},
        {QStringLiteral("Başkan"), &s.chair}};
    for (int i = 0; i < persons.size(); ++i) {
        FinalAccountSummaryLogic::Person* person = persons.at(i).second;
        p->addWidget(new QLabel(persons.at(i).first, this), i, 0);
        p->addWidget(new QLabel(QStringLiteral("Adı Soyadı"), this), i, 1);
        auto* name = new QLineEdit(this);
        p->addWidget(name, i, 2);
        p->addWidget(new QLabel(QStringLiteral("Ünvanı"), this), i, 3);
        auto* title = new QLineEdit(this);
        p->addWidget(title, i, 4);
        connect(name, &QLineEdit::textChanged, this, [person](const QString& t) { person->name = t; });
        connect(title, &QLineEdit::textChanged, this, [person](const QString& t) { person->title = t; });
    }
    layout->addWidget(people);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F7- Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    addButton(buttons, QStringLiteral("Excel'e Aktar"), {}, [this] { exportRows(); });
    addExitButton(buttons);
    layout->addLayout(buttons);

    // The filters are connected only after their items and first index are set, so building the
    // window runs no query. qMax turns the -1 that QComboBox reports when it has no current item
    // into the first level.
    connect(m_level, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_logic.chooseLevel(static_cast<StatementQuery::Level>(qMax(0, index)));
        refresh();
    });
    // The index goes to the logic unchanged, so -1 from an emptied combo reaches chooseGroup as
    // well.
    connect(m_group, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_logic.chooseGroup(index);
        refresh();
    });
    connect(m_transfers, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.setWithoutTransfers(on);
        refresh();
    });
    connect(m_inflation, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.setInflation(on);
        refresh();
    });
    // The statement date only updates the logic; unlike the other filters it does not rerun the
    // query.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_logic.setStatementDate(d); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { openMovements(index.row()); });
}

FinalAccountSummaryWindow::~FinalAccountSummaryWindow() = default;

// Opening runs under the busy cursor. The date edit is set after open() so it shows the logic's
// date; its dateChanged handler only stores that date back, so this starts no query.
void FinalAccountSummaryWindow::fill()
{
    {
        BusyCursor busy;
        showError(m_logic.open());
    }
    showSelectors(m_logic.selectors());
    m_date->setDate(m_logic.statementDate());
    m_model->reload();
}

// Shared by every filter handler. An error is shown, but the model is still reloaded, so the grid
// shows whatever rows the logic holds after the call.
void FinalAccountSummaryWindow::refresh()
{
    {
        BusyCursor busy;
        showError(m_logic.refresh());
    }
    m_model->reload();
}

void FinalAccountSummaryWindow::print()
{
    withReportOutput([this](ReportOutput& output) { m_logic.print(output); });
}

GridExport::Result FinalAccountSummaryWindow::exportRows()
{
    GridExport exporter = makeExporter();
    return shown(m_logic.exportRows(exporter));
}

// Does nothing without an opener or for a row outside the list, e.g. row -1 from an invalid index
// or row 5 of a five-row list. The row is copied, so code, name and measure stay valid whatever
// the opener does to the logic's rows.
void FinalAccountSummaryWindow::openMovements(int row)
{
    if (!m_movementOpener || row < 0 || row >= m_logic.rows().size())
        return;
    const StatementRow r = m_logic.rows().at(row);
    m_movementOpener(r.code, r.name, r.measure);
    reactivated();
}
