/*
 * Exercises the output side of reports: rendered page models are written to PDF and checked with
 * the pdfinfo, pdftotext and pdffonts tools, and WidgetReportOutput is driven through a scripted
 * printer dialog and scripted messages to print, preview, save as PDF or export a spreadsheet.
 * slipList and renderSlips build the landscape slip list that most tests render at 3, 12, 60 or 90
 * rows, giving 1, 2 or 3 pages. run wraps the external tools. When a tool fails, run returns a
 * marker text that the page parsers cannot match, so those tests fail on the value rather than
 * crash. Paper set-up on a QPrinter, the preview switch and the table drawn from a rendered model
 * are checked on their own.
 */
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagepainter.h"
#include "platform/report/printerdialog.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/reporttable.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/messages.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Upper- and lower-case Turkish letters, dotted and dotless; finding them in the PDF's extracted
// text shows they were written with a font that carries them.
const QString kTurkish = QStringLiteral("İĞÜŞÖÇ ığüşöç");

// A4 landscape, 10 mm margins: 190 mm of content; under the 12 mm page header and the 6 mm column
// header (two rows of 3 mm) that leaves room for 34 detail rows of 5 mm a page.
ReportDefinition slipList()
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ");
    d.page = PageSetup::a4Landscape();
    d.pageHeader = ReportBand(12);
    d.pageHeader.add(ReportElement::text({0, 0, 200, 6}, d.title).bold().size(12));
    d.pageHeader.add(ReportElement::text({0, 6, 200, 6}, kTurkish));
    d.pageHeader.add(ReportElement::text({240, 0, 20, 6}, QStringLiteral("Sayfa:")));
    d.pageHeader.add(ReportElement::pageNumber({260, 0, 17, 6}).right());
    d.columnHeader = ReportBand(6);
    // The centred group label spans the KODU and ADI columns in the header's top 3 mm row; FİŞ NO
    // and FİŞ TUTARI take the full 6 mm of both rows.
    d.columnHeader.add(ReportElement::text({20, 0, 180, 3}, QStringLiteral("T A Ş I N I R I N")).center());
    d.columnHeader.add(ReportElement::text({0, 0, 20, 6}, QStringLiteral("FİŞ NO")).frame());
    d.columnHeader.add(ReportElement::text({20, 3, 40, 3}, QStringLiteral("KODU")).frame());
    d.columnHeader.add(ReportElement::text({60, 3, 140, 3}, QStringLiteral("ADI")).frame());
    d.columnHeader.add(ReportElement::text({200, 0, 40, 6}, QStringLiteral("FİŞ TUTARI")).frame());
    // The detail band stretches, so the long wrapped description of row 1 can grow its row instead
    // of being cut.
    d.detail = ReportBand(5, true);
    d.detail.add(ReportElement::field({0, 0, 20, 5}, QStringLiteral("FISNO")).frame());
    d.detail.add(ReportElement::field({20, 0, 40, 5}, QStringLiteral("HESKOD")).frame());
    d.detail.add(ReportElement::field({60, 0, 140, 5}, QStringLiteral("ACIK")).wrap().frame());
    d.detail.add(
        ReportElement::field({200, 0, 40, 5}, QStringLiteral("TUTAR"), QStringLiteral("#,0.00")).right().frame());
    d.summary = ReportBand(6);
    // The summary sums TUTAR over all rows: 90 rows of 1234.56 give 111110.40, printed
    // "111.110,40" under the #,0.00 format.
    d.summary.add(ReportElement::computed(
                      {200, 0, 40, 6}, [](const RenderContext& c) { return c.sum(QStringLiteral("TUTAR")); },
                      QStringLiteral("#,0.00"))
                      .right());
    return d;
}

PageModel renderSlips(int count)
{
    MemoryRowSource rows(
        {QStringLiteral("FISNO"), QStringLiteral("HESKOD"), QStringLiteral("ACIK"), QStringLiteral("TUTAR")});
    // Rows are numbered from 1, so the last row's FISNO equals the count. Only row 1 gets a
    // description long enough to wrap in the 140 mm ADI box; every row has the same amount.
    for (int i = 1; i <= count; ++i) {
        rows.addRow(QVariantList{i, QStringLiteral("150.01.01"),
                                 i == 1 ? QStringLiteral("Büro malzemesi %1 çeşitli kağıt, kalem, zımba ve dosya "
                                                         "gereçleri; depodan birime teslim edilmek üzere")
                                              .arg(kTurkish)
                                        : QStringLiteral("Kırtasiye %1").arg(i),
                                 1234.56});
    }
    const ReportDefinition definition = slipList();
    return ReportRenderer(definition).render(rows);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that fails to start, runs past 60 s or exits non-zero yields a "<program failed: …>"
    // text with its error output; the parsers below find no match in it.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {file}));
    // -1 on no match, so a failed pdfinfo fails any page-count comparison instead of passing by
    // chance.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size in points, as pdfinfo reads it.
QSizeF pdfPageSize(const QString& file)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                          .match(run(QStringLiteral("pdfinfo"), {file}));
    // The empty QSizeF is -1 by -1, far outside the 1 pt tolerance the paper test allows.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// A page of the given paper with a text in each corner region.
PageModel onPaper(const PageSetup& page)
{
    // A 6 mm page header with BAŞLIK at its left edge, over one detail row printing SATIR; both
    // texts must reach the PDF when drawn on an unusual paper.
    ReportDefinition d;
    d.title = QStringLiteral("KAĞIT");
    d.page = page;
    d.pageHeader = ReportBand(6);
    d.pageHeader.add(ReportElement::text({0, 0, 40, 6}, QStringLiteral("BAŞLIK")));
    d.detail = ReportBand(5);
    d.detail.add(ReportElement::field({0, 0, 40, 5}, QStringLiteral("ACIK")));
    MemoryRowSource rows({QStringLiteral("ACIK")});
    rows.addRow(QVariantList{QStringLiteral("SATIR")});
    return ReportRenderer(d).render(rows);
}

} // namespace

class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::init(); }

    void writesPdfWithTurkishTextAndEmbeddedFonts()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("liste.pdf"));
        const PageModel model = renderSlips(90);
        // 90 slips at the 34 rows a page can take need 3 pages.
        QCOMPARE(model.pageCount(), 3);
        QVERIFY(PagePainter::writePdf(model, file));

        QCOMPARE(pdfPages(file), 3);
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        // 842 x 595 pt is A4 landscape: 297 mm / 25.4 × 72 ≈ 841.9 and 210 mm / 25.4 × 72 ≈ 595.3,
        // rounded by pdfinfo.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595"))), qPrintable(info));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY2(text.contains(kTurkish), qPrintable(text.left(2000)));
        QVERIFY(text.contains(QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ")));
        QVERIFY(text.contains(QStringLiteral("111.110,40"))); // the summary: 90 × 1.234,56
        const QString fonts = run(QStringLiteral("pdffonts"), {file});
        QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
        // The first two lines of pdffonts output are its heading and rule. Each font line must end
        // in emb "yes", then sub and uni flags, then object and generation numbers.
        for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2)) {
            if (!line.trimmed().isEmpty())
                QVERIFY2(line.contains(
                             QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))),
                         qPrintable(line)); // the "emb" column
        }
    }

    void printsOrPreviews_data()
    {
        QTest::addColumn<bool>("printers");
        // A row with dialogAnswer -1 calls show without choosePrinter, so the dialog must never be
        // asked.
        QTest::addColumn<int>("dialogAnswer"); // -1: no dialog; 0: cancelled; n: copies
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("pdfPrompt"); // file name typed at the PDF prompt
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("fileWritten");

        using R = ReportOutput::Result;
        QTest::newRow("cancelled dialog prints nothing") << true << 0 << false << "" << int(R::Cancelled) << 1 << false;
        QTest::newRow("two copies") << true << 2 << false << "" << int(R::Printed) << 2 << true;
        QTest::newRow("straight to the default printer") << true << -1 << false << "" << int(R::Printed) << 1 << true;
        QTest::newRow("preview switch E previews") << true << 3 << true << "" << int(R::Previewed) << 3 << false;
        QTest::newRow("no printers offers a PDF file")
            << false << -1 << false << "kaydet" << int(R::SavedAsPdf) << 1 << true;
        QTest::newRow("no printers, PDF prompt cancelled")
            << false << -1 << false << "" << int(R::Cancelled) << 1 << false;
    }
    void printsOrPreviews()
    {
        QFETCH(bool, printers);
        QFETCH(int, dialogAnswer);
        QFETCH(bool, preview);
        QFETCH(QString, pdfPrompt);
        QFETCH(int, result);
        QFETCH(int, copies);
        QFETCH(bool, fileWritten);

        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("yazici.pdf"));
        // The scripted dialog prints into the printed file; with printers false it acts as if no
        // printer is installed.
        ScriptedPrinterDialog dialog(printed, printers);
        ScriptedMessages messages;
        // Only the row that saves a PDF queues a file name. The empty queue in the other
        // no-printer row is how that row cancels the prompt.
        if (!pdfPrompt.isEmpty())
            messages.fileNames << dir.filePath(pdfPrompt);
        WidgetReportOutput output(messages, dialog);
        int previews = 0;
        // The handler takes the place of showing the preview window; it counts calls and checks
        // that the 60 slips show as two pages.
        output.setPreviewHandler([&](ReportPreview& shown) {
            ++previews;
            QCOMPARE(shown.pageLabel()->text(), QStringLiteral("Sayfa 1 / 2"));
        });
        const PageModel model = renderSlips(60);

        ReportOutput::Result outcome = ReportOutput::Result::Cancelled;
        if (dialogAnswer >= 0) {
            dialog.answers << dialogAnswer;
            // An answer of 0 makes choosePrinter fail, so show is never called and the outcome
            // stays Cancelled with one copy. An answer n sets n copies before show.
            if (output.choosePrinter())
                outcome = output.show(model, preview);
            QCOMPARE(dialog.asked, 1);
        } else {
            outcome = output.show(model, preview);
            QCOMPARE(dialog.asked, 0);
        }
        QCOMPARE(int(outcome), result);
        QCOMPARE(output.copies(), copies);
        QCOMPARE(previews, preview ? 1 : 0);
        // The name typed at the PDF prompt has no extension; the file expected on disk is that
        // name with ".pdf" added.
        const QString written = printers ? printed : dir.filePath(QStringLiteral("kaydet.pdf"));
        QCOMPARE(QFile::exists(written), fileWritten);
        if (fileWritten)
            QCOMPARE(pdfPages(written), 2);
        // The PDF prompt text is recorded once, and only when there is no printer; no other
        // message may be shown in any row.
        QCOMPARE(messages.prompts,
                 printers ? QStringList() : QStringList{QStringLiteral("Yazıcı bulunamadı - PDF Olarak Kaydet")});
        QVERIFY(messages.shown.isEmpty());
    }

    // A print queue whose default paper is Letter printed the A4 slip on Letter, its title cut,
    // and the stock list without its bottom rows. The report's own paper wins, from the dialog
    // and on the default printer alike.
    void printedOnThePrintersDefaultPaper_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("A4 portrait, dialog") << 210.0 << 297.0 << true;
        QTest::newRow("A4 portrait, default printer") << 210.0 << 297.0 << false;
        QTest::newRow("A4 landscape, dialog") << 297.0 << 210.0 << true;
        QTest::newRow("A4 landscape, default printer") << 297.0 << 210.0 << false;
        QTest::newRow("label 100 x 50 mm") << 100.0 << 50.0 << true;
    }
    void printedOnThePrintersDefaultPaper()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(bool, dialog);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("letter.pdf"));
        ScriptedPrinterDialog letterQueue(file);
        letterQueue.paper = QPageSize(QPageSize::Letter);
        ScriptedMessages messages;
        WidgetReportOutput output(messages, letterQueue);
        if (dialog)
            QVERIFY(output.choosePrinter());
        // The dialog's Letter paper must not win: the custom paper of the report is what reaches
        // the file, whether or not the dialog was shown.
        QCOMPARE(int(output.print(onPaper(PageSetup::custom(widthMm, heightMm)))), int(ReportOutput::Result::Printed));
        QVERIFY(messages.shown.isEmpty());
        const QSizeF points = pdfPageSize(file);
        // Millimetres to points is mm / 25.4 × 72, for example 210 mm ≈ 595.3 pt; each side must
        // agree within 1 pt.
        QVERIFY2(qAbs(points.width() - widthMm / 25.4 * 72) < 1, qPrintable(run(QStringLiteral("pdfinfo"), {file})));
        QVERIFY2(qAbs(points.height() - heightMm / 25.4 * 72) < 1, qPrintable(run(QStringLiteral("pdfinfo"), {file})));
        // The page is drawn from the paper's corner: the header's text is there.
        const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("BAŞLIK")) && text.contains(QStringLiteral("SATIR")), qPrintable(text));
    }

    // The printer's layout after the set-up, whatever it held before.
    void paperSetUpOnAPrinter_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("orientationBefore");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("Letter to A4 portrait") << int(QPageSize::Letter) << int(QPageLayout::Portrait) << false;
        QTest::newRow("Letter to A4 landscape") << int(QPageSize::Letter) << int(QPageLayout::Portrait) << true;
        QTest::newRow("Legal landscape to A4 portrait")
            << int(QPageSize::Legal) << int(QPageLayout::Landscape) << false;
    }
    void paperSetUpOnAPrinter()
    {
        QFETCH(int, before);
        QFETCH(int, orientationBefore);
        QFETCH(bool, landscape);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The printer starts on another paper and orientation with 10 mm margins, so the checks
        // below can only pass if setUpPaper replaces all of them.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(before)),
                                          QPageLayout::Orientation(orientationBefore), QMarginsF(10, 10, 10, 10)));
        const PageSetup page = landscape ? PageSetup::a4Landscape() : PageSetup::a4Portrait();
        QVERIFY(WidgetReportOutput::setUpPaper(printer, page));
        const QPageLayout layout = printer.pageLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRectF full = layout.fullRect(QPageLayout::Millimeter);
        // The full paper rectangle, in millimetres, must match the report's own size within 0.5 mm
        // in both directions.
        QVERIFY2(qAbs(full.width() - page.sizeMm.width()) < 0.5 && qAbs(full.height() - page.sizeMm.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(full.width()).arg(full.height())));
        // Full-page mode puts the drawing origin at the paper's corner rather than inside the
        // printer's margins.
        QVERIFY(printer.fullPage());
    }

    void previewSwitch_data()
    {
        QTest::addColumn<QString>("oniz");
        QTest::addColumn<bool>("preview");
        QTest::newRow("E") << "E" << true;
        // The switch is read trimmed and case-insensitive: "e" with blanks counts as E; H and
        // empty do not.
        QTest::newRow("e with blanks") << " e " << true;
        QTest::newRow("H") << "H" << false;
        QTest::newRow("empty") << "" << false;
    }
    void previewSwitch()
    {
        QFETCH(QString, oniz);
        QFETCH(bool, preview);
        QCOMPARE(ReportOutput::previewRequested(oniz), preview);
    }

    void previewPagesPrintsAndSaves()
    {
        QTemporaryDir dir;
        ScriptedPrinterDialog dialog(dir.filePath(QStringLiteral("onizleme.pdf")));
        // Each print from the preview asks the dialog again and takes the next answer.
        dialog.answers << 0 << 2; // the first print is cancelled, the second prints two copies
        ScriptedMessages messages;
        // The PDF save takes the first queued name and the spreadsheet export the second; each
        // gets its extension added.
        messages.fileNames << dir.filePath(QStringLiteral("kopya")) << dir.filePath(QStringLiteral("tablo"));
        WidgetReportOutput output(messages, dialog);

        QString sheet;
        QString xlsxFile;
        int tableRows = 0;
        // The export hook records what it is handed. It returns an empty string, and the test then
        // expects no message shown.
        output.setXlsxExport([&](const QStandardItemModel& table, const QString& sheetName, const QString& fileName) {
            sheet = sheetName;
            xlsxFile = fileName;
            tableRows = table.rowCount();
            return QString();
        });
        const PageModel model = renderSlips(90);
        output.setPreviewHandler([&](ReportPreview& preview) {
            QCOMPARE(preview.pageLabel()->text(), QStringLiteral("Sayfa 1 / 3"));
            // Page 9 is past the end, so the preview stops on the last page: zero-based index 2,
            // shown as "Sayfa 3 / 3".
            preview.setPage(9);
            QCOMPARE(preview.currentPage(), 2);
            QCOMPARE(preview.pageLabel()->text(), QStringLiteral("Sayfa 3 / 3"));
            preview.setZoom(2.0);
            QCOMPARE(preview.zoom(), 2.0);

            QVERIFY(preview.printAction()->isEnabled());
            preview.printAction()->trigger();
            // The first answer, 0, cancels, so nothing has been written yet; the second answer
            // prints all 3 pages.
            QVERIFY(!QFile::exists(dialog.outputFile));
            preview.printAction()->trigger();
            QCOMPARE(pdfPages(dialog.outputFile), 3);

            QVERIFY(preview.pdfAction()->isEnabled());
            preview.pdfAction()->trigger();
            QCOMPARE(pdfPages(dir.filePath(QStringLiteral("kopya.pdf"))), 3);

            QVERIFY(preview.xlsxAction()->isEnabled());
            preview.xlsxAction()->trigger();
        });
        QCOMPARE(output.show(model, true), ReportOutput::Result::Previewed);
        // The preview's two print triggers are the two dialog calls; the copies left on the output
        // come from the last answer.
        QCOMPARE(dialog.asked, 2);
        QCOMPARE(output.copies(), 2);
        QCOMPARE(sheet, QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ"));
        QCOMPARE(xlsxFile, dir.filePath(QStringLiteral("tablo.xlsx")));
        // The exported table has one row per slip, 90 across the three pages, in a sheet named
        // after the report title.
        QCOMPARE(tableRows, 90);
        QVERIFY(messages.shown.isEmpty());
    }

    // F7 asked for the printer, then the preview's "Yazdır" asked again, starting on the system's
    // default printer, and the job went to another queue with one copy. The printer and copies
    // chosen at F7 go on to the print.
    void previewPrintsToThePrinterChosenBefore()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("secilen.pdf"));
        const QString standard = dir.filePath(QStringLiteral("varsayilan.pdf"));
        ScriptedPrinterDialog dialog(chosen);
        dialog.answers << 3;
        ScriptedMessages messages;
        WidgetReportOutput output(messages, dialog);
        QVERIFY(output.choosePrinter());
        // Another dialog would now start on the default queue.
        dialog.outputFile = standard;
        output.setPreviewHandler([&](ReportPreview& preview) {
            QVERIFY(preview.printAction()->isEnabled());
            preview.printAction()->trigger();
        });
        QCOMPARE(output.show(renderSlips(12), true), ReportOutput::Result::Previewed);
        // The print from the preview did not ask again: the printer and three copies chosen before
        // are reused. The single page of the 12 slips went to the file chosen first, not to the
        // default one.
        QCOMPARE(dialog.asked, 1);
        QCOMPARE(output.copies(), 3);
        QCOMPARE(pdfPages(chosen), 1);
        QVERIFY(!QFile::exists(standard));
        QVERIFY(messages.shown.isEmpty());
    }

    void previewSavesARealWorkbook()
    {
        QTemporaryDir dir;
        ScriptedPrinterDialog dialog(dir.filePath(QStringLiteral("yok.pdf")));
        ScriptedMessages messages;
        messages.fileNames << dir.filePath(QStringLiteral("liste"));
        WidgetReportOutput output(messages, dialog);
        output.setPreviewHandler([](ReportPreview& preview) {
            QVERIFY(preview.xlsxAction()->isEnabled());
            preview.xlsxAction()->trigger();
        });
        // No writer is set, so the spreadsheet action must use the output's own writer; the reader
        // then opens the file it wrote.
        QCOMPARE(output.show(renderSlips(12), true), ReportOutput::Result::Previewed);
        XlsxReader book;
        QVERIFY2(book.load(dir.filePath(QStringLiteral("liste.xlsx"))), qPrintable(book.error()));
        QCOMPARE(book.sheetName(), QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ"));
        // The workbook's last row is 6 + 12: six rows come before the 12 slip rows.
        QCOMPARE(book.lastRow(), 6 + 12);
        QVERIFY(messages.shown.isEmpty());
    }

    void spreadsheetActionNeedsAWriter()
    {
        ScriptedMessages messages;
        const PageModel model = renderSlips(3);
        // A preview built directly from a model and messages has no spreadsheet writer and no
        // printer. Both actions stay disabled, and saveXlsx fails without prompting for a file
        // name.
        ReportPreview preview(model, messages);
        QVERIFY(!preview.xlsxAction()->isEnabled());
        QVERIFY(!preview.printAction()->isEnabled());
        QVERIFY(!preview.saveXlsx());
        QVERIFY(messages.prompts.isEmpty());
    }

    void tableOfARenderedReport()
    {
        const PageModel model = renderSlips(60);
        const std::unique_ptr<QStandardItemModel> table = ReportTable::fromPageModel(model);
        QCOMPARE(table->rowCount(), 60);
        QStringList headers;
        for (int c = 0; c < table->columnCount(); ++c)
            headers << table->headerData(c, Qt::Horizontal).toString();
        // The group label over KODU and ADI is joined only to the ADI header, giving "T A Ş I N I
        // R I N ADI".
        QCOMPARE(headers, (QStringList{QStringLiteral("FİŞ NO"), QStringLiteral("KODU"),
                                       QStringLiteral("T A Ş I N I R I N ADI"), QStringLiteral("FİŞ TUTARI")}));
        // The cell holds the whole description of row 1, though it was printed wrapped over
        // several lines.
        QCOMPARE(table->item(0, 2)->text(),
                 QStringLiteral("Büro malzemesi %1 çeşitli kağıt, kalem, zımba ve dosya gereçleri; depodan birime "
                                "teslim edilmek üzere")
                     .arg(kTurkish));
        QCOMPARE(table->item(59, 0)->text(), QStringLiteral("60")); // rows of every page, in order
        QCOMPARE(table->item(59, 3)->text(), QStringLiteral("1.234,56"));
        // The cell shows the formatted amount while its UserRole keeps the raw number for the
        // spreadsheet.
        QCOMPARE(table->item(59, 3)->data(Qt::UserRole).toDouble(), 1234.56);
    }
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
