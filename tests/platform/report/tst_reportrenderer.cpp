/*
 * Drives ReportRenderer with report definitions built in code and rows held in memory or read from
 * a SQL query, then checks the PageModel it returns. Each test builds a ReportDefinition from
 * bands of elements, fills a row source, calls render once and inspects the page count, the texts
 * or the items of each page and band type. The checks cover positions in millimetres, the order of
 * printed texts and formatted values. The helpers at the top supply a stock list layout, numbered
 * stock rows, the printed row numbers of a page and a small PNG image. Geometry checks derive the
 * allowed positions of bands from the page size and margins.
 */
#include "platform/report/memoryrowsource.h"
#include "platform/report/reportfonts.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/sqlrowsource.h"
#include "platform/report/turkishformat.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using Type = ReportBand::Type;

namespace {

// A4 portrait, 10 mm margins: 277 mm of content, of which the page header (20), the column header
// (6) and the page footer (5) leave 246 mm for 5 mm detail rows: 49 rows a page.
ReportDefinition stockList()
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR STOK LİSTESİ");
    d.page = PageSetup::a4Portrait();
    d.printIfEmpty = true;
    d.pageHeader = ReportBand(20);
    d.pageHeader.add(ReportElement::text({0, 0, 150, 8}, QStringLiteral("TAŞINIR STOK LİSTESİ")).bold().size(12));
    d.pageHeader.add(ReportElement::text({160, 0, 20, 5}, QStringLiteral("SAYFA NO:")));
    d.pageHeader.add(ReportElement::pageNumber({180, 0, 10, 5}).right());
    d.columnHeader = ReportBand(6);
    d.columnHeader.add(ReportElement::text({0, 0, 15, 6}, QStringLiteral("Sıra No")).frame());
    d.columnHeader.add(ReportElement::text({15, 0, 35, 6}, QStringLiteral("TAŞINIRIN KODU")).frame());
    d.columnHeader.add(ReportElement::text({50, 0, 100, 6}, QStringLiteral("TAŞINIRIN ADI")).frame());
    d.columnHeader.add(ReportElement::text({150, 0, 40, 6}, QStringLiteral("STOK MİKTARI")).frame());
    d.detail = ReportBand(5);
    d.detail.add(ReportElement::rowNumber({0, 0, 15, 5}).right().frame());
    d.detail.add(ReportElement::field({15, 0, 35, 5}, QStringLiteral("HESKOD")).frame());
    d.detail.add(ReportElement::field({50, 0, 100, 5}, QStringLiteral("ACIK")).frame());
    d.detail.add(ReportElement::field({150, 0, 40, 5}, QStringLiteral("MIKTAR"), QStringLiteral("#,0.00"))
                     .zeroUnmasked()
                     .right()
                     .frame());
    d.summary = ReportBand(6);
    d.summary.add(ReportElement::text({110, 0, 40, 6}, QStringLiteral("Toplam")));
    d.summary.add(ReportElement::computed(
                      {150, 0, 40, 6}, [](const RenderContext& c) { return c.sum(QStringLiteral("MIKTAR")); },
                      QStringLiteral("#,0.00"))
                      .right());
    d.pageFooter = ReportBand(5);
    d.pageFooter.add(ReportElement::text({150, 0, 20, 5}, QStringLiteral("Sayfa:")));
    d.pageFooter.add(ReportElement::pageNumber({170, 0, 20, 5}).right());
    return d;
}

// Builds count rows with a zero-padded code, a numbered name and a quantity of 1.0, so the MIKTAR
// total equals count. With count 0 the source is empty but still knows its three fields.
MemoryRowSource stockRows(int count)
{
    MemoryRowSource rows({QStringLiteral("HESKOD"), QStringLiteral("ACIK"), QStringLiteral("MIKTAR")});
    // For i = 7 the code is 150.01.01.0007 and the name is Kalem 7.
    for (int i = 1; i <= count; ++i)
        rows.addRow(QVariantList{QStringLiteral("150.01.01.%1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("Kalem %1").arg(i), 1.0});
    return rows;
}

// Collects the printed row numbers of one page. Element 0 of the stock list's detail band is the
// row number cell, so only those items are read, and their text is parsed as an integer in the
// order the model holds them.
QList<int> detailNumbers(const PageModel& model, int page)
{
    QList<int> numbers;
    for (const PageItem& item : model.items(page, Type::Detail)) {
        if (item.element == 0)
            numbers << item.text.toInt();
    }
    return numbers;
}

// Encodes a 20 by 20 red image as PNG into a byte array through a QBuffer, giving the image field
// a picture it can decode. The empty and garbage byte rows of the identity card test are its
// counterparts.
QByteArray pngBytes()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestReportRenderer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::init(); }

    void paginates_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // Zero rows still give one page because stockList sets printIfEmpty;
        // nothingWithoutRowsUnlessPrintedWhenEmpty checks the opposite.
        QTest::newRow("no rows, printed even when empty") << 0 << 1;
        QTest::newRow("one row") << 1 << 1;
        // The body is 246 mm. 48 rows take 240 mm and the 6 mm summary fits exactly; with 49 rows
        // (245 mm) the summary no longer fits and opens a second page.
        QTest::newRow("48 rows and the summary fill one page") << 48 << 1;
        QTest::newRow("49 rows push the summary over") << 49 << 2;
        QTest::newRow("50 rows") << 50 << 2;
        // 2000 rows at 49 a page fill 40 pages (1960 rows). The 40 rows left take 200 mm, which
        // leaves room for the summary on page 41.
        QTest::newRow("2000 rows") << 2000 << 41;
    }
    void paginates()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        const ReportDefinition definition = stockList();
        const MemoryRowSource source = stockRows(rows);
        const PageModel model = ReportRenderer(definition).render(source);
        QCOMPARE(model.pageCount(), pages);

        QList<int> printed;
        for (int p = 0; p < pages; ++p) {
            const QString number = QString::number(p + 1);
            // Headers and footers repeat on every page, and the page number element prints the
            // 1-based page index.
            QCOMPARE(model.texts(p, Type::PageHeader),
                     (QStringList{QStringLiteral("TAŞINIR STOK LİSTESİ"), QStringLiteral("SAYFA NO:"), number}));
            QCOMPARE(model.texts(p, Type::ColumnHeader),
                     (QStringList{QStringLiteral("Sıra No"), QStringLiteral("TAŞINIRIN KODU"),
                                  QStringLiteral("TAŞINIRIN ADI"), QStringLiteral("STOK MİKTARI")}));
            QCOMPARE(model.texts(p, Type::PageFooter), (QStringList{QStringLiteral("Sayfa:"), number}));
            // The body stays between the column header and the page footer.
            for (const PageItem& item : model.items(p, Type::Detail)) {
                // Detail items must start below the top margin, page header and column header (10
                // + 20 + 6 = 36 mm) and end above the bottom margin and footer (297 - 10 - 5 = 282
                // mm). The 0.01 mm allows for rounding.
                QVERIFY(item.rectMm.top() >= 10 + 20 + 6 - 0.01);
                QVERIFY(item.rectMm.bottom() <= 297 - 10 - 5 + 0.01);
            }
            printed << detailNumbers(model, p);
        }
        QList<int> expected;
        for (int i = 1; i <= rows; ++i)
            expected << i;
        // Joined page by page, the row numbers must run 1..rows, with none dropped or repeated
        // across a page break.
        QCOMPARE(printed, expected);

        // The summary stands once, on the last page, under the last row.
        const QList<PageItem> summary = model.items(pages - 1, Type::Summary);
        QCOMPARE(summary.size(), 2);
        // Every stock row carries 1.0, so the summed MIKTAR equals rows and must print as
        // TurkishFormat::money prints that count.
        QCOMPARE(summary.at(1).text, TurkishFormat::money(rows));
        const QList<PageItem> lastRows = model.items(pages - 1, Type::Detail);
        // With zero rows there is no detail item to compare against, so the position check is
        // skipped.
        if (!lastRows.isEmpty())
            QVERIFY(summary.first().rectMm.top() >= lastRows.last().rectMm.bottom() - 0.01);
        for (int p = 0; p < pages - 1; ++p)
            QVERIFY(model.items(p, Type::Summary).isEmpty());
    }

    void nothingWithoutRowsUnlessPrintedWhenEmpty()
    {
        ReportDefinition definition = stockList();
        definition.printIfEmpty = false;
        // Without printIfEmpty an empty source yields no pages at all.
        QCOMPARE(ReportRenderer(definition).render(stockRows(0)).pageCount(), 0);
    }

    void masksInDetail_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("zeroUnmasked");
        QTest::addColumn<QString>("printed");
        // Each row renders one detail cell from one value. zeroUnmasked only changes how a zero
        // prints, as the nonzero money row shows.
        QTest::newRow("money") << QVariant(1234.56) << "#,0.00" << true << "1.234,56";
        // A zero with zeroUnmasked prints a bare 0 instead of applying the mask.
        QTest::newRow("money zero unmasked") << QVariant(0.0) << "#,0.00" << true << "0";
        QTest::newRow("money zero masked") << QVariant(0.0) << "#,0.00" << false << "0,00";
        // A null value prints an empty string even when zeroUnmasked is set.
        QTest::newRow("filler line") << QVariant() << "#,0.00" << true << "";
        QTest::newRow("#,# zero") << QVariant(0.0) << "#,#" << false << "";
        QTest::newRow("#,# thousands") << QVariant(12000.0) << "#,#" << false << "12.000";
        QTest::newRow("# zero") << QVariant(0) << "#" << false << "";
        QTest::newRow("#,0 zero") << QVariant(0) << "#,0" << false << "0";
        // An empty mask gives the general form with a comma as the decimal separator; dates print
        // as day.month.year.
        QTest::newRow("general number") << QVariant(2.5) << "" << false << "2,5";
        QTest::newRow("date") << QVariant(QDate(2026, 2, 1)) << "" << false << "01.02.2026";
    }
    void masksInDetail()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(bool, zeroUnmasked);
        QFETCH(QString, printed);
        ReportDefinition definition;
        definition.detail = ReportBand(5);
        definition.detail.add(
            ReportElement::field({0, 0, 40, 5}, QStringLiteral("V"), mask).zeroUnmasked(zeroUnmasked));
        MemoryRowSource rows({QStringLiteral("V")});
        rows.addRow(QVariantList{value});
        // Only the detail band is set, so the single row lands on page 0 and yields exactly one
        // text.
        const PageModel model = ReportRenderer(definition).render(rows);
        QCOMPARE(model.texts(0, Type::Detail), QStringList{printed});
    }

    // Amounts add up exactly: 1,0025 + 0,0025 is 1,005 as a double, just below the half, and would
    // print "1,00". Other numbers still add up as doubles.
    void amountsSumExactly()
    {
        ReportDefinition d;
        d.detail = ReportBand(5);
        d.detail.add(ReportElement::field({0, 0, 80, 5}, QStringLiteral("TUTAR"), QStringLiteral("#,0.00")));
        d.summary = ReportBand(6);
        d.summary.add(ReportElement::computed(
            {0, 0, 80, 6}, [](const RenderContext& c) { return c.sum(QStringLiteral("TUTAR")); },
            QStringLiteral("#,0.00")));
        MemoryRowSource amounts({QStringLiteral("TUTAR")});
        // Raw values carry four decimals: 10025 is 1,0025 and 25 is 0,0025, printed in the detail
        // as 1,00 and 0,00.
        amounts.addRow(QVariantList{QVariant::fromValue(Currency::fromRaw(10025))});
        amounts.addRow(QVariantList{QVariant::fromValue(Currency::fromRaw(25))});
        // The texts of page 0 come in order: both detail cells, then the summary. Its exact sum,
        // 1,0050, rounds half away from zero to 1,01.
        QCOMPARE(ReportRenderer(d).render(amounts).texts(0),
                 (QStringList{QStringLiteral("1,00"), QStringLiteral("0,00"), QStringLiteral("1,01")}));
        // A context built directly over the source sums the Currency column as a Currency, kept at
        // four decimals.
        const QVariant sum = RenderContext(&amounts, -1, 0, 1, 1, 0).sum(QStringLiteral("TUTAR"));
        QCOMPARE(sum.value<Currency>().toString(), QStringLiteral("1.0050"));

        MemoryRowSource numbers({QStringLiteral("TUTAR")});
        numbers.addRow(QVariantList{2.5});
        numbers.addRow(QVariantList{qlonglong(3)});
        // A column holding a double and a qlonglong sums to a double: 2.5 + 3 = 5.5.
        const QVariant plain = RenderContext(&numbers, -1, 0, 1, 1, 0).sum(QStringLiteral("TUTAR"));
        QCOMPARE(plain.typeId(), int(QMetaType::Double));
        QCOMPARE(plain.toDouble(), 5.5);
    }

    void groupBreaks()
    {
        ReportDefinition d;
        ReportDefinition::Group group;
        group.keyField = QStringLiteral("GRUP");
        group.header = ReportBand(6);
        // The header already knows how many rows its group holds (2 for 150.01.01) before any of
        // them prints, so the count covers the whole group.
        group.header.add(ReportElement::computed({0, 0, 80, 6}, [](const RenderContext& c) {
            return QStringLiteral("Grup: %1 (%2 kalem)").arg(c.value(QStringLiteral("GRUP")).toString()).arg(c.count());
        }));
        group.footer = ReportBand(6);
        // The footer sums TUTAR over its group only: 10 + 20 = 30 for the first group and 1000 for
        // the second. The report summary totals all rows at 1030.
        group.footer.add(ReportElement::computed(
            {0, 0, 80, 6}, [](const RenderContext& c) { return c.sum(QStringLiteral("TUTAR")); },
            QStringLiteral("#,0.00")));
        d.groups << group;
        d.detail = ReportBand(5);
        d.detail.add(ReportElement::field({0, 0, 80, 5}, QStringLiteral("ACIK")));
        d.summary = ReportBand(6);
        d.summary.add(ReportElement::computed(
            {0, 0, 80, 6}, [](const RenderContext& c) { return c.sum(QStringLiteral("TUTAR")); },
            QStringLiteral("#,0.00")));

        MemoryRowSource rows({QStringLiteral("GRUP"), QStringLiteral("ACIK"), QStringLiteral("TUTAR")});
        rows.addRow(QVariantList{QStringLiteral("150.01.01"), QStringLiteral("Kağıt"), 10.0});
        rows.addRow(QVariantList{QStringLiteral("150.01.01"), QStringLiteral("Kalem"), 20.0});
        rows.addRow(QVariantList{QStringLiteral("253.02.01"), QStringLiteral("Otomobil"), 1000.0});
        const PageModel model = ReportRenderer(d).render(rows);
        // Each group prints its header, its rows and then its footer before the next header
        // starts, and the report summary comes last.
        QCOMPARE(model.texts(0), (QStringList{QStringLiteral("Grup: 150.01.01 (2 kalem)"), QStringLiteral("Kağıt"),
                                              QStringLiteral("Kalem"), QStringLiteral("30,00"),
                                              QStringLiteral("Grup: 253.02.01 (1 kalem)"), QStringLiteral("Otomobil"),
                                              QStringLiteral("1.000,00"), QStringLiteral("1.030,00")}));
    }

    void groupHeaderStaysWithItsFirstRow()
    {
        // 54 rows of 5 mm fill 270 of the 277 mm; a 6 mm group header would fit, its first row not.
        ReportDefinition d;
        ReportDefinition::Group group;
        group.keyField = QStringLiteral("GRUP");
        group.header = ReportBand(6);
        group.header.add(ReportElement::field({0, 0, 80, 6}, QStringLiteral("GRUP")));
        d.groups << group;
        d.detail = ReportBand(5);
        d.detail.add(ReportElement::field({0, 0, 80, 5}, QStringLiteral("ACIK")));
        MemoryRowSource rows({QStringLiteral("GRUP"), QStringLiteral("ACIK")});
        // Group A's header (6 mm) and its 53 rows (265 mm) reach 271 mm, which leaves 6 mm: room
        // for B's header but not for B's first row.
        for (int i = 0; i < 53; ++i)
            rows.addRow(QVariantList{QStringLiteral("A"), QString::number(i)});
        rows.addRow(QVariantList{QStringLiteral("B"), QStringLiteral("ilk B")});
        const PageModel model = ReportRenderer(d).render(rows);
        QCOMPARE(model.pageCount(), 2);
        // B's header moves to page 2 with its row rather than standing alone at the foot of page
        // 1, so page 2 holds exactly those two texts.
        QCOMPARE(model.texts(1), (QStringList{QStringLiteral("B"), QStringLiteral("ilk B")}));
    }

    void longTextWrapsOrIsCutInsideItsCell_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("wrapped, band stretches") << true;
        QTest::newRow("cut at the cell") << false;
    }
    void longTextWrapsOrIsCutInsideItsCell()
    {
        QFETCH(bool, wrap);
        ReportDefinition d = stockList();
        // Stretch lets the detail band grow to its tallest cell. Element 2 is the ACIK name
        // column, 100 mm wide at x 50.
        d.detail.stretch = true;
        d.detail.elements[2].wrap(wrap);
        // Starts from the stock layout with no rows and adds a name far wider than its cell. A
        // short second row follows to show where the next row begins.
        MemoryRowSource rows = stockRows(0);
        const QString longName = QStringLiteral(
            "Çok amaçlı ışıklı gösterge panosu, üç kademeli güç kaynağı ile birlikte, özel taşıma çantası ve "
            "yedek parçaları dâhil İĞÜŞÖÇ ığüşöç");
        rows.addRow(QVariantList{QStringLiteral("255.01.02.01.01"), longName, 3.0});
        rows.addRow(QVariantList{QStringLiteral("255.01.02.01.02"), QStringLiteral("Sandalye"), 4.0});
        const PageModel model = ReportRenderer(d).render(rows);

        const QList<PageItem> details = model.items(0, Type::Detail);
        const PageItem* name = nullptr;
        const PageItem* amount = nullptr;
        // The pointers into details stay valid because that list is const and outlives them.
        for (const PageItem& item : details) {
            if (item.row == 0 && item.element == 2)
                name = &item;
            if (item.row == 0 && item.element == 3)
                amount = &item;
        }
        QVERIFY(name && amount);
        // Element rectangles are relative to the content area, so the page's 10 mm left margin is
        // added: the name cell spans 60 to 160 mm.
        QCOMPARE(name->rectMm.left(), 10.0 + 50);
        QCOMPARE(name->rectMm.right(), 10.0 + 150);
        const QFont font = ReportFonts::font(name->fontFamily, name->fontSize, name->bold);
        // Each drawn line, measured in the item's own font, must fit inside the cell less its
        // padding on both sides.
        for (const QString& line : name->lines())
            QVERIFY2(ReportFonts::widthMm(font, line) <= name->rectMm.width() - 2 * name->paddingMm + 1e-6,
                     qPrintable(line));
        QVERIFY(amount->rectMm.left() >= name->rectMm.right() - 1e-6); // never over the next column
        QCOMPARE(amount->text, QStringLiteral("3,00"));
        // fullText keeps the whole value, whether the shown text was wrapped or cut.
        QCOMPARE(name->fullText, longName);

        // Top of the first item of row 1, the short second row, or 0.0 if none is found.
        const double nextRowTop = [&] {
            for (const PageItem& item : details) {
                if (item.row == 1)
                    return item.rectMm.top();
            }
            return 0.0;
        }();
        if (wrap) {
            QVERIFY(name->lines().size() > 1);
            // Joining the lines with single spaces gives back the name, so wrapping breaks only at
            // spaces and drops them.
            QCOMPARE(name->lines().join(QLatin1Char(' ')), longName);
            QVERIFY(name->rectMm.height() > 5);
            // Stretching grows the whole row, so the amount cell ends where the name cell ends.
            QCOMPARE(amount->rectMm.bottom(), name->rectMm.bottom()); // the row's cells grow together
            QVERIFY(nextRowTop >= name->rectMm.bottom() - 1e-6);
        } else {
            QCOMPARE(name->lines().size(), 1);
            // Cut text is a strict prefix on one line. The row keeps its 5 mm height, so the next
            // row starts right at its bottom.
            QVERIFY(longName.startsWith(name->text));
            QVERIFY(name->text.size() < longName.size());
            QCOMPARE(name->rectMm.height(), 5.0);
            QCOMPARE(nextRowTop, name->rectMm.bottom());
        }
    }

    void childListsFollowTheirRow()
    {
        ReportDefinition d;
        d.detail = ReportBand(5);
        d.detail.add(ReportElement::field({0, 0, 40, 5}, QStringLiteral("SICIL")));
        auto custody = std::make_shared<MemoryRowSource>(QStringList{QStringLiteral("SICIL"), QStringLiteral("KIM")});
        custody->addRow(QVariantList{1, QStringLiteral("Ayşe Öztürk")});
        custody->addRow(QVariantList{1, QStringLiteral("Çağrı Işık")});
        custody->addRow(QVariantList{3, QStringLiteral("Gülşen İnce")});
        ReportDefinition::ChildList list;
        // Called once per master row. It filters the shared custody rows to those with the row's
        // SICIL and returns them as a fresh source, which may be empty.
        list.rows = [custody](const RenderContext& row) -> std::shared_ptr<const RowSource> {
            auto sub = std::make_shared<MemoryRowSource>(custody->fields());
            for (int r = 0; r < custody->count(); ++r) {
                if (custody->value(r, QStringLiteral("SICIL")) == row.value(QStringLiteral("SICIL")))
                    sub->addRow(QVariantList{custody->value(r, QStringLiteral("SICIL")),
                                             custody->value(r, QStringLiteral("KIM"))});
            }
            return sub;
        };
        list.header = ReportBand(4);
        list.header.add(ReportElement::text({10, 0, 40, 4}, QStringLiteral("Zimmetliler")));
        list.detail = ReportBand(4);
        list.detail.add(ReportElement::rowNumber({10, 0, 10, 4}));
        list.detail.add(ReportElement::field({20, 0, 60, 4}, QStringLiteral("KIM")));
        d.children << list;

        MemoryRowSource rows({QStringLiteral("SICIL")});
        for (int sicil : {1, 2, 3})
            rows.addRow(QVariantList{sicil});
        const PageModel model = ReportRenderer(d).render(rows);
        // Master row 2 has no custody rows, so it prints only its own value, without the list
        // header. Row numbers inside each list start again at 1.
        QCOMPARE(model.texts(0), (QStringList{"1", "Zimmetliler", "1", "Ayşe Öztürk", "2", "Çağrı Işık", "2", "3",
                                              "Zimmetliler", "1", "Gülşen İnce"}));
    }

    void pageCountIsFilledInAfterTheLastPage()
    {
        ReportDefinition d = stockList();
        d.pageFooter.add(ReportElement::pageCount({0, 0, 20, 5}));
        // 120 rows at 49 a page need 3 pages (49, 49 and 22 rows). The first two pages are laid
        // out before the total is known, yet their footers must show 3.
        const PageModel model = ReportRenderer(d).render(stockRows(120));
        QCOMPARE(model.pageCount(), 3);
        for (int p = 0; p < 3; ++p)
            QVERIFY(model.texts(p, Type::PageFooter).contains(QStringLiteral("3")));
    }

    void identityCardWithEmblemAndBarcode_data()
    {
        QTest::addColumn<QByteArray>("emblem");
        QTest::addColumn<bool>("emblemShown");
        QTest::newRow("emblem") << pngBytes() << true;
        // Empty bytes and bytes that are not an image both leave the image field without a drawn
        // image.
        QTest::newRow("no emblem leaves the box empty") << QByteArray() << false;
        QTest::newRow("unreadable emblem") << QByteArray("not a picture") << false;
    }
    void identityCardWithEmblemAndBarcode()
    {
        QFETCH(QByteArray, emblem);
        QFETCH(bool, emblemShown);
        ReportDefinition d;
        // The page is 132.3 by 37 mm and the detail band is 37 mm tall, so each row takes a page
        // of its own.
        d.page = PageSetup::custom(132.3, 37.0);
        d.fontFamily = QStringLiteral("Arial");
        d.detail = ReportBand(37);
        d.detail.add(ReportElement::box({1, 1, 28, 28}));
        d.detail.add(ReportElement::imageField({2, 2, 26, 26}, QStringLiteral("LOGO")));
        d.detail.add(ReportElement::field({32, 1, 98, 5}, QStringLiteral("KURUM")).bold());
        d.detail.add(ReportElement::text({32, 6, 98, 5}, QStringLiteral("TAŞINIR KİMLİK KARTI")).center());
        d.detail.add(ReportElement::barcodeField({45, 16, 80, 8}, QStringLiteral("SICILNO")));
        d.detail.add(ReportElement::field({45, 25, 80, 5}, QStringLiteral("SICILNO")));
        MemoryRowSource cards({QStringLiteral("LOGO"), QStringLiteral("KURUM"), QStringLiteral("SICILNO")});
        for (int n = 1; n <= 3; ++n)
            cards.addRow(
                QVariantList{emblem, QStringLiteral("Örnek Müdürlüğü"), QStringLiteral("255.01.01/24/12 -%1").arg(n)});
        const PageModel model = ReportRenderer(d).render(cards);

        QCOMPARE(model.pageCount(), 3); // one card a page
        // The box, image and barcode add no entry here; only the three text cells appear, in
        // element order.
        QCOMPARE(model.texts(2, Type::Detail),
                 (QStringList{QStringLiteral("Örnek Müdürlüğü"), QStringLiteral("TAŞINIR KİMLİK KARTI"),
                              QStringLiteral("255.01.01/24/12 -3")}));
        for (const PageModel::Page& page : model.pages) {
            int images = 0;
            for (const PageItem& item : page) {
                if (item.kind == ReportElement::Kind::Image)
                    ++images;
                if (item.kind == ReportElement::Kind::Barcode) {
                    // The barcode is drawn as bar rectangles, which must all lie inside its
                    // element rectangle within 1e-3 mm.
                    QVERIFY(item.barsMm.size() > 10);
                    for (const QRectF& bar : item.barsMm)
                        QVERIFY(item.rectMm.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(bar));
                }
            }
            QCOMPARE(images, emblemShown ? 1 : 0);
        }
        // Arial is requested for the report, but the item carries Liberation Sans, so the renderer
        // substitutes the family.
        QCOMPARE(model.items(0, Type::Detail).first().fontFamily, QStringLiteral("Liberation Sans"));
    }

    void rowsFromAQuery()
    {
        TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        QSqlQuery query(database.db());
        QVERIFY_SQL(query, query.exec(QStringLiteral("SELECT ILKOD, ILADI FROM IL ORDER BY ILKOD")));
        const SqlRowSource rows(query);
        // The sorted query yields 81 rows. Index 33 is the 34th row, and the lowercase field name
        // still finds the ILADI column.
        QCOMPARE(rows.count(), 81);
        QCOMPARE(rows.value(33, QStringLiteral("iladi")).toString(), QStringLiteral("İSTANBUL"));

        ReportDefinition d;
        d.detail = ReportBand(5);
        d.detail.add(ReportElement::field({0, 0, 20, 5}, QStringLiteral("ILKOD")));
        d.detail.add(ReportElement::field({20, 0, 60, 5}, QStringLiteral("ILADI")));
        const PageModel model = ReportRenderer(d).render(rows);
        // 55 rows fill the first page, so page 2 opens with row 56 and its name.
        QCOMPARE(model.pageCount(), 2); // 55 rows of 5 mm on the first page
        QCOMPARE(model.texts(1).mid(0, 2), (QStringList{QStringLiteral("56"), QStringLiteral("SİİRT")}));
    }
};

QTEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
