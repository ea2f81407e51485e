// The custody windows as the user meets them: the stock picker and the sub-unit command of the
// document window, the vehicle chooser, F5 and its refusals, the list's commands and the release
// list's "Kayıt Sil".
#include "custody/custodydocumentwindow.h"
#include "custody/custodylistwindow.h"
#include "custody/custodyrelease.h"
#include "custody/custodyreleasewindow.h"
#include "custody/earliercustodydialog.h"
#include "custodyfixture.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/linegridmodel.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class TestCustodyWindows : public QObject {
    Q_OBJECT

private slots:
    // The environment is set up once for the whole class, while the fixture is opened anew for
    // each test.
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { f.close(); }

    void durableDocumentPicksAddsASubUnitAndSavesWithF5();
    void quantityCellRefusesWhatIsNotAboveZero_data();
    void quantityCellRefusesWhatIsNotAboveZero();
    void vehicleDocumentOffersTheEarlierCustodiesAndNeedsACode();
    void listCommands();
    void releaseListRowsAreRemovedWithTheirPopup();
    void earlierCustodyChooserReturnsTheDoubleClickedRelease();

private:
    StockPick pick(const QString& code, int sicil, double qty) const
    {
        StockPick p;
        p.code = code;
        p.registry = sicil;
        p.quantity = Currency::fromDouble(qty);
        return p;
    }
    CustodyFixture f;
    ScriptedPrinterDialog printer;
};

void TestCustodyWindows::init()
{
    f.open();
    if (QTest::currentTestFailed())
        return;
    // Each test starts with 4 carpets under 12, 1 rug under 13 and 1 car under 31. These are
    // committed so the window's session reads them as saved stock.
    f.move(QStringLiteral("G"), kCarpet, 12, 4);
    f.move(QStringLiteral("G"), kRug, 13, 1);
    f.move(QStringLiteral("G"), kCar, 31, 1);
    QVERIFY(!f.ws->dm.commit());
}

void TestCustodyWindows::durableDocumentPicksAddsASubUnitAndSavesWithF5()
{
    CustodyDocumentWindow window(f.session(), QStringLiteral("D"), printer);
    // The object name follows the document type: "D" gives TFRMDEMBIL, and "T" gives TFRMTASBIL
    // below.
    QCOMPARE(window.objectName(), QStringLiteral("TFRMDEMBIL"));
    QList<QString> asked;
    // The injected picker records the unit it is asked for and always offers all 4 carpets of
    // registry 12.
    window.setStockPicker([&](const QString& bkod) -> std::optional<StockPick> {
        asked << bkod;
        return pick(kCarpet, 12, 4);
    });
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(!window.subUnitAction()->isEnabled()); // no sub-unit dialog wired
    // Setting an adder enables the command. Triggering it inserts sub-unit 7 "YENİ" for the
    // header's unit, and the combo then selects it.
    window.setSubUnitAdder([&](const QString& bkod) {
        return f.fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (7, 'YENİ', ?)"), {bkod});
    });
    QVERIFY(window.subUnitAction()->isEnabled());
    window.subUnitAction()->trigger();
    QCOMPARE(static_cast<QComboBox*>(window.field(QStringLiteral("Nereye Verildiği")))->currentText(),
             QStringLiteral("YENİ"));

    // F3 asks the picker with the header unit "01". The new line shows registry 12 in column 1 and
    // quantity 4 in column 3.
    QTest::keyClick(&window, Qt::Key_F3);
    QCOMPARE(asked, QStringList{QStringLiteral("01")});
    QCOMPARE(window.lineModel()->index(0, 1).data().toString(), QStringLiteral("12"));
    QCOMPARE(window.lineModel()->index(0, 3).data().toString(), QStringLiteral("4"));
    // Raised above what is left: refused, the window stays.
    window.lineModel()->setData(window.lineModel()->index(0, 3), QStringLiteral("5"));
    static_cast<QLineEdit*>(window.field(QStringLiteral("Teslim Alan Adı Soyadı")))->setText(QStringLiteral("ALİ"));
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(window.isVisible());
    QVERIFY(f.ws->messages.last().startsWith(QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.")));
    window.lineModel()->setData(window.lineModel()->index(0, 3), QStringLiteral("4"));
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(!window.isVisible());
    QVERIFY(window.result() > 0);
    QCOMPARE(f.value(QStringLiteral("SELECT VADSOY || '/' || BDKOD FROM ZIMMET WHERE KAYNO = ?"), {window.result()})
                 .toString(),
             QStringLiteral("ALİ/7"));
}

void TestCustodyWindows::quantityCellRefusesWhatIsNotAboveZero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown"); // the cell afterwards
    // Negative, zero and non-numeric input are refused with a message, and the cell keeps the
    // picked 4. A valid 2 shows no message and replaces it.
    QTest::newRow("minus five") << "-5"
                                << "DİKKAT! Miktar sıfırdan büyük olmalıdır."
                                << "4";
    QTest::newRow("zero") << "0"
                          << "DİKKAT! Miktar sıfırdan büyük olmalıdır."
                          << "4";
    QTest::newRow("letters") << "beş"
                             << "DİKKAT! Bu alana yalnız sayı girilebilir."
                             << "4";
    QTest::newRow("two") << "2"
                         << ""
                         << "2";
}

void TestCustodyWindows::quantityCellRefusesWhatIsNotAboveZero()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    CustodyDocumentWindow window(f.session(), QStringLiteral("D"), printer);
    window.setStockPicker([&](const QString&) -> std::optional<StockPick> { return pick(kCarpet, 12, 4); });
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F3);
    window.lineModel()->setData(window.lineModel()->index(0, 3), typed);
    QCOMPARE(f.ws->messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(window.lineModel()->index(0, 3).data().toString(), shown);
    // F5 saves whatever the cell ends up showing, so the stored MIKTAR is 4 for refused input and
    // 2 otherwise.
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(!window.isVisible());
    QCOMPARE(f.value(QStringLiteral("SELECT MIKTAR FROM ZIMHAR")).toDouble(), shown.toDouble());
}

void TestCustodyWindows::vehicleDocumentOffersTheEarlierCustodiesAndNeedsACode()
{
    // Two earlier "T" assignments of car 31, each released in full, leave the car free again and
    // give the chooser two earlier rows.
    for (const QString& plate : {QStringLiteral("06 A 1"), QStringLiteral("06 B 2")}) {
        CustodyLine l = f.line(kCar, 31, 1);
        l.plaka = plate;
        const CustodyDocument d = f.assign({l}, QStringLiteral("T"));
        CustodyHeader h = d.header;
        h.zdadsoy = QStringLiteral("DÜŞEN");
        QVERIFY(CustodyRelease(f.session()).releaseVehicle(h, d.lines.at(0), true).done);
    }
    CustodyDocumentWindow window(f.session(), QStringLiteral("T"), printer);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMTASBIL"));
    window.setStockPicker([&](const QString&) -> std::optional<StockPick> { return pick(kCar, 31, 1); });
    int offered = -1;
    // The chooser records how many earlier rows it was offered. For the car it returns the kayno
    // of the first one.
    window.chooser = [&](const QString& code, const QString&, const QList<CustodyDocumentLogic::Earlier>& rows) {
        offered = int(rows.size());
        return code == kCar ? rows.at(0).kayno : 0;
    };
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    // F5 with no code is refused, and focus moves to the code field.
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(f.ws->messages.last(), QStringLiteral("DİKKAT! Taşıt Kodunu Belirtmelisiniz.."));
    QVERIFY(window.isVisible());
    QCOMPARE(QApplication::focusWidget(), window.field(QStringLiteral("Taşınır Kodu")));

    // F3 offers the 2 earlier custodies, and the first one's plate, 06 A 1, is copied in. It is
    // then edited to 06 C 3 before saving.
    QTest::keyClick(&window, Qt::Key_F3);
    QCOMPARE(offered, 2);
    QCOMPARE(static_cast<QLineEdit*>(window.field(QStringLiteral("Plaka No")))->text(), QStringLiteral("06 A 1"));
    static_cast<QLineEdit*>(window.field(QStringLiteral("Plaka No")))->setText(QStringLiteral("06 C 3"));
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(!window.isVisible());
    QCOMPARE(f.value(QStringLiteral("SELECT PLAKA FROM ZIMHAR WHERE SICIL = 31")).toString(), QStringLiteral("06 C 3"));
    // Two earlier assignments and this one.
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM IZLEM WHERE BOLUM = 'ZİMMET(T)' AND TUR = 'Y'")).toInt(), 3);
}

void TestCustodyWindows::listCommands()
{
    const CustodyDocument a = f.assign({f.line(kCarpet, 12, 1)});
    const CustodyDocument b = f.assign({f.line(kRug, 13, 1)});
    CustodyListWindow list(f.session());
    QList<std::pair<QString, int>> opened;
    // The openers record the type, with the mode for documents, plus the kayno. The release opener
    // returns false.
    list.setDocumentOpener([&](const QString& tur, int mode, int kayno) {
        opened << std::pair{tur + QString::number(mode), kayno};
        return kayno;
    });
    list.setReleaseOpener([&](const QString& tur, int kayno) {
        opened << std::pair{tur + QStringLiteral("release"), kayno};
        return false;
    });
    list.show();
    list.open();
    QApplication::setActiveWindow(&list);
    QCOMPARE(list.model()->rowCount(), 2);
    QCOMPARE(list.title(), QStringLiteral("TAŞINIR MAL ZİMMET LİSTESİ"));

    // Row 1 holds b. F4 opens it in mode 1, and the release button opens its release.
    list.grid()->setCurrentIndex(list.model()->index(1, 0));
    QTest::keyClick(&list, Qt::Key_F4);
    list.releaseButton()->click();
    QCOMPARE(opened, (QList<std::pair<QString, int>>{{QStringLiteral("D1"), b.header.kayno},
                                                     {QStringLiteral("Drelease"), b.header.kayno}}));

    // F10: No keeps it, Yes deletes it.
    QTest::keyClick(&list, Qt::Key_F10);
    QCOMPARE(list.model()->rowCount(), 2);
    f.ws->messages.answers = {Messages::Answer::Yes};
    QTest::keyClick(&list, Qt::Key_F10);
    QCOMPARE(f.ws->messages.asked.last(), QStringLiteral("DİKKAT! Bu Zimmet işlemleri Silinecektir.Onaylıyormusunuz"));
    QCOMPARE(list.model()->rowCount(), 1);
    QCOMPARE(list.model()->row(0)->kayno, a.header.kayno);

    // Releases: retitled, no release button.
    static_cast<QComboBox*>(list.filterField(QStringLiteral("İşlem")))->setCurrentIndex(1);
    QCOMPARE(list.title(), QStringLiteral("TAŞINIR MAL ZİMMET DÜŞÜM LİSTESİ"));
    QVERIFY(list.releaseButton()->isHidden());
    QCOMPARE(list.model()->rowCount(), 0);
    QTest::keyClick(&list, Qt::Key_Escape);
    QVERIFY(!list.isVisible());
}

void TestCustodyWindows::releaseListRowsAreRemovedWithTheirPopup()
{
    const CustodyDocument d = f.assign({f.line(kCarpet, 12, 2), f.line(kRug, 13, 1)});
    CustodyReleaseWindow window(f.session(), false, printer);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMDEMDUS"));
    window.prepare(d.header.kayno);
    window.show();
    QApplication::setActiveWindow(&window);
    QCOMPARE(window.rowModel()->rowCount(), 2);
    window.grid()->setCurrentIndex(window.rowModel()->index(1, 0));
    // The grid's first action is "Kayıt Sil". Removing row 1 (the rug) leaves only the carpet
    // line, and column 4 takes its condition.
    window.grid()->actions().first()->trigger(); // "Kayıt Sil"
    QCOMPARE(window.grid()->actions().first()->text(), QStringLiteral("Kayıt Sil"));
    QCOMPARE(window.rowModel()->rowCount(), 1);
    window.rowModel()->setData(window.rowModel()->index(0, 4), QStringLiteral("Lekeli"));

    // F5 without an officer shows the message and moves focus to the officer field.
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(f.ws->messages.last(), QStringLiteral("Yetkili Adını Girmelisiniz.."));
    QCOMPARE(QApplication::focusWidget(), window.field(QStringLiteral("Düşüm Yapan Yetkili")));
    static_cast<QLineEdit*>(window.field(QStringLiteral("Düşüm Yapan Yetkili")))->setText(QStringLiteral("DÜŞEN"));
    f.ws->messages.answers = {Messages::Answer::Yes};
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(window.saved());
    QVERIFY(!window.isVisible());
    // Only the carpets are released, so all 4 are free again, while the rug stays in custody at 0.
    QCOMPARE(f.available(kCarpet, 12), Currency::fromInt(4));
    QCOMPARE(f.available(kRug, 13), Currency());
    QCOMPARE(f.value(QStringLiteral("SELECT ZACIK FROM ZIMHAR WHERE ESICIL = 12")).toString(),
             QStringLiteral("Lekeli"));
}

void TestCustodyWindows::earlierCustodyChooserReturnsTheDoubleClickedRelease()
{
    EarlierCustodyDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("TFRMZIMSEC"));
    CustodyDocumentLogic::Earlier a;
    a.kayno = 41;
    a.plaka = QStringLiteral("06 A 1");
    CustodyDocumentLogic::Earlier b = a;
    b.kayno = 42;
    dialog.fill(kCar, QStringLiteral("Makam Araçları"), {a, b});
    dialog.show();
    QCOMPARE(dialog.grid()->model()->rowCount(), 2);
    // Clicking and then double-clicking a cell of row 1 returns that row's kayno (42) and closes
    // the dialog.
    const QRect cell = dialog.grid()->visualRect(dialog.grid()->model()->index(1, 6));
    QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(dialog.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(dialog.chosen(), 42);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestCustodyWindows)
#include "tst_custodywindows.moc"
