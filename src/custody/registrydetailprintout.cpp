/*
 * Builds the report definition of the detail list: a page header with the title and print date,
 * one framed heading and one field per column, and under each list row two child lists of custody
 * records, one for fixtures and one for vehicles and machines. Each child list gets its rows from
 * a closure that asks the logic for the custody of the row's unit, code and number. So
 * RegistryListLogic::readDetail() must have filled its custody before the report renders. The
 * logic must also outlive the definition, because only a pointer to it is kept.
 */
#include "custody/registrydetailprintout.h"

#include "custody/registrylines.h"
#include "custody/registrylistlogic.h"
#include "platform/report/turkishformat.h"

namespace {

QString codeOf(const RenderContext& row)
{
    return row.value(QStringLiteral("HESKOD")).toString();
}

} // namespace

ReportDefinition RegistryDetailPrintout::definition(const RegistryListLogic& logic, const QDate& printDate)
{
    ReportDefinition d;
    d.title = QStringLiteral("DAYANIKLI TAŞINIR ZIMMET DURUM LİSTESİ");
    d.page = PageSetup::a4Portrait();
    d.pageHeader = ReportBand(10);
    d.pageHeader.add(ReportElement::text({25, 0, 130, 7}, d.title).center().bold().size(12));
    d.pageHeader.add(ReportElement::text({155, 0, 35, 5}, TurkishFormat::date(printDate)).right());
    d.columnHeader = ReportBand(6);
    const struct {
        double x, w;
        const char* caption;
        const char* field;
        bool number;
    } columns[] = {{0, 45, "Birim Adı", "BIRIM", false},
                   {45, 35, "Taşınır Kodu", "HESKOD", false},
                   {80, 70, "Taşınır Adı", "ACIK", false},
                   {150, 20, "Giren Miktar", "MIKTAR", true},
                   {170, 20, "Sicil No", "SICIL", true}};
    d.detail = ReportBand(5, true);
    for (const auto& c : columns) {
        ReportElement heading = ReportElement::text({c.x, 0, c.w, 6}, QString::fromUtf8(c.caption)).bold().frame();
        ReportElement value = ReportElement::field({c.x, 0, c.w, 5}, QString::fromLatin1(c.field)).bold();
        // Number columns are right-aligned, and only the quantity gets the "#,0.##" mask, so the
        // registry number prints as a plain integer; text columns wrap in the stretching detail
        // band.
        if (c.number) {
            heading.right();
            value.right();
            if (QByteArray(c.field) == "MIKTAR")
                value.mask(QStringLiteral("#,0.##")).zeroUnmasked();
        } else {
            value.wrap();
        }
        d.columnHeader.add(heading);
        d.detail.add(value);
    }

    const RegistryListLogic* source = &logic;
    auto custodyOf = [source](bool vehicles) {
        return [source, vehicles](const RenderContext& row) -> std::shared_ptr<const RowSource> {
            const QString code = codeOf(row);
            // Both child lists run for every row, and this test makes the one that does not match
            // the row's code return an empty source. So a "255…" row shows only the fixture
            // columns, a "253…" or "254…" row only the vehicle ones, and any other code shows no
            // custody.
            const bool wanted = vehicles ? RegistryLines::isVehicle(code) : RegistryLines::isFixture(code);
            if (!wanted)
                return std::make_shared<MemoryRowSource>();
            return source->custodyRows(row.value(QStringLiteral("BKOD")).toString(), code,
                                       row.value(QStringLiteral("SICIL")).toInt());
        };
    };
    struct SubColumn {
        double x, w;
        const char* field;
    };
    auto subList = [](std::function<std::shared_ptr<const RowSource>(const RenderContext&)> rows,
                      std::initializer_list<SubColumn> subColumns) {
        ReportDefinition::ChildList list;
        list.rows = std::move(rows);
        list.detail = ReportBand(4.5, true);
        for (const SubColumn& c : subColumns) {
            ReportElement e = ReportElement::field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.field));
            // Only the quantity is masked and right-aligned; every other sub-column wraps within
            // its width.
            if (QByteArray(c.field) == "MIKTAR")
                e.mask(QStringLiteral("#,0.##")).zeroUnmasked().right();
            else
                e.wrap();
            list.detail.add(e);
        }
        return list;
    };
    // Fixtures: unit/sub-unit, date, person/title, quantity.
    d.children << subList(custodyOf(false),
                          {{10, 60, "BIRIM"}, {70, 20, "TARIH"}, {90, 70, "KIME"}, {170, 20, "MIKTAR"}});
    // Vehicles and machines: date, person/title, unit/sub-unit, plate, quantity.
    d.children << subList(
        custodyOf(true),
        {{10, 20, "TARIH"}, {30, 55, "KIME"}, {85, 55, "BIRIM"}, {140, 30, "PLAKA"}, {170, 20, "MIKTAR"}});
    return d;
}
