/*
 * Builds the exit slip form around an ExitSlipLogic: two header tabs, a line grid, a line menu and
 * the commands, with the base SlipWindow driving the slip through the overridden hooks. showHeader
 * copies the logic's header into the widgets, and fromHeader copies it back. Any action that
 * changes the header inside the logic, such as importing an entry slip, therefore calls fromHeader
 * before it and showHeader after it. Cell edits go through typed callbacks that hand the row and
 * text to the logic, and stock picks land in the row chosen by stockRow through takeStock.
 */
#include "slips/exitslipwindow.h"

#include "data/session.h"
#include "platform/ui/datefield.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "reference/subunitadddialog.h"
#include "slips/exitslipgrid.h"
#include "slips/sliplinecolumns.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The grid's columns: those of every issuing slip, then the rate, discount and VAT amount.
using SlipLineColumns::Code;
using SlipLineColumns::Quantity;
// Rate takes the first index after the issuing columns, so Discount and Vat are the two after it;
// these indices address the columns list built below, which appends the three in this same order.
enum Column { Rate = SlipLineColumns::IssuedCount, Discount, Vat };

// Header text fields: caption → TISLEM column.
const QList<std::pair<const char*, const char*>> kGeneralTexts = {
    {" İgili TCK Numarası", "VERTCKNO"}, {" Kişi Adı Soyadı", "VERADSOY"}, {" Açıklama", "ACIK"}};
const QList<std::pair<const char*, const char*>> kDetailTexts = {
    {" Teslim Alan Adı Soyadı", "TESADSOY"}, {" Teslim Alan Görevi", "TESGOR"},
    {" Taşınır Kayıt Kont.Yet", "TKADSOY"},  {" Yetkili Görevi", "TKGOR"},
    {" Dayandığı Belge Sayısı", "BELSAY"},   {" Muayene K. Belge Say.", "MKSAY"}};

} // namespace

ExitSlipWindow::ExitSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : SlipWindow(session, printerDialog, m_logic, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMTSNRCIK"));
    setWindowTitle(QStringLiteral("TAŞINIR İŞLEM FİŞİ BİLGİLERİ (ÇIKIŞ)"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* general = new QWidget(tabs);
    const auto [generalForm, generalRight] = twoColumns(general);
    m_date = addDate(generalForm, QStringLiteral(" Fiş Tarihi"), true);
    m_fisno = addText(generalForm, QStringLiteral(" Fiş No"), true);
    m_kind = addChoice(generalForm, QStringLiteral(" İşlem Çeşidi"));
    m_unit = addChoice(generalForm, QStringLiteral(" Harcama Birimi"));
    m_warehouse = addChoice(generalForm, QStringLiteral(" Ambar"));
    m_subUnit = addChoice(generalRight, QStringLiteral(" Verildiği Birim"));
    for (const auto& [caption, column] : kGeneralTexts)
        addText(generalRight, QString::fromUtf8(caption));
    tabs->addTab(general, QStringLiteral("Genel Bilgileri"));
    auto* detail = new QWidget(tabs);
    const auto [detailLeft, detailRight] = twoColumns(detail);
    for (int i = 0; i < kDetailTexts.size(); ++i)
        addText(i < (kDetailTexts.size() + 1) / 2 ? detailLeft : detailRight,
                QString::fromUtf8(kDetailTexts.at(i).first));
    tabs->addTab(detail, QStringLiteral("Detay Bilgileri"));
    layout->addWidget(tabs);

    // Quantity, discount and VAT amount are typed, the rate by the service user only.
    QList<LineColumn> columns = SlipLineColumns::issued(m_logic);
    columns << SlipLineColumns::rate(m_logic, QStringLiteral("Kdv.Or."))
            << SlipLineColumns::money(m_logic, QStringLiteral("İskonto"), &SlipLine::iskonto)
            << SlipLineColumns::money(m_logic, QStringLiteral("Kdv.Tutarı"), &SlipLine::kdv);
    // Quantity text has its own logic call; the other three typed columns go through
    // typeNumberText with the field they set.
    SlipLineColumns::typed(m_logic, columns[Quantity],
                           [this](int row, const QString& text) { return m_logic.typeQuantityText(row, text); });
    // The extra callback makes the rate cell editable only while m_logic.rateEditable() returns
    // true.
    SlipLineColumns::typed(
        m_logic, columns[Rate],
        [this](int row, const QString& text) { return m_logic.typeNumberText(row, ExitSlipLogic::Field::Rate, text); },
        [this] { return m_logic.rateEditable(); });
    SlipLineColumns::typed(m_logic, columns[Discount], [this](int row, const QString& text) {
        return m_logic.typeNumberText(row, ExitSlipLogic::Field::Discount, text);
    });
    SlipLineColumns::typed(m_logic, columns[Vat], [this](int row, const QString& text) {
        return m_logic.typeNumberText(row, ExitSlipLogic::Field::Vat, text);
    });
    // One width per column, in the order of the columns list; the totals format takes three
    // values.
    addLines(layout, columns,
             {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("999999"), ColumnWidth::chars(22),
              ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"), ColumnWidth::fits("9.999.999,99"),
              ColumnWidth::fits("99.999.999,99"), ColumnWidth::fits("99"), ColumnWidth::fits("99,99"),
              ColumnWidth::fits("9.999.999,99")},
             QStringLiteral("Toplam Tutar: %1   Kdv Tut: %2   Genel Toplam: %3"));
    connect(m_grid, &ExitSlipGrid::newLineWanted, this, &ExitSlipWindow::newLine);
    m_note = new QLabel(this);
    layout->addWidget(m_note);
    layout->addWidget(totalsLabel());

    connect(m_lineMenu->addAction(QStringLiteral("Giriş Fişlerinden Aktar")), &QAction::triggered, this,
            &ExitSlipWindow::importEntrySlip);
    connect(m_lineMenu->addAction(QStringLiteral("Şube/ Detay Ekle")), &QAction::triggered, this,
            &ExitSlipWindow::addSubUnit);
    connect(m_lineMenu->addAction(QStringLiteral("Sil")), &QAction::triggered, this, &ExitSlipWindow::deleteLine);

    addCommands(layout, QStringLiteral("F7-Yazdır"));

    // The note under the grid follows the current row, showing the logic's entry note for that
    // row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { m_note->setText(m_logic.entryNote(i.row())); });
    watchUnit(m_unit);
}

ExitSlipWindow::~ExitSlipWindow() = default;

void ExitSlipWindow::fillChoices()
{
    fillCombo(m_kind, m_logic.kinds);
    fillCombo(m_unit, m_logic.units);
    fillCombo(m_warehouse, m_logic.warehouses);
    m_unit->setEnabled(!m_session.user.restricted());
}

void ExitSlipWindow::showHeader()
{
    const SlipHeader& h = m_logic.header();
    m_date->setDate(h.tarih());
    // A number of zero or below leaves the box empty.
    m_fisno->setText(h.fisno() > 0 ? QString::number(h.fisno()) : QString());
    selectKey(m_kind, h.value(QStringLiteral("CESKOD")));
    selectKey(m_unit, h.value(QStringLiteral("BKOD")));
    selectKey(m_warehouse, h.value(QStringLiteral("AKOD")));
    // The sub-unit combo is refilled from the logic on every showHeader, before its key is
    // selected, so the selection is made in the current list.
    fillCombo(m_subUnit, m_logic.subUnits);
    selectKey(m_subUnit, h.value(QStringLiteral("VERBDKOD")));
    // Each text box is fetched from m_fields by its caption and cast to QLineEdit, then filled
    // from the header column paired with that caption.
    for (const auto& list : {kGeneralTexts, kDetailTexts})
        for (const auto& [caption, column] : list)
            static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))
                ->setText(h.text(QString::fromLatin1(column)));
}

void ExitSlipWindow::fromHeader()
{
    // Only the date, three of the choices and the text columns are written; Fiş No and the unit
    // combo are not read back here.
    SlipHeader& h = m_logic.header();
    h.set(QStringLiteral("TARIH"), m_date->value());
    h.set(QStringLiteral("CESKOD"), m_kind->currentData());
    h.set(QStringLiteral("AKOD"), m_warehouse->currentData());
    h.set(QStringLiteral("VERBDKOD"), m_subUnit->currentData());
    for (const auto& list : {kGeneralTexts, kDetailTexts})
        for (const auto& [caption, column] : list)
            h.set(QString::fromLatin1(column),
                  static_cast<QLineEdit*>(m_fields.value(QString::fromUtf8(caption)))->text());
}

int ExitSlipWindow::stockRow()
{
    const int row = m_grid->currentIndex().row();
    // A row outside the lines, including -1 with no current cell, or a line whose heskod is set
    // falls back to the base choice.
    if (row >= 0 && row < m_logic.lines().size() && m_logic.lines().at(row).heskod.isEmpty())
        return row;
    return SlipWindow::stockRow();
}

void ExitSlipWindow::takeStock(int row, const StockPick& pick)
{
    m_logic.takeStock(row, {pick.code, pick.measure, pick.quantity, pick.price, pick.discount, pick.vatRate});
}

void ExitSlipWindow::newLine()
{
    const int last = int(m_logic.lines().size()) - 1;
    // An empty last line is reused instead of adding another: with three lines whose last heskod
    // is empty, row is 2 and nothing is appended.
    const int row = last >= 0 && m_logic.lines().at(last).heskod.isEmpty() ? last : m_logic.store().appendLine();
    showLines();
    m_grid->goTo(row, Code);
    m_grid->setFocus();
}

void ExitSlipWindow::importEntrySlip()
{
    // Header edits move into the logic first so the import sees them; afterwards header and lines
    // are both redrawn, because the import may have changed either.
    fromHeader();
    m_logic.importEntrySlip(entryFinder);
    showHeader();
    showLines();
}

void ExitSlipWindow::deleteLine()
{
    const int row = m_grid->currentIndex().row();
    if (row >= 0 && row < m_logic.lines().size())
        m_logic.deleteLine(row);
    showLines();
    // The cursor keeps its index, clamped to the new last row: deleting row 4 of five lines leaves
    // four rows and goes to row 3.
    m_grid->goTo(std::min(row, m_model->rowCount() - 1));
}

SubUnitAddDialog& ExitSlipWindow::subUnitDialog()
{
    if (!m_subUnitDialog)
        m_subUnitDialog = std::make_unique<SubUnitAddDialog>(m_session, this);
    return *m_subUnitDialog;
}

void ExitSlipWindow::addSubUnit()
{
    const int bdkod = subUnitDialog().add(m_logic.header().bkod());
    // A zero result means no sub-unit was added, and nothing changes.
    if (!bdkod)
        return;
    // The new sub-unit may belong to another unit than the slip's when the user chose one there.
    if (DbError e = m_logic.loadSubUnits())
        m_session.messages().show(e.text());
    fillCombo(m_subUnit, m_logic.subUnits);
    selectKey(m_subUnit, bdkod);
    // The header is set directly from the combo, so the new sub-unit is kept even without a later
    // fromHeader.
    m_logic.header().set(QStringLiteral("VERBDKOD"), m_subUnit->currentData());
}
