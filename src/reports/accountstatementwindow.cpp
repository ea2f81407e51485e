/*
 * Wraps the account statement logic in a window: unit and warehouse selectors, the item picker,
 * the statement date and the inflation switch on top, the row grid under group heads, and one tab
 * per statement with that statement's signatory fields. fill() opens the logic and shows its
 * state. Changing a selector or the inflation switch calls refresh(), which rereads the rows and
 * reloads the model reading m_logic's row list. The signatory fields write straight into m_logic's
 * Signatories, and print() chooses the statement by the open tab, so the tab order must follow
 * Statement.
 */
#include "reports/accountstatementwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "reports/statementgroupheadergrid.h"
#include "reports/useditempickerdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Twelve grid columns: code, name and measure; the carried, entered and exited pairs of quantity
// and amount; the grand total amount alone; and next year's pair. Quantities use the general
// format, amounts the money format.
QList<AccountStatementWindow::Model::Column> columns()
{
    using R = StatementRow;
    auto q = [](Currency c) { return TurkishFormat::general(c); };
    auto m = [](Currency c) { return TurkishFormat::money(c); };
    return {
        {QStringLiteral("Taşınır II.Düzey Kodu"), [](const R& r) { return r.code; }, {}, {}},
        {QStringLiteral("Taşınır II. Düzey Detay Adı"), [](const R& r) { return r.name; }, {}, {}},
        {QStringLiteral("Ölçüsü"), [](const R& r) { return r.measure; }, {}, {}},
        {QStringLiteral("Miktar"), [q](const R& r) { return q(r.carriedQuantity); }, kRight, {}},
        {QStringLiteral("Tutarı"), [m](const R& r) { return m(r.carriedTotal); }, kRight, {}},
        {QStringLiteral("Miktar"), [q](const R& r) { return q(r.enteredQuantity); }, kRight, {}},
        {QStringLiteral("Tutarı"), [m](const R& r) { return m(r.enteredTotal); }, kRight, {}},
        {QStringLiteral("Miktar"), [q](const R& r) { return q(r.exitedQuantity); }, kRight, {}},
        {QStringLiteral("Tutarı"), [m](const R& r) { return m(r.exitedTotal); }, kRight, {}},
        {QStringLiteral("Toplam"), [m](const R& r) { return m(r.grandTotal); }, kRight, {}},
        {QStringLiteral("Miktar"), [q](const R& r) { return q(r.nextQuantity); }, kRight, {}},
        {QStringLiteral("Tutarı"), [m](const R& r) { return m(r.nextTotal); }, kRight, {}},
    };
}

} // namespace

AccountStatementWindow::AccountStatementWindow(Session& session, UsedItemPickerDialog* picker, QWidget* parent)
    : ReportWindow(session, Opening::UnlessReportShown, parent), m_logic(session), m_picker(picker)
{
    setObjectName(QStringLiteral("TFRMSAYDOKCET"));
    setWindowTitle(AccountStatementLogic::caption);
    resize(1300, 680);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QGroupBox(this);
    auto* grid = new QGridLayout(filters);
    // Changing the spending unit or the warehouse rereads the rows at once.
    m_unit = makeUnitSelector(m_logic.selectors(), [this] { refresh(); });
    m_warehouse = makeWarehouseSelector(m_logic.selectors(), [this] { refresh(); });
    m_item = new QLabel(AccountStatementLogic::noItemText(), this);
    m_item->setObjectName(QStringLiteral("item"));
    m_item->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_inflation = new QCheckBox(QStringLiteral("Enflasyon Düzelte Dahil"), this);
    grid->addWidget(new QLabel(QStringLiteral("Harcama Birimin Adı"), this), 0, 0);
    grid->addWidget(m_unit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ambarın Adı"), this), 0, 2);
    grid->addWidget(m_warehouse, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Cetvel Tarihi"), this), 0, 4);
    grid->addWidget(m_date, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Taşınır Kodu"), this), 1, 0);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(m_item, 1);
    addButton(itemRow, QStringLiteral("F3-Ara"), QKeySequence(Qt::Key_F3), [this] { searchItem(); });
    grid->addLayout(itemRow, 1, 1, 1, 3);
    grid->addWidget(m_inflation, 1, 4, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(filters);

    auto* caption = new QLabel(QStringLiteral("MALZEME  LİSTESİ"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(caption);
    m_model = new Model(columns(), this);
    // The model reads m_logic's row list by address and shows new rows only after reload().
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Twelve widths in the order of columns(); the Toplam column takes an amount width.
    const ColumnWidth quantity = ColumnWidth::fits("99.999");
    const ColumnWidth amount = ColumnWidth::fits("99.999.999,99");
    setColumnWidths(m_grid, {ColumnWidth::fits("150.01.01"), ColumnWidth::chars(24), ColumnWidth::fits("LİTRE"),
                             quantity, amount, quantity, amount, quantity, amount, amount, quantity, amount});
    // Each entry gives the first column, the number of columns spanned and the caption, in the
    // indices of columns(): 3–4 carried, 5–6 entered, 7–9 the exited pair plus Toplam, 10–11 next
    // year. Columns 0–2 get no group head.
    auto* groups = new StatementGroupHeaderGrid(m_grid,
                                                {{3, 2, QStringLiteral("Geçen Yıldan Devreden")},
                                                 {5, 2, QStringLiteral("Yıl İçinde Giren")},
                                                 {7, 3, QStringLiteral("Yıl İçinde Çıkan")},
                                                 {10, 2, QStringLiteral("Gelecek Yıla Devir")}},
                                                this);
    layout->addWidget(groups);
    layout->addWidget(m_grid, 1);

    // Tabs are added as Count, Management, Account, Final, the order of pageCaptions() and of
    // Statement; print() casts the current index straight to Statement.
    m_pages = new QTabWidget(this);
    AccountStatementLogic::Signatories& s = m_logic.signatories();
    // One person row: caption, then name and title fields bound to p's members.
    auto personRow = [this](QGridLayout* g, int row, const QString& caption, AccountStatementLogic::Person* p) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(new QLabel(QStringLiteral("Adı Soyadı"), this), row, 1);
        g->addWidget(signatoryField(&p->name), row, 2);
        g->addWidget(new QLabel(QStringLiteral("Ünvanı"), this), row, 3);
        g->addWidget(signatoryField(&p->title), row, 4);
    };
    const QStringList captions = AccountStatementLogic::pageCaptions();
    {
        auto* page = new QGroupBox(QStringLiteral("Yetkili Tanımları"));
        auto* g = new QGridLayout(page);
        personRow(g, 0, QStringLiteral("Başkan"), &s.chair);
        personRow(g, 1, QStringLiteral("Üye"), &s.member1);
        personRow(g, 2, QStringLiteral("Üye"), &s.member2);
        personRow(g, 3, QStringLiteral("Kayıt Kontrol Yetkilisi"), &s.countControl);
        m_pages->addTab(page, captions.at(0));
    }
    {
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        const QList<std::pair<QString, QString*>> names{
            {QStringLiteral("Harcama Yetkilisi"), &s.spendingOfficer},
            {QStringLiteral("Muhasebe Yetkilisi"), &s.accountingOfficer},
            {QStringLiteral("Taşınır Kayıt ve Kontrol Yetkilisi"), &s.managementControl}};
        for (int i = 0; i < names.size(); ++i) {
            g->addWidget(new QLabel(names.at(i).first, this), i, 0);
            g->addWidget(signatoryField(names.at(i).second), i, 1);
        }
        g->setRowStretch(names.size(), 1);
        m_pages->addTab(page, captions.at(1));
    }
    // The last two pages differ only in caption and in the person bound: consolidation for
    // Account, centralConsolidation for Final.
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        personRow(g, 0,
                  i == 0 ? QStringLiteral("Taşınır Konsolide Görevlisi")
                         : QStringLiteral("Merkezi Taşınır Konsolide Görevlisi"),
                  i == 0 ? &s.consolidation : &s.centralConsolidation);
        g->setRowStretch(1, 1);
        m_pages->addTab(page, captions.at(2 + i));
    }
    layout->addWidget(m_pages);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F7- Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    addButton(buttons, QStringLiteral("Excel'e Aktar"), {}, [this] { exportRows(); });
    addExitButton(buttons);
    layout->addLayout(buttons);

    connect(m_inflation, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.setInflation(on);
        refresh();
    });
    // The date only updates the logic and rereads nothing, unlike the selectors and the inflation
    // switch.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_logic.setStatementDate(d); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { openMovements(index.row()); });
}

AccountStatementWindow::~AccountStatementWindow() = default;

// The field starts empty and copies every edit into *target, a member of m_logic's Signatories,
// which lives as long as the window. Nothing writes target back into the field.
QLineEdit* AccountStatementWindow::signatoryField(QString* target)
{
    auto* field = new QLineEdit(this);
    field->setMinimumWidth(160);
    connect(field, &QLineEdit::textChanged, this, [target](const QString& text) { *target = text; });
    return field;
}

void AccountStatementWindow::fill()
{
    {
        // The busy cursor covers only open() and its error message.
        BusyCursor busy;
        showError(m_logic.open());
    }
    showSelectors(m_logic.selectors());
    // setDate emits dateChanged when the date differs, which writes the same date back into the
    // logic.
    m_date->setDate(m_logic.statementDate());
    m_item->setText(m_logic.itemText());
    m_model->reload();
}

void AccountStatementWindow::refresh()
{
    {
        BusyCursor busy;
        showError(m_logic.refresh());
    }
    m_model->reload();
}

void AccountStatementWindow::searchItem()
{
    // Does nothing without a picker or when the pick is not accepted. Otherwise the chosen code
    // and name narrow every figure, the label shows the item, and the rows are reread.
    if (!m_picker || !m_picker->pick(QStringLiteral("0")))
        return;
    m_logic.chooseItem(m_picker->code(), m_picker->name());
    m_item->setText(m_logic.itemText());
    refresh();
}

void AccountStatementWindow::print()
{
    // Relies on the tab index matching Statement: 0 is Count and 3 is Final.
    const auto statement = static_cast<AccountStatementLogic::Statement>(m_pages->currentIndex());
    withReportOutput([this, statement](ReportOutput& output) { m_logic.print(statement, output); });
}

GridExport::Result AccountStatementWindow::exportRows()
{
    GridExport exporter = makeExporter();
    return shown(m_logic.exportRows(exporter));
}

void AccountStatementWindow::openMovements(int row)
{
    // Ignores the call when no opener is set or the row is outside the list, such as −1 from an
    // invalid index.
    if (!m_movementOpener || row < 0 || row >= m_logic.rows().size())
        return;
    // The row is copied before the opener runs, and reactivated() follows once the opener returns.
    const StatementRow r = m_logic.rows().at(row);
    m_movementOpener(r.code, r.name, r.measure);
    reactivated();
}
