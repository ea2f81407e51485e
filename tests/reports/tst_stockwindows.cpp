// The stock picker and stock status list (modes, selection rules, return values, printout) and the
// stock list (unit binding, opening and the report-shown flag, printouts, export).
#include "platform/report/pagefit.h"
#include "platform/report/printerdialog.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "reports/stockdetailprintout.h"
#include "reports/stocklistlogic.h"
#include "reports/stocklistprintout.h"
#include "reports/stocklistwindow.h"
#include "reports/stocklotmodel.h"
#include "reports/stockpickerdialog.h"
#include "reports/stockrowmodel.h"
#include "reports/stockstatuslogic.h"
#include "reports/stockstatusprintout.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using Line = StockFixture::Line;

namespace {
const QString kPen = QStringLiteral("150.01.01.01");
const QString kPens = QStringLiteral("150.01.01"); // has sub-codes
const QString kCarpet = QStringLiteral("255.01.01.01.01");
} // namespace

// Each test gets a fresh database, workstation and fixture from init and drops them in cleanup, so
// no test sees the stock another test added.
class TestStockWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void modesCaptionsAndKinds_data();
    void modesCaptionsAndKinds();
    void selectionRules_data();
    void selectionRules();
    void pickerReturnsALotToItsCaller();
    void menuListDoubleClickOpensMovements();
    void unitBoundUserSeesOnlyTheOwnUnitInBothWindows();
    void stockStatusPrintout();
    void reportShownFlagStopsReloadAfterPreview();
    void stockListPrintoutsAndExport();
    void findThroughThePicker();
    void everyPrintoutFitsItsBoxes();
    void doubleSumsOfQuantitiesPrintedAKurusShort_data();
    void doubleSumsOfQuantitiesPrintedAKurusShort();

private:
    // The fixture writes through m_ws->db() and the workstation is connected to *m_db, so these
    // three are built in this order and released in reverse.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<StockFixture> m_fx;
    // A scripted printer dialog whose asked counter records how often a window consulted it. init
    // clears its answers and the counter, so each test starts from zero.
    ScriptedPrinterDialog m_printer;
};

// Builds the shared stock picture. B01 gets 10 and then 5 of kPen plus 2 of kPens. B02 gets 7 of
// kPen, all of which goes out again, and one carpet.
void TestStockWindows::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    m_fx = std::make_unique<StockFixture>(m_ws->db());
    QVERIFY(m_fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(m_fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
    QVERIFY(m_fx->warehouse(QStringLiteral("01"), QStringLiteral("MERKEZ AMBARI"), QStringLiteral("B01")));
    // The two B01 pen entries share price and VAT. The picker test expects them back as a single
    // lot of 15 carrying the later entry's discount of 1.25.
    Line pen{kPen, 10, 2.5};
    pen.vat = 8;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), pen);
    Line later{kPen, 5, 2.5};
    later.vat = 8; // same lot
    later.discount = 1.25;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), later);
    m_fx->move(QStringLiteral("G"), QStringLiteral("B02"), Line{kPen, 7, 3});
    // selectionRules relies on this B02 pen lot still being listed with zero stock, so that
    // choosing it can be refused.
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B02"), Line{kPen, 7, 3}); // nothing left of it
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPens, 2, 1});
    Line carpet{kCarpet, 1, 450};
    // The carpet gets registry 5, while the pens keep registry 0, which the picker test checks.
    carpet.registry = 5;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B02"), carpet);
    // The fixture collects failures in error rather than aborting, so one check after all the
    // moves catches any insert that failed.
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));
    m_printer.answers.clear();
    m_printer.asked = 0;
}

void TestStockWindows::cleanup()
{
    m_fx.reset();
    m_ws.reset();
    m_db.reset();
}

// Each mode of the stock status list, with its caption, its stock kind and whether the kind is
// locked. Only mode 0, the menu, leaves the kind free to change.
void TestStockWindows::modesCaptionsAndKinds_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("locked");
    const QString base = QStringLiteral("AMBARDA BULUNAN TAŞINIR LİSTESİ");
    QTest::newRow("0 menu") << 0 << "TAŞINIR LİSTESİ" << int(StockKind::Consumables) << false;
    QTest::newRow("1 exit slip") << 1 << base + " (TÜKETİM)" << int(StockKind::Consumables) << true;
    QTest::newRow("2 durable custody") << 2 << base + " (DEMİRBAŞ)" << int(StockKind::Fixtures) << true;
    QTest::newRow("3 vehicle custody") << 3 << base + " (TAŞIT İŞ MAKİNASI)" << int(StockKind::Vehicles) << true;
    QTest::newRow("4 write-off, transfer")
        << 4 << base + " (DEMİRBAŞ / TAŞIT İŞ MAKİNASI)" << int(StockKind::Durables) << true;
    // The test opens mode 3 before every mode, so this row checks that mode 5 leaves the caption
    // and kind of that earlier opening in place.
    QTest::newRow("5 search keeps caption and kind")
        << 5 << base + " (TAŞIT İŞ MAKİNASI)" << int(StockKind::Vehicles) << true;
}

// open and refresh report success as a false value, hence the negated checks. setKind only takes
// effect when the kind is unlocked. For example, mode 0 moves from Consumables to Durables, while
// mode 2 stays on Fixtures.
void TestStockWindows::modesCaptionsAndKinds()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(int, kind);
    QFETCH(bool, locked);
    StockStatusLogic logic(m_ws->session);
    // Opening mode 3 first means the unlocked and later modes cannot pass on leftover defaults;
    // each row's values must come from its own opening.
    QVERIFY(!logic.open(3)); // an earlier opening
    QVERIFY(!logic.open(mode));
    QCOMPARE(logic.caption(), caption);
    QCOMPARE(int(logic.query.kind), kind);
    QCOMPARE(logic.kindLocked(), locked);
    logic.setKind(StockKind::Durables);
    QCOMPARE(int(logic.query.kind), locked ? kind : int(StockKind::Durables));
}

// With the fixture, the B01 pen lot holds 15 (10 + 5) and is chosen. The B02 pen lot holds 7 − 7 =
// 0 and is refused. The parent code kPens is refused because it has sub-codes. Only refusals carry
// a message.
void TestStockWindows::selectionRules_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("lot with stock") << "B01" << kPen << int(StockStatusLogic::Selection::Chosen) << "";
    QTest::newRow("lot with nothing left")
        << "B02" << kPen << int(StockStatusLogic::Selection::NoStock) << "DİKKAT! Stok Miktarı Yetersiz.";
    QTest::newRow("code with sub-codes") << "B01" << kPens << int(StockStatusLogic::Selection::NotDetail)
                                         << "DİKKAT! Detay Hesap için İşlem Yapmalısınız..";
}

// Opens in mode 1, the exit slip, and finds the lot by unit and code. result() is compared only
// for a chosen lot, since refused selections set no result.
void TestStockWindows::selectionRules()
{
    QFETCH(QString, unit);
    QFETCH(QString, code);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    StockStatusLogic logic(m_ws->session);
    QVERIFY(!logic.open(1));
    QVERIFY(!logic.refresh());
    // Stays at -1 if no lot matches the pair, which fails the check below. If several matched, the
    // last one would be kept.
    int row = -1;
    for (int i = 0; i < logic.lots().size(); ++i)
        if (logic.lots()[i].unit == unit && logic.lots()[i].code == code)
            row = i;
    QVERIFY(row >= 0);
    QCOMPARE(int(logic.select(row)), outcome);
    QCOMPARE(logic.selectionMessage(StockStatusLogic::Selection(outcome)), message);
    if (outcome == int(StockStatusLogic::Selection::Chosen))
        QCOMPARE(logic.result().code, code);
}

// pick runs the dialog modally. The checks are therefore queued with a zero timer, so they run
// inside its event loop once it is shown. Columns 1 and 10 hold the code and the stock quantity.
// If chooseRow did not close the dialog, closeWith(0) ends the loop so the test cannot hang, and
// pick then returns false.
void TestStockWindows::pickerReturnsALotToItsCaller()
{
    StockPickerDialog picker(m_ws->session);
    QString caption;
    QStringList rows;
    QTimer::singleShot(0, &picker, [&] {
        caption = picker.windowTitle();
        for (int r = 0; r < picker.model()->rowCount(); ++r)
            rows << picker.model()->index(r, 1).data().toString() + QLatin1Char('|') +
                        picker.model()->index(r, 10).data().toString();
        picker.chooseRow(1);
        if (picker.isVisible())
            picker.closeWith(0);
    });
    // Mode 1 with the caller's unit B01, so the B02 pen lot and the carpet are left out.
    QVERIFY(picker.pick(1, QStringLiteral("B01")));
    QCOMPARE(caption, QStringLiteral("AMBARDA BULUNAN TAŞINIR LİSTESİ (TÜKETİM)"));
    // Only the exit slip's unit: the B01 pens and their parent code.
    QCOMPARE(rows, (QStringList{kPens + "|2", kPen + "|15"}));
    QCOMPARE(picker.mode(), 1);
    const StockPick& lot = picker.result();
    QCOMPARE(lot.code, kPen);
    QCOMPARE(lot.measure, QStringLiteral("ADET"));
    // Amounts come back as decimal values that print with four places. 15 is the sum of the two
    // B01 entries.
    QCOMPARE(lot.quantity.toString(), QStringLiteral("15.0000"));
    QCOMPARE(lot.price.toString(), QStringLiteral("2.5000"));
    QCOMPARE(lot.discount.toString(), QStringLiteral("1.2500"));
    QCOMPARE(lot.vatRate.toString(), QStringLiteral("8.0000"));
    QCOMPARE(lot.registry, 0);

    // "ESC-Çıkış" hands back nothing.
    QTimer::singleShot(0, &picker, [&] { QTest::keyClick(&picker, Qt::Key_Escape); });
    QVERIFY(!picker.pick(1, QStringLiteral("B01")));
    QCOMPARE(picker.mode(), 0);
}

// In mode 0 the window is not run modally. Choosing a row hands the lot to the movement opener
// with a "code : name" heading instead of returning it, and no warning is shown.
void TestStockWindows::menuListDoubleClickOpensMovements()
{
    StockPickerDialog window(m_ws->session);
    QString heading;
    window.setMovementOpener([&](const StockLot&, const QString& h) { heading = h; });
    window.prepare(0);
    window.open();
    window.chooseRow(1);
    QCOMPARE(heading, kPen + QStringLiteral(" : Roller Kalemler"));
    QVERIFY(m_ws->messages.shown.isEmpty());
}

// Once the user is bound to B02, the unit combo is disabled and shows B02's name, even though
// prepare was given B01. In mode 4, the Durables kind, B02 holds only the carpet, because its pen
// lot is a consumable, so exactly one row is listed.
void TestStockWindows::unitBoundUserSeesOnlyTheOwnUnitInBothWindows()
{
    m_ws->bindUserTo(QStringLiteral("B02"));
    StockPickerDialog status(m_ws->session);
    status.prepare(4, QStringLiteral("B01")); // a caller's unit does not override the binding
    status.open();
    auto* unit = status.findChild<QComboBox*>(QStringLiteral("unit"));
    QVERIFY(unit);
    QVERIFY(!unit->isEnabled());
    QCOMPARE(unit->currentText(), QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(status.model()->rowCount(), 1);
    QCOMPARE(status.model()->index(0, 0).data().toString(), QStringLiteral("B02"));

    // The list window takes the status dialog as its picker and inherits the same binding. Every
    // row's unit column must be B02.
    StockListWindow list(m_ws->session, &status);
    list.open();
    QVERIFY(!list.unitSelector()->isEnabled());
    QCOMPARE(list.unitSelector()->currentText(), QStringLiteral("DESTEK HİZMETLERİ"));
    QVERIFY(list.model()->rowCount() > 0);
    for (int r = 0; r < list.model()->rowCount(); ++r)
        QCOMPARE(list.model()->index(r, 0).data().toString(), QStringLiteral("B02"));
}

// Printing goes straight to the preview handler and marks the session's reportShown flag; the
// scripted printer dialog is never asked.
void TestStockWindows::stockStatusPrintout()
{
    StockPickerDialog window(m_ws->session);
    window.setPrinterDialog(&m_printer);
    bool previewed = false;
    window.setPreviewHandler([&previewed](ReportPreview&) { previewed = true; });
    window.prepare(0);
    window.open();
    window.print();
    QVERIFY(previewed);
    QVERIFY(m_ws->session.reportShown);
    QCOMPARE(m_printer.asked, 0); // report windows follow the preview switch without a dialog

    // The page model itself, as the window renders it.
    const PageModel model = ReportRenderer(StockStatusPrintout::definition(QDate(2026, 5, 4)))
                                .render(StockStatusPrintout::rows(window.logic().lots()));
    QStringList texts = model.texts(0);
    texts.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    for (const QString& t : {QStringLiteral("TAŞINIR STOK DURUM LİSTESİ"), QStringLiteral("04.05.2026"),
                             QStringLiteral("STOK MİKTARI"), QStringLiteral("Roller Kalemler"),
                             QStringLiteral("Toplam"), QStringLiteral("24,00"), QStringLiteral("17,00")})
        QVERIFY2(texts.contains(t), qPrintable(t + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));
}

// While the session's reportShown flag is set, reopening the list keeps its loaded rows. Only
// clearing the flag, as the menu does, lets open reload them.
void TestStockWindows::reportShownFlagStopsReloadAfterPreview()
{
    StockListWindow list(m_ws->session, nullptr);
    list.setPrinterDialog(&m_printer);
    // An immediately invoked lambda, so the first row count can be held as a constant.
    const int before = [&] {
        m_ws->session.reportShown = false; // what the main menu does before opening
        list.open();
        return list.model()->rowCount();
    }();
    QVERIFY(before > 0);

    // A new code arrives while the preview is open: returning does not reload.
    list.setPreviewHandler([this](ReportPreview&) {
        m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{QStringLiteral("150.01.01.02"), 3});
    });
    list.printList();
    QCOMPARE(list.model()->rowCount(), before);
    list.open(); // activated again while the flag is set
    QCOMPARE(list.model()->rowCount(), before);

    m_ws->session.reportShown = false; // a new opening from the menu
    list.open();
    // The single code added in the preview shows up only after this fresh opening.
    QCOMPARE(list.model()->rowCount(), before + 1);
}

void TestStockWindows::stockListPrintoutsAndExport()
{
    // A second carpet, registry 6, is entered into B02 and put into custody there. The detail
    // printout then has a custody line to show under the carpets.
    Line second{kCarpet, 1, 450};
    second.registry = 6;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B02"), second);
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B02")), kCarpet, 6);
    StockListWindow list(m_ws->session, nullptr);
    list.setPrinterDialog(&m_printer);
    list.setPreviewHandler([](ReportPreview&) {});
    list.open();

    // Summary printout.
    const ReportSelectors& s = list.logic().selectors();
    const PageModel summary =
        ReportRenderer(StockListPrintout::definition(s.unitText(), s.warehouseText(), QDate(2026, 5, 4)))
            .render(list.logic().printRows());
    QStringList texts = summary.texts(0);
    texts.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    for (const QString& t : {QStringLiteral("TAŞINIR STOK LİSTESİ"), QStringLiteral("TÜMÜ"),
                             QStringLiteral("GİREN MİKTAR"), QStringLiteral("Toplam"), QStringLiteral("18,00")})
        QVERIFY2(texts.contains(t), qPrintable(t + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));

    // Detail printout: the pens' exits under them, the carpets' custody under theirs.
    QVERIFY(!list.logic().readSubLists());
    const PageModel detail =
        ReportRenderer(StockDetailPrintout::definition(list.logic())).render(list.logic().printRows());
    texts = detail.texts(0);
    const int carpets = texts.indexOf(kCarpet);
    QVERIFY(carpets > 0);
    // The custodian's name must come after the carpet code, that is, inside the carpets' block.
    QVERIFY(texts.indexOf(QStringLiteral("Ayşe Yılmaz"), carpets) > carpets);
    QVERIFY(texts.contains(QStringLiteral("İşlem Çeşidi")));
    list.printDetail();
    QCOMPARE(m_printer.asked, 0);

    // Export: titles, borders, captions and rows.
    QTemporaryDir dir;
    QString written;
    list.setExportOpener([&](const QString& path) {
        written = dir.filePath(QStringLiteral("liste.xlsx"));
        return QFile::copy(path, written);
    });
    QCOMPARE(list.exportGrid().outcome, GridExport::Outcome::Opened);
    XlsxReader x;
    QVERIFY2(x.load(written), qPrintable(x.error()));
    // The title is padded with 27 leading spaces and ends in one space. The selector line is
    // checked only by its start, because it ends in the current date.
    QCOMPARE(x.cell(QStringLiteral("A2")).value,
             QString(27, QLatin1Char(' ')) + QStringLiteral("TAŞINIR STOK LİSTESİ "));
    QVERIFY(x.cell(QStringLiteral("A3"))
                .value.startsWith(QStringLiteral("Harcama Birimi : TÜMÜ      Ambar Adı:TÜMÜ    Tarih: ")));
    QCOMPARE(x.cell(QStringLiteral("G6")).value, QStringLiteral("Stok Miktarı"));
    // Row 7 is the first data row and holds kPens, the first code listed, drawn with a thin
    // border.
    QCOMPARE(x.cell(QStringLiteral("B7")).value, kPens);
    QCOMPARE(x.cell(QStringLiteral("B7")).border, QStringLiteral("thin"));
}

// search runs the picker modally in mode 5. Choosing the B01 pens in it moves the list's current
// row to that unit and code.
void TestStockWindows::findThroughThePicker()
{
    StockPickerDialog picker(m_ws->session);
    StockListWindow list(m_ws->session, &picker);
    list.open();
    int mode = -1;
    QTimer::singleShot(0, &picker, [&] {
        mode = picker.mode();
        picker.chooseRow(1); // the B01 pens
        if (picker.isVisible())
            picker.closeWith(0);
    });
    list.search();
    QCOMPARE(mode, 5);
    const int row = list.grid()->currentIndex().row();
    QCOMPARE(list.model()->index(row, 1).data().toString(), kPen);
    QCOMPARE(list.model()->index(row, 0).data().toString(), QStringLiteral("B01"));
}

// The widest values a year can hold: the longest names of the code plan, a unit and a warehouse of
// full length, quantities and amounts in the billions, a custodian of full length. Every text of
// every stock printout fits its box (nothing clipped at the edge, no wrapped line lost).
void TestStockWindows::everyPrintoutFitsItsBoxes()
{
    // Picks, under a plan prefix, a code longer than 9 characters whose description is the
    // longest. Ties are broken by code, so every run uses the same code.
    const auto longest = [this](const char* kind) {
        return Query::scalar(
                   m_ws->db(),
                   QStringLiteral("SELECT FIRST 1 HKOD FROM HPLAN WHERE HKOD LIKE ? AND CHAR_LENGTH(HKOD) > 9 "
                                  "ORDER BY CHAR_LENGTH(ACIK) DESC, HKOD"),
                   {QString::fromUtf8(kind)})
            .toString();
    };
    const QString consumable = longest("150.%");
    const QString durable = longest("255.%");
    QVERIFY(!consumable.isEmpty() && !durable.isEmpty());
    // The code's description is looked up so each printout can be checked for it in full.
    const QString consumableName =
        Query::scalar(m_ws->db(), QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {consumable}).toString();
    QVERIFY(m_fx->unit(QStringLiteral("B99"), QStringLiteral("İNSAN KAYNAKLARI VE EĞİTİM DAİRE BAŞKANLIĞI ŞUBESİ")));
    QVERIFY(m_fx->warehouse(QStringLiteral("99"), QStringLiteral("MERKEZ YERLEŞKESİ KIRTASİYE VE BÜRO MALZEME AMBARI"),
                            QStringLiteral("B99")));
    // 999999.99 entered and 888888.88 going out leave 111111.11 in stock. At a price of 99999.99,
    // the entered amount is close to 10^11.
    Line in{consumable, 999999.99, 99999.99};
    m_fx->move(QStringLiteral("G"), QStringLiteral("B99"), in, QDate(2026, 3, 10), QStringLiteral("99"));
    Line out{consumable, 888888.88, 99999.99};
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B99"), out, QDate(2026, 3, 11), QStringLiteral("99"));
    Line fixture{durable, 99999, 99999.99};
    fixture.registry = 999999;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B99"), fixture, QDate(2026, 3, 10), QStringLiteral("99"));
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B99")), durable, 999999, 99999, 0,
                      QStringLiteral("KARAMUSTAFAOĞLU MAKİNA SANAYİ VE TİCARET"), QStringLiteral("ÇMK-2026/X"),
                      QStringLiteral("46 ABC 999"));
    // Both custody texts are 25 characters long.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE ZIMMET SET VADSOY = ?, VGOR = ? WHERE BKOD = 'B99'"),
                       {QStringLiteral("ABDURRAHMAN ŞÜKRÜ KARAMUS"), QStringLiteral("TAŞINIR KAYIT KONTROL YET")}));
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    StockListWindow list(m_ws->session, nullptr);
    list.open();
    QVERIFY(!list.logic().readSubLists());
    const ReportSelectors& s = list.logic().selectors();
    StockStatusLogic status(m_ws->session);
    QVERIFY(!status.open(0));
    QVERIFY(!status.refresh());
    // Each printout is rendered from the same data as its window. PageFit::faults lists every text
    // that does not fit its box, and the failure message names the printout.
    const QList<std::pair<const char*, PageModel>> printouts{
        {"stock list", ReportRenderer(StockListPrintout::definition(s.unitText(), s.warehouseText(), QDate(2026, 5, 4)))
                           .render(list.logic().printRows())},
        {"stock detail",
         ReportRenderer(StockDetailPrintout::definition(list.logic())).render(list.logic().printRows())},
        {"stock status", ReportRenderer(StockStatusPrintout::definition(QDate(2026, 5, 4)))
                             .render(StockStatusPrintout::rows(status.lots()))},
    };
    for (const auto& [name, model] : printouts) {
        const QStringList faults = PageFit::faults(model);
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QString::fromUtf8(name) + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
        // Texts are gathered from every page, since the long description may fall on a later page.
        QStringList texts;
        for (int p = 0; p < model.pageCount(); ++p)
            texts << model.texts(p);
        texts.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
        QVERIFY2(texts.contains(consumableName), qPrintable(texts.join(QLatin1Char('|'))));
    }
}

// Quantities added up as doubles printed a kuruş short: ten entries of 10,0255 summed to
// 100,25499999999998, and even the stock rounded back to a double (100,255 is
// 100,25499999999999545) printed "100,25" under "#,0.00". Held as amounts, the lists show the
// exact stock and their printed totals take the half up.
void TestStockWindows::doubleSumsOfQuantitiesPrintedAKurusShort_data()
{
    // The grids show the sum exactly. The printouts round half up to two places: 10 × 10.0255 =
    // 100.255 gives 100,26, and 10 × 3.0555 = 30.555 gives 30,56.
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("shown");   // the grids' general number
    QTest::addColumn<QString>("printed"); // the printouts' "Toplam", "#,0.00"
    QTest::newRow("ten entries of 10,0255") << 10 << 10.0255 << "100,255"
                                            << "100,26";
    QTest::newRow("ten entries of 3,0555") << 10 << 3.0555 << "30,555"
                                           << "30,56";
}

void TestStockWindows::doubleSumsOfQuantitiesPrintedAKurusShort()
{
    QFETCH(int, lines);
    QFETCH(double, quantity);
    QFETCH(QString, shown);
    QFETCH(QString, printed);
    // The trap is real: the same quantities added as doubles print otherwise.
    double naive = 0;
    for (int i = 0; i < lines; ++i)
        naive += quantity;
    QVERIFY(TurkishFormat::money(naive) != printed);

    const QString code = QStringLiteral("150.01.01.02");
    for (int i = 0; i < lines; ++i)
        m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{code, quantity, 1});
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    // The list is narrowed by code prefix to the one fresh code, so its single row holds exactly
    // the ten entries.
    StockListLogic list(m_ws->session);
    list.query.codePrefix = code;
    QVERIFY(!list.refresh());
    QCOMPARE(list.rows().size(), 1);
    StockRowModel rowModel(list);
    // With only entries and no exits, the two quantity columns checked hold the same value.
    QCOMPARE(rowModel.index(0, 3).data().toString(), shown);
    QCOMPARE(rowModel.index(0, 6).data().toString(), shown);
    const PageModel listPage =
        ReportRenderer(StockListPrintout::definition({}, {}, QDate(2026, 5, 4))).render(list.printRows());
    // The summary band must hold exactly the caption and the rounded total, with nothing else.
    QCOMPARE(listPage.texts(0, ReportBand::Type::Summary), (QStringList{QStringLiteral("Toplam"), printed}));

    StockStatusLogic status(m_ws->session);
    QVERIFY(!status.open(0));
    status.query.codePrefix = code;
    QVERIFY(!status.refresh());
    QCOMPARE(status.lots().size(), 1);
    // The status grid carries the same value in columns 7 and 10, and its printout's detail band
    // shows it unrounded.
    StockLotModel lotModel(status);
    QCOMPARE(lotModel.index(0, 7).data().toString(), shown);
    QCOMPARE(lotModel.index(0, 10).data().toString(), shown);
    const PageModel statusPage = ReportRenderer(StockStatusPrintout::definition(QDate(2026, 5, 4)))
                                     .render(StockStatusPrintout::rows(status.lots()));
    QVERIFY(statusPage.texts(0, ReportBand::Type::Detail).contains(shown));
    // Entered and in stock; nothing in custody or gone out.
    QCOMPARE(statusPage.texts(0, ReportBand::Type::Summary).count(printed), 2);
}

QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"
