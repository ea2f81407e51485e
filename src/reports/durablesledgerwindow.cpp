/*
 * Sets up the durables ledger window: the columns and widths of its entry and exit grids, and a
 * DurablesLedgerLogic that the base LedgerWindow owns. Print and export only wrap the logic's
 * commands in the base class's report output. The logic holds the data and asks for the printer
 * dialog.
 */
#include "reports/durablesledgerwindow.h"

#include "platform/report/turkishformat.h"

namespace {

// Both alignments center vertically; text columns go left and numbers go right.
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Dates in both grids are shown through TurkishFormat.
QVariant date(const QDate& d)
{
    return TurkishFormat::date(d);
}

// Ten entry columns in grid order. entryWidths lists one width per column in this same order, so
// adding or moving a column means changing both lists.
QList<LedgerWindow::EntryModel::Column> entryColumns()
{
    using E = LedgerEntry;
    // The grid shows the raw registry, while the work table prints registryText(). Quantities are
    // formatted as money here.
    return {
        {QStringLiteral("İşlem No"), [](const E& e) { return e.fisno; }, kRight, {}},
        {QStringLiteral("İşlem Tarihi"), [](const E& e) { return date(e.date); }, kLeft, {}},
        {QStringLiteral("Harcama Birimi"), [](const E& e) { return e.unitName; }, kLeft, {}},
        {QStringLiteral("Sicil No"), [](const E& e) { return e.registry; }, kRight, {}},
        {QStringLiteral("İşlem Çeşidi"), [](const E& e) { return e.kind; }, kLeft, {}},
        {QStringLiteral("Nereden Geldiği"), [](const E& e) { return e.firm; }, kLeft, {}},
        {QStringLiteral("Miktarı"), [](const E& e) { return TurkishFormat::money(e.quantity); }, kRight, {}},
        {QStringLiteral("Birim Fiyatı"), [](const E& e) { return TurkishFormat::money(e.price); }, kRight, {}},
        {QStringLiteral("Değer Artıışı"), [](const E& e) { return TurkishFormat::money(e.increase); }, kRight, {}},
        {QStringLiteral("Toplam Değ."), [](const E& e) { return TurkishFormat::money(e.total); }, kRight, {}},
    };
}

QList<LedgerWindow::ExitModel::Column> exitColumns()
{
    using X = LedgerExit;
    // Exit quantities use the general format, unlike the entry grid. "Sicil No" reads
    // keptRegistry, "Kime Verildiği" reads destination and "Nereye Verildiği" reads subUnit.
    return {
        {QStringLiteral("İşlem Tarihi"), [](const X& x) { return date(x.date); }, kLeft, {}},
        {QStringLiteral("İşlem No"), [](const X& x) { return x.fisno; }, kRight, {}},
        {QStringLiteral("Sicil No"), [](const X& x) { return x.keptRegistry; }, kRight, {}},
        {QStringLiteral("Harcama Birimi"), [](const X& x) { return x.unitName; }, kLeft, {}},
        {QStringLiteral("İşlem Çeşidi"), [](const X& x) { return x.kind; }, kLeft, {}},
        {QStringLiteral("Kime Verildiği"), [](const X& x) { return x.destination; }, kLeft, {}},
        {QStringLiteral("Nereye Verildiği"), [](const X& x) { return x.subUnit; }, kLeft, {}},
        {QStringLiteral("Miktarı"), [](const X& x) { return TurkishFormat::general(x.quantity); }, kRight, {}},
        {QStringLiteral("B.Fiyat"), [](const X& x) { return TurkishFormat::money(x.price); }, kRight, {}},
        {QStringLiteral("Çıkış Değeri"), [](const X& x) { return TurkishFormat::money(x.amount); }, kRight, {}},
    };
}

// Numbers, dates and figures take what their text needs; units, kinds and places share the rest.
QList<ColumnWidth> entryWidths()
{
    // fits() sizes a column to its sample text: six digits for numbers, a full date, or money in
    // Turkish grouping. chars() gives a fixed count of characters.
    return {ColumnWidth::fits("999999"),
            ColumnWidth::fits("00.00.0000"),
            ColumnWidth::chars(16),
            ColumnWidth::fits("999999"),
            ColumnWidth::chars(14),
            ColumnWidth::chars(16),
            ColumnWidth::fits("9.999,99"),
            ColumnWidth::fits("9.999.999,99"),
            ColumnWidth::fits("9.999.999,99"),
            ColumnWidth::fits("9.999.999,99")};
}

QList<ColumnWidth> exitWidths()
{
    // Ten widths for the ten exit columns, in the same order; the quantity column is sized for
    // four digits.
    return {ColumnWidth::fits("00.00.0000"),  ColumnWidth::fits("999999"), ColumnWidth::fits("999999"),
            ColumnWidth::chars(16),           ColumnWidth::chars(14),      ColumnWidth::chars(14),
            ColumnWidth::chars(14),           ColumnWidth::fits("9.999"),  ColumnWidth::fits("9.999.999,99"),
            ColumnWidth::fits("9.999.999,99")};
}

} // namespace

// LedgerWindow takes ownership of the logic. The base is built before m_durables, so ledger()
// already returns that DurablesLedgerLogic, and the static_cast refers to it.
DurablesLedgerWindow::DurablesLedgerWindow(Session& session, UsedItemPickerDialog* picker, QWidget* parent)
    : LedgerWindow(session, std::make_unique<DurablesLedgerLogic>(session), picker, entryColumns(), entryWidths(),
                   exitColumns(), exitWidths(), parent),
      m_durables(static_cast<DurablesLedgerLogic*>(&ledger()))
{
    setObjectName(QStringLiteral("TFRMDMDEF"));
    setWindowTitle(DurablesLedgerLogic::caption);
}

void DurablesLedgerWindow::print()
{
    // The logic's result is not used here.
    withReportOutput([this](ReportOutput& output) { m_durables->print(output); });
}

GridExport::Result DurablesLedgerWindow::exportLedger()
{
    // Captured by reference so the callback can fill it. It stays default-constructed if
    // withReportOutput never runs the callback.
    GridExport::Result result;
    withReportOutput([&](ReportOutput& output) {
        // A fresh exporter is made for each export.
        GridExport exporter = makeExporter();
        result = m_durables->exportLedger(output, exporter);
    });
    // The result goes through shown() before it is returned.
    return shown(result);
}
