/*
 * Sets up the consumables ledger window on the shared LedgerWindow. It supplies the column lists
 * for the entry and exit grids, one width list used by both, and print and export actions that go
 * through the ConsumablesLedgerLogic the window owns.
 */
#include "reports/consumablesledgerwindow.h"

#include "platform/report/turkishformat.h"

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QVariant date(const QDate& d)
{
    // Dates go to the grid as preformatted text, not as QDate values.
    return TurkishFormat::date(d);
}

// The entry and exit lists differ only in their fourth column: where an entry came from versus
// where an exit went.
QList<LedgerWindow::EntryModel::Column> entryColumns()
{
    using E = LedgerEntry;
    return {
        {QStringLiteral("İşlem No"), [](const E& e) { return e.fisno; }, kRight, {}},
        {QStringLiteral("İşlem Tarihi"), [](const E& e) { return date(e.date); }, kLeft, {}},
        {QStringLiteral("İşlem Çeşidi"), [](const E& e) { return e.kind; }, kLeft, {}},
        {QStringLiteral("Nereden Geldiği"), [](const E& e) { return e.firm; }, kLeft, {}},
        {QStringLiteral("Miktarı"), [](const E& e) { return TurkishFormat::general(e.quantity); }, kRight, {}},
        {QStringLiteral("Birim Fiyatı"), [](const E& e) { return TurkishFormat::money(e.price); }, kRight, {}},
        {QStringLiteral("Tutarı"), [](const E& e) { return TurkishFormat::money(e.amount); }, kRight, {}},
    };
}

QList<LedgerWindow::ExitModel::Column> exitColumns()
{
    using X = LedgerExit;
    return {
        {QStringLiteral("İşlem No"), [](const X& x) { return x.fisno; }, kRight, {}},
        {QStringLiteral("İşlem Tarihi"), [](const X& x) { return date(x.date); }, kLeft, {}},
        {QStringLiteral("İşlem Çeşidi"), [](const X& x) { return x.kind; }, kLeft, {}},
        {QStringLiteral("Nereye ve Kime Verildiği"), [](const X& x) { return x.destination; }, kLeft, {}},
        {QStringLiteral("Miktarı"), [](const X& x) { return TurkishFormat::general(x.quantity); }, kRight, {}},
        {QStringLiteral("Birim Fiyatı"), [](const X& x) { return TurkishFormat::money(x.price); }, kRight, {}},
        {QStringLiteral("Tutarı"), [](const X& x) { return TurkishFormat::money(x.amount); }, kRight, {}},
    };
}

// Numbers, dates and figures take what their text needs; kinds and places share the rest.
QList<ColumnWidth> widths()
{
    // Seven widths, one per column, in the same order as both column lists.
    return {ColumnWidth::fits("999999"),      ColumnWidth::fits("00.00.0000"), ColumnWidth::chars(16),
            ColumnWidth::chars(16),           ColumnWidth::fits("999.999,99"), ColumnWidth::fits("9.999.999,99"),
            ColumnWidth::fits("9.999.999,99")};
}

} // namespace

ConsumablesLedgerWindow::ConsumablesLedgerWindow(Session& session, UsedItemPickerDialog* picker, QWidget* parent)
    : LedgerWindow(session, std::make_unique<ConsumablesLedgerLogic>(session), picker, entryColumns(), widths(),
                   exitColumns(), widths(), parent),
      m_consumables(static_cast<ConsumablesLedgerLogic*>(&ledger()))
{
    setObjectName(QStringLiteral("TFRMTMDEF"));
    setWindowTitle(ConsumablesLedgerLogic::caption);
}

void ConsumablesLedgerWindow::print()
{
    withReportOutput([this](ReportOutput& output) { m_consumables->print(output); });
}

GridExport::Result ConsumablesLedgerWindow::exportLedger()
{
    // Each export takes a fresh exporter from the window.
    GridExport exporter = makeExporter();
    return shown(m_consumables->exportLedger(exporter));
}
