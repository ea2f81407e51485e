/*
 * Builds the report definition for the detail stock list. It lays out a page header with the title
 * and page number, a framed column header, and a stretching detail band with each stock row's unit
 * name, item code, item name and entered quantity. Two child lists follow each row, and each
 * list's rows callback reads the row's HKOD. For a code that CodePlan::isConsumable150 accepts,
 * only the exits list gets the logic's sub-list. For any other code, only the custody list gets
 * it, and the other list always receives an empty MemoryRowSource.
 */
#include "reports/stockdetailprintout.h"

#include "data/codeplan.h"
#include "reports/stocklistlogic.h"

ReportDefinition StockDetailPrintout::definition(const StockListLogic& logic)
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR STOK DURUM LİSTESİ");
    d.page = PageSetup::a4Portrait();
    d.pageHeader = ReportBand(10);
    // The title spans 40 to 150 mm. The page caption and number fill 150 to 190 mm, the same right
    // edge as the column header (165 + 25).
    d.pageHeader.add(ReportElement::text({40, 0, 110, 7}, d.title).center().bold().size(12));
    d.pageHeader.add(ReportElement::text({150, 0, 20, 5}, QStringLiteral("Sayfa:")).right());
    d.pageHeader.add(ReportElement::pageNumber({170, 0, 20, 5}).right());
    d.columnHeader = ReportBand(6);
    d.columnHeader.add(ReportElement::text({0, 0, 50, 6}, QStringLiteral("Birim Adı")).bold().frame());
    d.columnHeader.add(ReportElement::text({50, 0, 35, 6}, QStringLiteral("Taşınır Kodu")).bold().frame());
    d.columnHeader.add(ReportElement::text({85, 0, 80, 6}, QStringLiteral("Taşınır Adı")).bold().frame());
    d.columnHeader.add(ReportElement::text({165, 0, 25, 6}, QStringLiteral("Giren Miktar")).bold().right().frame());
    // Long unit, item and person names wrap; their rows grow.
    d.detail = ReportBand(5, true);
    d.detail.add(ReportElement::field({0, 0, 50, 5}, QStringLiteral("BRMADI")).bold().wrap());
    d.detail.add(ReportElement::field({50, 0, 35, 5}, QStringLiteral("HKOD")).bold());
    d.detail.add(ReportElement::field({85, 0, 80, 5}, QStringLiteral("ACIK")).bold().wrap());
    d.detail.add(ReportElement::field({165, 0, 25, 5}, QStringLiteral("TOPMIK")).bold().right());

    // Both callbacks keep this raw pointer, so the logic passed in must outlive every use of the
    // returned definition.
    const StockListLogic* source = &logic;
    auto codeOf = [](const RenderContext& row) { return row.value(QStringLiteral("HKOD")).toString(); };

    // Consumables: exits by kind of transaction and receiving sub-unit.
    ReportDefinition::ChildList exits;
    exits.rows = [source, codeOf](const RenderContext& row) -> std::shared_ptr<const RowSource> {
        const QString code = codeOf(row);
        // An empty source leaves the exits list without rows for durable codes, so the custody
        // list alone carries their detail.
        return CodePlan::isConsumable150(code) ? source->subList(code) : std::make_shared<MemoryRowSource>();
    };
    exits.header = ReportBand(5);
    exits.header.add(ReportElement::text({15, 0, 50, 5}, QStringLiteral("İşlem Çeşidi")).frame());
    exits.header.add(ReportElement::text({65, 0, 75, 5}, QStringLiteral("Verilen Birim")).frame());
    exits.header.add(ReportElement::text({140, 0, 25, 5}, QStringLiteral("Çıkan Miktar")).right().frame());
    exits.detail = ReportBand(4.5, true);
    exits.detail.add(ReportElement::field({15, 0, 50, 4.5}, QStringLiteral("CESIT")).wrap());
    exits.detail.add(ReportElement::field({65, 0, 75, 4.5}, QStringLiteral("BIRDET")).wrap());
    // The exit quantity uses the same "#,#" mask as the custody list's MIKTAR column.
    exits.detail.add(ReportElement::field({140, 0, 25, 4.5}, QStringLiteral("CMIK"), QStringLiteral("#,#")).right());
    d.children << exits;

    // Durables: active custody lines.
    ReportDefinition::ChildList custody;
    custody.rows = [source, codeOf](const RenderContext& row) -> std::shared_ptr<const RowSource> {
        const QString code = codeOf(row);
        return CodePlan::isConsumable150(code) ? std::make_shared<MemoryRowSource>() : source->subList(code);
    };
    custody.header = ReportBand(5);
    // One table drives both bands, so each caption sits at the x and width of its field. The
    // columns abut from 15 to 190 mm: 15+20, 35+45, 80+20, 100+40, 140+30, 170+20.
    const struct {
        double x, w;
        const char* caption;
        const char* field;
    } columns[] = {{15, 20, "Tarih", "TARIH"},        {35, 45, "Birim", "BIRIM"},  {80, 20, "Sicil No", "SICIL"},
                   {100, 40, "Adı Soyadı", "VADSOY"}, {140, 30, "Ünvanı", "VGOR"}, {170, 20, "Miktar", "MIKTAR"}};
    for (const auto& c : columns) {
        custody.header.add(ReportElement::text({c.x, 0, c.w, 5}, QString::fromUtf8(c.caption)).frame());
        ReportElement e = ReportElement::field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.field));
        // Only the quantity column is masked and right-aligned. Every text column wraps, which is
        // why the detail band below must stretch.
        if (QByteArray(c.field) == "MIKTAR")
            e.mask(QStringLiteral("#,#")).right();
        else
            e.wrap();
        custody.detail.add(e);
    }
    // custody.detail was not built through ReportBand(4.5, true) as exits.detail was, so its
    // height and stretch are set here, matching the 4.5 mm fields.
    custody.detail.heightMm = 4.5;
    custody.detail.stretch = true;
    d.children << custody;
    return d;
}
