// The fit check of laid-out pages: a text cut at its box's edge, wrapped lines dropped at the
// box's foot, a line wider or a block higher than its box are found; texts that fit are not.
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportfonts.h"
#include "platform/report/reportrenderer.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {

// Builds an A4 portrait report at 8 pt whose only band is a 5 mm detail band holding the given
// element, stretching or not as asked, then renders it over one row whose single column ACIK holds
// the value.
PageModel renderOne(const ReportElement& element, bool stretch, const QString& value)
{
    ReportDefinition d;
    d.page = PageSetup::a4Portrait();
    d.fontSize = 8;
    d.detail = ReportBand(5, stretch);
    d.detail.add(element);
    MemoryRowSource rows({QStringLiteral("ACIK")});
    rows.addRow(QVariantList{value});
    return ReportRenderer(d).render(rows);
}

// A long value with Turkish letters: several lines in a 40 mm box, but, as the last data row
// expects, a single line at 190 mm.
const QString kLong = QStringLiteral("ÇOK AMAÇLI LAZER YAZICI, RENKLİ, AĞ BAĞLANTILI, ÇİFT TARAFLI BASKI ÖZELLİKLİ");

} // namespace

class TestPageFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::init(); }

    void renderedTexts_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fault"); // a part of the fault text; empty: fits
        QTest::newRow("short text fits") << 30.0 << false << false << "G.TOPLAM"
                                         << "";
        QTest::newRow("word cut at the edge") << 12.0 << false << false << "G.TOPLAMLAR"
                                              << "part of the value is not printed";
        QTest::newRow("amount cut at the edge") << 15.0 << false << false << "9.999.999.999,99"
                                                << "part of the value is not printed";
        // This row and the next share value, width and wrapping and differ only in the band: a
        // stretching band lets every wrapped line print, while the fixed 5 mm band leaves lines
        // below its foot, which is the one fault expected.
        QTest::newRow("wrapped in a stretching band") << 40.0 << true << true << kLong << "";
        QTest::newRow("wrapped lines dropped at the foot")
            << 40.0 << true << false << kLong << "part of the value is not printed";
        QTest::newRow("wrapped value that fits one line") << 190.0 << true << false << kLong << "";
    }
    void renderedTexts()
    {
        QFETCH(double, width);
        QFETCH(bool, wrap);
        QFETCH(bool, stretch);
        QFETCH(QString, value);
        QFETCH(QString, fault);
        // The field sits at the band's origin, bound to ACIK, 5 mm high and framed; only its width
        // and wrapping vary by row.
        const PageModel model = renderOne(
            ReportElement::field({0, 0, width, 5}, QStringLiteral("ACIK")).wrap(wrap).frame(), stretch, value);
        // One row must give one page, so any fault found is reported on page 1.
        QCOMPARE(model.pageCount(), 1);
        const QStringList faults = PageFit::faults(model);
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        } else {
            // A single element gives at most one fault, and its text starts with the page and band
            // it was found on.
            QCOMPARE(faults.size(), 1);
            QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
            QVERIFY(faults.first().startsWith(QStringLiteral("page 1, detail: ")));
        }
    }

    // Items as another layout (or a hand-edited model) might leave them: the check measures what
    // is printed, whatever the renderer did.
    void measuredItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("fault");
        QTest::newRow("fits") << "TOPLAM" << 20.0 << 4.0 << "";
        QTest::newRow("line wider than its box") << "G.TOPLAM" << 8.0 << 4.0 << "mm wide";
        // Each newline starts a printed line, so three lines at the 8 pt line height are more than
        // a 4 mm box holds; the next row's 8 mm box takes two.
        QTest::newRow("three lines in a one-line box") << "BİR\nİKİ\nÜÇ" << 20.0 << 4.0 << "3 lines are";
        QTest::newRow("two lines in a two-line box") << "BİR\nİKİ" << 20.0 << 8.0 << "";
    }
    void measuredItems()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, fault);
        PageItem item;
        // The printed and the full text are the same, so a fault found here comes from measuring
        // the text against the box and padding.
        item.text = item.fullText = text;
        item.rectMm = QRectF(0, 0, width, height);
        item.fontFamily = QStringLiteral("Arial");
        item.fontSize = 8;
        item.paddingMm = 0.5;
        // The line height comes from the same not-bold 8 pt font the item names, so the measured
        // lines match what would be printed.
        item.lineHeightMm = ReportFonts::lineHeightMm(ReportFonts::font(item.fontFamily, 8, false));
        const QString found = PageFit::fault(item);
        if (fault.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(fault), qPrintable(found));
    }
};

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
