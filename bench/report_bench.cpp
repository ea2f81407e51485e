// Report engine: lay 10,000 detail rows out on pages and write them as a PDF.

#include "benchmark.h"

#include "platform/db/currency.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagepainter.h"
#include "platform/report/reportrenderer.h"

#include <QDir>
#include <QGuiApplication>

namespace {

// The x positions and widths fit on one grid: the column widths 15, 55, 35, 92, 27, 27, 26 add up
// to 277, and each detail cell starts at the running sum (0, 15, 70, 105, 197, 224, 251). The page
// header also ends at 277 (255 + 22), so title, headings, cells and total line up.
ReportDefinition stockList()
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR STOK DURUM LİSTESİ");
    d.page = PageSetup::a4Landscape();
    d.pageHeader = ReportBand(14);
    d.pageHeader.add(ReportElement::text({0, 0, 220, 8}, d.title).bold().size(12).center());
    d.pageHeader.add(ReportElement::text({235, 0, 20, 5}, QStringLiteral("Sayfa:")));
    d.pageHeader.add(ReportElement::pageNumber({255, 0, 22, 5}).right());
    d.columnHeader = ReportBand(8);
    const QStringList heads = {QStringLiteral("Sıra No"),        QStringLiteral("Birim Adı"),
                               QStringLiteral("TAŞINIRIN KODU"), QStringLiteral("TAŞINIRIN ADI"),
                               QStringLiteral("GİREN MİKTAR"),   QStringLiteral("ÇIKAN MİKTAR"),
                               QStringLiteral("STOK MİKTARI")};
    // These widths must stay in step with the hard-coded x and width of each detail field below;
    // changing one without the other shifts the header away from its column.
    const QList<double> widths = {15, 55, 35, 92, 27, 27, 26};
    double x = 0;
    for (int i = 0; i < heads.size(); ++i) {
        d.columnHeader.add(ReportElement::text({x, 0, widths.at(i), 8}, heads.at(i)).center().wrap().frame());
        x += widths.at(i);
    }
    d.detail = ReportBand(5, true);
    d.detail.add(ReportElement::rowNumber({0, 0, 15, 5}).right().frame());
    d.detail.add(ReportElement::field({15, 0, 55, 5}, QStringLiteral("BRMADI")).frame());
    d.detail.add(ReportElement::field({70, 0, 35, 5}, QStringLiteral("HESKOD")).frame());
    d.detail.add(ReportElement::field({105, 0, 92, 5}, QStringLiteral("ACIK")).wrap().frame());
    d.detail.add(
        ReportElement::field({197, 0, 27, 5}, QStringLiteral("GMIK"), QStringLiteral("#,0.00")).right().frame());
    d.detail.add(
        ReportElement::field({224, 0, 27, 5}, QStringLiteral("CMIK"), QStringLiteral("#,0.00")).right().frame());
    d.detail.add(
        ReportElement::field({251, 0, 26, 5}, QStringLiteral("MEVMIK"), QStringLiteral("#,0.00")).right().frame());
    d.summary = ReportBand(6);
    d.summary.add(ReportElement::text({160, 0, 37, 6}, QStringLiteral("Toplam")).right());
    // The total sits at x 251, width 26, under the STOK MİKTARI column, and sums MEVMIK over the
    // rendered rows; the "Toplam" label ends at 197, where the entry-quantity column begins.
    d.summary.add(ReportElement::computed(
                      {251, 0, 26, 6}, [](const RenderContext& c) { return c.sum(QStringLiteral("MEVMIK")); },
                      QStringLiteral("#,0.00"))
                      .right());
    return d;
}

MemoryRowSource rows(int count)
{
    MemoryRowSource source({QStringLiteral("BRMADI"), QStringLiteral("HESKOD"), QStringLiteral("ACIK"),
                            QStringLiteral("GMIK"), QStringLiteral("CMIK"), QStringLiteral("MEVMIK")});
    // Reserving first means 10,000 appends cause no repeated regrowth.
    source.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Currency in = Currency::fromInt(10 + i % 90);
        const Currency out = Currency::fromInt(i % 7);
        source.addRow(QVariantList{QStringLiteral("Öğrenci İşleri Daire Başkanlığı %1").arg(i % 100),
                                   QStringLiteral("150.%1.%2.01")
                                       .arg(i % 9 + 1, 2, 10, QLatin1Char('0'))
                                       .arg(i % 30 + 1, 2, 10, QLatin1Char('0')),
                                   i % 25 == 0 ? QStringLiteral("Çok amaçlı ışıklı gösterge panosu, güç kaynağı, "
                                                                "taşıma çantası ve yedek parçaları dâhil")
                                               : QStringLiteral("Fotokopi kağıdı A4 80 gr %1").arg(i),
                                   QVariant::fromValue(in), QVariant::fromValue(out), QVariant::fromValue(in - out)});
    }
    return source;
}

const int registered = Bench::add({
    .name = QStringLiteral("report: 10,000 detail rows to PDF"),
    .run =
        [](Bench::Context& c) {
            // Without a QGuiApplication the run only warns and returns, so its timing then covers
            // no rendering at all.
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                qWarning("report bench: fonts need a QGuiApplication (QT_QPA_PLATFORM=offscreen when headless)");
                return;
            }
            // These statics are built on the first run only, so later repeats time just the layout
            // and the PDF writing.
            static const MemoryRowSource source = rows(10000);
            static const ReportDefinition definition = stockList();
            const PageModel model = ReportRenderer(definition).render(source);
            const QString file = QDir(c.scratchDir).filePath(QStringLiteral("report_bench.pdf"));
            // A model with no pages or a failed write only warns; the run does not throw, so a
            // broken report still produces a timing.
            if (model.pageCount() == 0 || !PagePainter::writePdf(model, file))
                qWarning("report bench: the PDF was not written");
        },
    .reference = {},
    .repeats = 3,
    .needsDatabase = false,
});

} // namespace
