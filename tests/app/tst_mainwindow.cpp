// The main window: closing only through the menu command, single copy, the settings row and its
// repair, colours and date texts, the audit writer and the audit log viewer.
#include "app/aboutdialog.h"
#include "app/auditlogwindow.h"
#include "app/auditviewerlogic.h"
#include "app/logindialog.h"
#include "app/mailformwindow.h"
#include "app/mainwindow.h"
#include "app/menutable.h"
#include "app/passwordchangedialog.h"
#include "app/programstarter.h"
#include "app/singleinstance.h"
#include "app/systemsettingsdialog.h"
#include "app/taskwindows.h"
#include "app/urlopener.h"
#include "app/useradminwindow.h"
#include "app/versioninfowindow.h"
#include "custody/custodydocumentwindow.h"
#include "custody/custodylistwindow.h"
#include "custody/custodyreleasewindow.h"
#include "data/databasecreator.h"
#include "data/datasetgenerator.h"
#include "data/passwordhash.h"
#include "data/tanimreader.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "reference/codeplanwindow.h"
#include "reference/firmcarddialog.h"
#include "reference/firmlistwindow.h"
#include "reference/firmsearchdialog.h"
#include "reference/generaldefinitionswindow.h"
#include "reference/itemcodeadddialog.h"
#include "reference/itemcodecarddialog.h"
#include "reference/measurewindow.h"
#include "reference/unitcarddialog.h"
#include "reference/unitlistwindow.h"
#include "reference/vatratedialog.h"
#include "reference/warehouselistwindow.h"
#include "reports/accountstatementwindow.h"
#include "reports/consumablesledgerwindow.h"
#include "reports/durablesledgerwindow.h"
#include "reports/finalaccountsummarywindow.h"
#include "reports/itemmovementswindow.h"
#include "reports/stocklistwindow.h"
#include "reports/stockpickerdialog.h"
#include "slips/entryslipfinderdialog.h"
#include "slips/entryslipwindow.h"
#include "slips/exitslipwindow.h"
#include "slips/sliplistwindow.h"
#include "slips/transferslipwindow.h"
#include "slips/writeoffslipwindow.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "yearend/carryforwardcontrolwindow.h"
#include "yearend/carryforwardwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();

    void closesOnlyThroughProgramEnd();
    void secondCopyRefused();
    void menuEntriesAndHiddenKeys();
    void menuTableRowsAreInTheMenu();
    void refusedDefinitionsHideTheirMenu();
    void settingsRowAndScopeRepair();
    void olderClaimsTableGetsTheAttachmentColumn();
    void colourAndDateTexts_data();
    void colourAndDateTexts();
    void auditRows();
    void auditViewerQuery_data();
    void auditViewerQuery();
    void auditViewerWindowLists();
    void taskWindowsFitALaptopScreen_data();
    void taskWindowsFitALaptopScreen();
    void windowSizesAndColumnsPerUser_data();
    void windowSizesAndColumnsPerUser();
    void makerServicesOpenFromTheMainWindow();
    void newerDatabaseOffersTheUpdate();

private:
    // Puts the demo data (built once per run) in this test's database.
    void useDemoData();

    // `init()` rebuilds this as a fresh database before every test function, so changes made by
    // one test never reach the next.
    std::unique_ptr<TestDatabase> m_db;
    // This is filled on first use by `useDemoData()` and then kept for the rest of the run, so the
    // demo data is generated once. Each use copies it over `m_db`'s file.
    std::unique_ptr<TestDatabase> m_demo;
};

// This runs before each test function. It builds a new working-year database and empties the
// settings store, then stores the year under `YIL` and the database folder under `YOL`. The
// `MainWindow` built by a test reads these to find its database.
void TestMainWindow::init()
{
    m_db = std::make_unique<TestDatabase>(QStringLiteral("2026"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    store->clear();
    store->setValue(QStringLiteral("YIL"), QStringLiteral("2026"));
    store->setValue(QStringLiteral("YOL"), m_db->folder());
}

void TestMainWindow::closesOnlyThroughProgramEnd()
{
    ScriptedMessages messages;
    MainWindow window(messages);
    window.show();
    // `activatedOnce` is set by the window's first activation. The checks that follow depend on
    // what that activation sets up, so they wait for it.
    QTRY_VERIFY(window.logic().activatedOnce);
    QVERIFY(messages.shown.isEmpty());

    // A plain close request is ignored. Only the menu command below hides the window.
    window.close();
    QVERIFY(window.isVisible());
    window.action(QStringLiteral("&Program Sonu"))->trigger();
    QVERIFY(!window.isVisible());
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    // Ending through the menu writes `BFORM` as `"2"` and keeps the working year that `init()`
    // stored.
    QCOMPARE(store->value(QStringLiteral("BFORM")).toString(), QStringLiteral("2"));
    QCOMPARE(store->value(QStringLiteral("YIL")).toString(), QStringLiteral("2026"));
}

void TestMainWindow::secondCopyRefused()
{
    // Both objects use the same key. The first finds no other holder, and the second, built while
    // the first is alive, sees one running.
    SingleInstance first(QStringLiteral("ZENTARO-TEST"));
    QVERIFY(!first.alreadyRunning());
    SingleInstance second(QStringLiteral("ZENTARO-TEST"));
    QVERIFY(second.alreadyRunning());
    QCOMPARE(SingleInstance::message(),
             QStringLiteral("Dikkat! ZENTARO Proragramı zaten çalışıyor....\nBirden Fazla Çalıştıramazsınız."));
}

void TestMainWindow::menuEntriesAndHiddenKeys()
{
    ScriptedMessages messages;
    MainWindow window(messages);
    window.show();
    // Nobody is logged in, so the status bar and menus show the state they have without a user.
    QTRY_VERIFY(window.logic().activatedOnce);

    QStringList menus;
    for (QAction* a : window.menuBar()->actions())
        menus << a->text();
    // The top-level order is checked exactly. `"&Program Sonu"` is a command on the bar itself,
    // not a menu.
    QCOMPARE(menus, (QStringList{"Taşınır Hareketleri", "Raporlar", "Tanımlar", "&Program Sonu"}));
    // Entries whose window is not there yet are visible but disabled; built ones work.
    QAction* count = window.action(QStringLiteral("Sayım Tutanağı (Ö.12)"));
    QVERIFY(count && count->isVisible() && !count->isEnabled());
    QVERIFY(window.action(QStringLiteral("Taşınır Hareketleri"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("Veritabanı Tanımları"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("İşlem İzleme"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("Taşınır Kesin Hesap İcmal Cetveli (Ö.17)")));
    // `SYSTEM` and `Veritabanı` carry the hidden keys Ctrl+S and Ctrl+V. `window.action` finds
    // them even though the bar's menus do not list them.
    QCOMPARE(window.action(QStringLiteral("SYSTEM"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(window.action(QStringLiteral("Veritabanı"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Nobody logged in: the service label shows the year-end entries.
    QVERIFY(window.action(QStringLiteral("Devir İşlemleri"))->isVisible());
    QAction* inflation = window.action(QStringLiteral("Enflasyon Düzeltme Fişi"));
    QVERIFY(inflation->isVisible() && inflation->isEnabled());

    QCOMPARE(window.statusText(QStringLiteral("year")), QStringLiteral("Çalışma Yılı  :2026"));
    QCOMPARE(window.statusText(QStringLiteral("user")), QStringLiteral("Kullanıcı:ZEMU"));
    QCOMPARE(window.statusText(QStringLiteral("version")), QStringLiteral("Ver:25.005.Günc.2"));
    // The clock changes while the test runs, so only the length of its text is checked.
    QCOMPARE(window.statusText(QStringLiteral("clock")).size(), 5);

    // The flag menu entries clear before opening their window.
    bool opened = false;
    // `setOpener` replaces the window that this entry would open with a callback. The test then
    // sees only that the entry ran and that it cleared `reportShown` first.
    window.setOpener(QStringLiteral("Taşınır Stok Listesi"), [&opened] { opened = true; });
    window.session().reportShown = true;
    window.action(QStringLiteral("Taşınır Stok Listesi"))->trigger();
    QVERIFY(opened);
    QVERIFY(!window.session().reportShown);
    // A plain close is refused, as the first test shows. `endProgram()` is called first so that
    // `close()` really closes the window.
    window.logic().endProgram();
    window.close();
}

// A typo in the table would leave an entry disabled for good: every row must name an entry of
// the menu, and every entry must have a row.
void TestMainWindow::menuTableRowsAreInTheMenu()
{
    ScriptedMessages messages;
    MainWindow window(messages);
    QStringList entries;
    // This recurses into every submenu and collects the caption of each leaf entry, skipping
    // separators. The `std::function` lets the lambda call itself.
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                collect(a->menu()->actions());
            else if (!a->isSeparator())
                entries << a->text();
        }
    };
    collect(window.menuBar()->actions());
    // These are commands attached to the window itself rather than to a menu, such as the
    // hidden-key entries, so they need table rows too.
    for (QAction* a : window.actions())
        entries << a->text();
    // `"&Program Sonu"` has no table row, so it is dropped before every entry is looked up in the
    // table.
    entries.removeAll(QStringLiteral("&Program Sonu"));
    for (const MenuRow& row : MenuTable::rows()) {
        QVERIFY2(entries.contains(row.caption), qPrintable(row.caption));
        if (row.task == Task::None) // not built yet: shown, but cannot be chosen
            QVERIFY2(!window.action(row.caption)->isEnabled(), qPrintable(row.caption));
    }
    for (const QString& entry : entries)
        QVERIFY2(MenuTable::find(entry), qPrintable(entry));
    // One stock picker, whichever door opens it.
    QCOMPARE(&window.windows().stockPicker(), &window.windows().stockPicker());
}

void TestMainWindow::refusedDefinitionsHideTheirMenu()
{
    // `Query::run` returns an error value that is false on success, hence the `!`. These
    // statements set `UDUR` to `'1'`, give user 1 the password `"servis"`, and set right `G` to
    // `'H'` for codes 21 to 29 and 1 to 3.
    QSqlDatabase db = m_db->db();
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE TANIM SET UDUR = '1'")));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE USERS SET PSSWD = ? WHERE HNO = 1"),
                        {PasswordHash::hash(QStringLiteral("servis"))}));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE RIGHTS SET G = 'H' WHERE HNO = 1 AND KOD BETWEEN 21 AND 29")));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE RIGHTS SET G = 'H' WHERE HNO = 1 AND KOD IN (1, 2, 3)")));
    // The test's handle is released and the database closed before the window opens its own
    // connection to the same file.
    db = QSqlDatabase();
    m_db->close();
    ScriptedMessages messages;
    MainWindow window(messages);
    // The arguments are a user name and password. The window logs in as ZEMU with the password set
    // above, so the denied rights apply.
    window.setArguments({QStringLiteral("ZEMU"), QStringLiteral("servis")});
    window.show();
    QTRY_VERIFY(window.logic().activatedOnce);
    QMap<QString, bool> visible;
    for (QAction* a : window.menuBar()->actions())
        visible.insert(a->text(), a->isVisible());
    // With those rights denied, both the `Tanımlar` and `Raporlar` menus are hidden, while
    // `Taşınır Hareketleri` stays.
    QCOMPARE(visible.value(QStringLiteral("Tanımlar")), false);
    QCOMPARE(visible.value(QStringLiteral("Raporlar")), false);
    QCOMPARE(visible.value(QStringLiteral("Taşınır Hareketleri")), true);
    window.logic().endProgram();
    window.close();
}

void TestMainWindow::settingsRowAndScopeRepair()
{
    QSqlDatabase db = m_db->db();
    QSqlQuery q(db);
    // The settings row is filled with known values. `KKOD` has six digits so that its shortening
    // can be seen, `ILKOD` is a province code that must be read into a province name, and `RNK`
    // picks the colour scheme.
    QVERIFY_SQL(q, q.exec(QStringLiteral("UPDATE TANIM SET KURUM = 'TEST KURUMU', ILKOD = '06', ILCEKD = '1130', "
                                         "KKOD = '123456', RNK = 'M'")));
    // These two statements recreate an older database: the settings table loses its `BFISNODUR`
    // column and the `FISNOREZ` table is gone. Reading the settings row must add both back.
    QVERIFY_SQL(q, q.exec(QStringLiteral("ALTER TABLE TANIM DROP BFISNODUR")));
    QVERIFY_SQL(q, q.exec(QStringLiteral("DROP TABLE FISNOREZ")));
    // The query is finished and every handle dropped before closing. This leaves the file free for
    // the logic's own connection.
    q.finish();
    q = QSqlQuery();
    db = QSqlDatabase();
    m_db->close();

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY(!logic.connectionFailed);
    // `bfisnodur` is preset to `"H"` to show that a read which finds the column missing leaves the
    // scope as it was instead of overwriting it.
    logic.session().tanim.bfisnodur = QStringLiteral("H");
    logic.readSettingsRow();
    const TanimRow& t = logic.session().tanim;
    QCOMPARE(t.kurum, QStringLiteral("TEST KURUMU"));
    // Six digits go in and only the first four come back: `"123456"` is read as `"1234"`.
    QCOMPARE(t.kkod, QStringLiteral("1234"));
    QCOMPARE(t.ilAdi, QStringLiteral("ANKARA"));
    QCOMPARE(t.bfisnodur, QStringLiteral("H")); // the column was missing: the scope stays
    // Scheme `"M"` gives the first colour `$00FF9933`.
    QCOMPARE(logic.session().colours.first, QStringLiteral("$00FF9933"));
    // The column now exists; empty reads as "B".
    QVERIFY(
        Query::scalar(logic.dm().mainConnection(), QStringLiteral("SELECT COUNT(*) FROM TANIM WHERE BFISNODUR IS NULL"))
            .toInt() == 1);
    logic.readSettingsRow();
    // On the second read the column exists but is NULL in the only row, and that reads as `"B"`.
    QCOMPARE(logic.session().tanim.bfisnodur, QStringLiteral("B"));
    // The missing `FISNOREZ` table was recreated, and it is empty.
    QCOMPARE(Query::scalar(logic.dm().mainConnection(), QStringLiteral("SELECT COUNT(*) FROM FISNOREZ")).toInt(), 0);
}

void TestMainWindow::olderClaimsTableGetsTheAttachmentColumn()
{
    {
        QSqlQuery q(m_db->db());
        // The `FISNOREZ` table exists but lacks `BAGLANTI`. Reading the settings row must add the
        // column back, or the insert below would fail.
        QVERIFY_SQL(q, q.exec(QStringLiteral("ALTER TABLE FISNOREZ DROP BAGLANTI")));
    }
    m_db->close();

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY(!logic.connectionFailed);
    logic.readSettingsRow();
    QSqlDatabase db = logic.dm().mainConnection();
    // `CURRENT_CONNECTION` stores the server's id for this connection. Reading it back must match
    // `attachmentId()`, which therefore reports the same connection.
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO FISNOREZ (KAPSAM, YIL, FISNO, KAYNO, BAGLANTI) "
                                           "VALUES ('01', 2026, 1, 1, CURRENT_CONNECTION)")));
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT BAGLANTI FROM FISNOREZ")).toLongLong(),
             logic.dm().attachmentId());
}

void TestMainWindow::colourAndDateTexts_data()
{
    QTest::addColumn<QString>("rnk");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QColor>("colour");
    // The colour strings have the form `$00` followed by blue, green and red, each as two hex
    // digits. For example, `"$00C6C8CC"` is red CC, green C8, blue C6. A scheme of `""` gives
    // `"0"`, which reads as black.
    QTest::newRow("O") << "O"
                       << "$00C6C8CC" << QColor(0xCC, 0xC8, 0xC6);
    QTest::newRow("T") << "T"
                       << "$000080FF" << QColor(0xFF, 0x80, 0x00);
    QTest::newRow("X") << "X"
                       << "$00807900" << QColor(0x00, 0x79, 0x80);
    QTest::newRow("empty") << ""
                           << "0" << QColor(0, 0, 0);
}

void TestMainWindow::colourAndDateTexts()
{
    QFETCH(QString, rnk);
    QFETCH(QString, first);
    QFETCH(QColor, colour);
    QCOMPARE(ColourPair::forScheme(rnk).first, first);
    QCOMPARE(ColourPair::toColor(first), colour);

    // 12 August 2026 is shown as day, month name with its number in brackets, then year. The day
    // name is in capitals.
    const DateContext d = DateContext::from(QDate(2026, 8, 12));
    QCOMPARE(d.dateLabel(), QStringLiteral("12-AĞUSTOS(8)-2026"));
    QCOMPARE(d.dayName, QStringLiteral("ÇARŞAMBA"));
}

void TestMainWindow::auditRows()
{
    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    logic.readSettingsRow();
    QSqlDatabase db = logic.dm().mainConnection();
    // The user's description is what lands in `ADSOY`.
    logic.session().user.description = QStringLiteral("Servis");

    // A 200-character text is stored cut to its first 150 characters.
    const QString text = QString(200, QLatin1Char('x'));
    logic.writeAudit(text, QStringLiteral("T.İŞLEM"), AuditLog::Kind::New);
    Query q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT ACIK, BOLUM, TUR, USR, ADSOY, YIL, KAYNO1, TARIH FROM IZLEM")));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QString(150, QLatin1Char('x')));
    QCOMPARE(q.text(1), QStringLiteral("T.İŞLEM"));
    // `Kind::New` is stored as `"Y"`.
    QCOMPARE(q.text(2), QStringLiteral("Y"));
    // With nobody logged in, the row is written under `ZEMU`, the same user the status bar shows.
    QCOMPARE(q.text(3), QStringLiteral("ZEMU"));
    QCOMPARE(q.text(4), QStringLiteral("Servis"));
    // `YIL` is the calendar year of today, not the working year 2026 set up in `init()`. `KAYNO1`
    // is 0 when no record number is given.
    QCOMPARE(q.value(5).toInt(), QDate::currentDate().year());
    QCOMPARE(q.value(6).toInt(), 0);
    QCOMPARE(q.value(7).toDate(), QDate::currentDate());
    q.close();

    // With `izl` at `"H"`, writing is turned off, so the delete entry adds no row and the count
    // stays 1.
    logic.session().tanim.izl = QStringLiteral("H");
    logic.writeAudit(QStringLiteral("kapalı"), QStringLiteral("USER"), AuditLog::Kind::Delete);
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM IZLEM")).toInt(), 1);

    // A failing write never reaches the caller.
    logic.session().tanim.izl = QStringLiteral("E");
    // The test drops its handle before the logic disconnects. The write after this has no
    // connection, and the test passes only if that call returns normally.
    db = QSqlDatabase();
    logic.dm().disconnect();
    logic.writeAudit(QStringLiteral("tablo yok"), QStringLiteral("USER"), AuditLog::Kind::Change);
}

void TestMainWindow::auditViewerQuery_data()
{
    QTest::addColumn<bool>("dated");
    QTest::addColumn<bool>("devam");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ordering");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("values");
    // Every statement starts the same way, and only the `WHERE` and `ORDER BY` parts vary with the
    // filters.
    const QString base = "SELECT TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1 FROM IZLEM";
    // A date with `devam` off filters on that one day (`TARIH=?`, one value). `"TÜMÜ"` for user or
    // kind adds no condition, and ordering 0 sorts by date and time.
    QTest::newRow("today") << true << false << "TÜMÜ"
                           << "TÜMÜ"
                           << "" << 0 << base + " WHERE TARIH=? ORDER BY TARIH,SAAT" << 1;
    // With `devam` on, the date becomes a lower bound (`TARIH>=?`). A named user adds `USR=?` for
    // a second value, and ordering 1 puts `USR` first.
    QTest::newRow("from date, user") << true << true << "ALI"
                                     << "TÜMÜ"
                                     << "" << 1 << base + " WHERE TARIH>=? AND USR=? ORDER BY USR,TARIH,SAAT" << 2;
    // With no date there is no date condition. The kind adds `TUR=?`, and the text is matched with
    // `LIKE` against `"%fiş%"`. The cast length of 152 is the 150-character stored text plus the
    // two `%` signs. Ordering 2 sorts by `KAYNO1`.
    QTest::newRow("no date, kind, text") << false << false << "TÜMÜ"
                                         << "Silme"
                                         << "fiş" << 2
                                         << base + " WHERE TUR=? AND ACIK LIKE CAST(? AS VARCHAR(152)) ORDER BY KAYNO1"
                                         << 2;
    // With no filter at all there is no `WHERE` clause and no bound value.
    QTest::newRow("nothing") << false << false << "TÜMÜ"
                             << "TÜMÜ"
                             << "" << 0 << base + " ORDER BY TARIH,SAAT" << 0;
}

void TestMainWindow::auditViewerQuery()
{
    QFETCH(bool, dated);
    QFETCH(bool, devam);
    QFETCH(QString, user);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, ordering);
    QFETCH(QString, sql);
    QFETCH(int, values);
    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    AuditViewerLogic viewer(logic.session());
    viewer.date = dated ? QDate(2026, 3, 1) : QDate();
    viewer.devam = devam;
    viewer.user = user;
    viewer.kind = kind;
    viewer.text = text;
    viewer.ordering = ordering;
    QVariantList bound;
    QCOMPARE(viewer.statement(&bound), sql);
    QCOMPARE(bound.size(), values);
    // The kind name `"Silme"` is bound as its one-letter code `"S"`.
    if (kind == QLatin1String("Silme"))
        QCOMPARE(bound.value(0).toString(), QStringLiteral("S"));
    // The text is bound last, wrapped in `%` on both sides.
    if (!text.isEmpty())
        QCOMPARE(bound.last().toString(), QStringLiteral("%fiş%"));
}

void TestMainWindow::auditViewerWindowLists()
{
    ScriptedMessages messages;
    MainWindow window(messages);
    window.show();
    QTRY_VERIFY(window.logic().activatedOnce);
    Session& s = window.session();
    // Two entries are written, one new user and one deleted slip, then committed so that the
    // viewer's own read sees them.
    window.logic().writeAudit(QStringLiteral("No:1 Adı:ALI"), QStringLiteral("USER"), AuditLog::Kind::New);
    window.logic().writeAudit(QStringLiteral("Fiş silindi"), QStringLiteral("T.İŞLEM"), AuditLog::Kind::Delete);
    s.dm().commit();

    AuditLogWindow viewer(s);
    viewer.prepare();
    QCOMPARE(viewer.model()->rowCount(), 2);
    QStringList rows;
    // Column 2 holds the kind's display name and column 3 the section. The rows are sorted because
    // both entries may share a date and time, which would leave their order open.
    for (int r = 0; r < 2; ++r)
        rows << viewer.model()->item(r, 2)->text() + QLatin1Char('|') + viewer.model()->item(r, 3)->text();
    rows.sort();
    QCOMPARE(rows, (QStringList{"Silme|T.İŞLEM", "Yeni Kayıt|USER"}));
    // The section choices are `"TÜMÜ"` followed by each distinct section found in the log.
    QCOMPARE(viewer.logic().sectionChoices(), (QStringList{"TÜMÜ", "T.İŞLEM", "USER"}));

    // Enter in the date queries (it used to open the print dialog); an impossible date is refused
    // there and at every other filter change, never read as "no date" (which lists the whole log).
    viewer.show();
    // Each date is typed over the whole field and ended with Return, which is what runs the query.
    auto enterDate = [&](const QString& text) {
        viewer.dateField()->setFocus();
        viewer.dateField()->selectAll();
        QTest::keyClicks(viewer.dateField(), text);
        QTest::keyClick(viewer.dateField(), Qt::Key_Return);
    };
    // A valid date with no audit rows on it lists nothing.
    enterDate(QStringLiteral("01012026"));
    QCOMPARE(viewer.model()->rowCount(), 0);
    messages.clear();
    // 31 February is refused on Return. Changing the kind filter then refuses it a second time
    // instead of querying without a date. The list stays empty and the focus goes back to the date
    // field.
    enterDate(QStringLiteral("31022026"));
    viewer.kindFilter()->setCurrentIndex(1);
    QCOMPARE(messages.shown, (QStringList{"DİKKAT! Geçersiz tarih.", "DİKKAT! Geçersiz tarih."}));
    QCOMPARE(viewer.model()->rowCount(), 0);
    QCOMPARE(viewer.focusWidget(), viewer.dateField());
    viewer.hide();

    // Esc closes; the title-bar close does not.
    viewer.show();
    // Close from the title bar is ignored, but Escape hides the viewer.
    viewer.close();
    QVERIFY(viewer.isVisible());
    QTest::keyClick(&viewer, Qt::Key_Escape);
    QVERIFY(!viewer.isVisible());
    window.logic().endProgram();
    window.close();
}

namespace {

// A task window of the main window, filled as its menu entry fills it, and the grids it shows.
struct TaskWindow {
    // This is the top-level window under test. It is null when the name is not known or the window
    // could not be set up.
    QWidget* widget = nullptr;
    // These are the grids whose own window is `widget`. Grids inside separate dialogs that it owns
    // are left out.
    QList<QTableView*> grids;
};

// The slip of this kind with the most lines.
int slipWithMostLines(Session& s, const QString& kind)
{
    QSqlQuery q(s.dm().mainConnection());
    q.prepare(QStringLiteral("SELECT FIRST 1 T.KAYNO FROM TISLEM T JOIN TASHAR H ON H.KAYNO = T.KAYNO "
                             "WHERE T.TUR = ? GROUP BY T.KAYNO ORDER BY COUNT(*) DESC"));
    q.addBindValue(kind);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// This opens a window the way its menu entry does, picked by the test's name. It returns an empty
// `TaskWindow` for an unknown name or when the next year's database cannot be made.
// `taskWindowsFitALaptopScreen` fails on that empty result.
TaskWindow openTaskWindow(MainWindow& main, const QString& name)
{
    TaskWindows& w = main.windows();
    Session& s = main.session();
    QWidget* widget = nullptr;
    if (name == QLatin1String("slip list")) {
        w.slipList().prepare(SlipListLogic::Editing);
        widget = &w.slipList();
    } else if (name == QLatin1String("entry slip")) {
        // Each slip window opens on the slip of its kind with the most lines, so its lines grid is
        // as full as the demo data allows.
        w.entrySlip().prepare(1, slipWithMostLines(s, QStringLiteral("G")));
        widget = &w.entrySlip();
    } else if (name == QLatin1String("exit slip")) {
        w.exitSlip().prepare(1, slipWithMostLines(s, QStringLiteral("Ç")));
        widget = &w.exitSlip();
    } else if (name == QLatin1String("write-off slip")) {
        w.writeOffSlip().prepare(1, slipWithMostLines(s, QStringLiteral("K")));
        widget = &w.writeOffSlip();
    } else if (name == QLatin1String("transfer slip")) {
        w.transferSlip().prepare(1, slipWithMostLines(s, QStringLiteral("B")));
        widget = &w.transferSlip();
    } else if (name == QLatin1String("entry slip finder")) {
        w.entrySlipFinder().prepare(
            scalar(s.dm().mainConnection(), QStringLiteral("SELECT FIRST 1 BKOD FROM TISLEM WHERE TUR = 'G'"))
                .toString());
        widget = &w.entrySlipFinder();
    } else if (name == QLatin1String("stock picker")) {
        w.stockPicker().prepare(0);
        w.stockPicker().open();
        widget = &w.stockPicker();
    } else if (name == QLatin1String("stock list")) {
        w.stockList().open();
        widget = &w.stockList();
    } else if (name == QLatin1String("consumables ledger") || name == QLatin1String("durables ledger")) {
        // The cast gives both branches of the conditional the same type, `LedgerWindow&`.
        LedgerWindow& ledger = name == QLatin1String("consumables ledger")
                                   ? static_cast<LedgerWindow&>(w.consumablesLedger())
                                   : w.durablesLedger();
        ledger.open();
        // An item with lines in both halves.
        for (int i = 0; i < ledger.itemSelector()->count(); ++i) {
            ledger.itemSelector()->setCurrentIndex(i);
            if (ledger.entryModel()->rowCount() > 0 && ledger.exitModel()->rowCount() > 0)
                break;
        }
        widget = &ledger;
    } else if (name == QLatin1String("account statements")) {
        w.accountStatements().open();
        widget = &w.accountStatements();
    } else if (name == QLatin1String("final account summary")) {
        w.finalAccountSummary().open();
        widget = &w.finalAccountSummary();
    } else if (name == QLatin1String("item movements")) {
        // The window opens on account 150, using the unit of the first exit line booked under that
        // account.
        w.itemMovements().prepare(
            QStringLiteral("150"), QStringLiteral("İlk Madde ve Malzemeler"),
            scalar(s.dm().mainConnection(), QStringLiteral("SELECT FIRST 1 TH.OLCU FROM TASHAR TH JOIN TISLEM T ON "
                                                           "T.KAYNO = TH.KAYNO WHERE T.TUR = 'Ç' AND TH.HESKOD "
                                                           "STARTING WITH '150' ORDER BY TH.KAYNO"))
                .toString());
        w.itemMovements().allExits()->setChecked(true);
        widget = &w.itemMovements();
    } else if (name == QLatin1String("audit viewer")) {
        // A long name is written first so that the viewer's name column must fit it.
        main.logic().writeAudit(QStringLiteral("No:7 Adı:AYŞE YILMAZ KARADENİZLİOĞLU"), QStringLiteral("USER"),
                                AuditLog::Kind::New);
        s.dm().commit();
        w.auditViewer().prepare();
        widget = &w.auditViewer();
    } else if (name == QLatin1String("users")) {
        w.users().activate();
        widget = &w.users();
    } else if (name == QLatin1String("system settings")) {
        widget = &w.systemSettings();
    } else if (name == QLatin1String("password change")) {
        widget = &w.passwordChange();
    } else if (name == QLatin1String("login")) {
        widget = &w.login();
    } else if (name == QLatin1String("general definitions")) {
        w.generalDefinitions().prepare();
        widget = &w.generalDefinitions();
    } else if (name == QLatin1String("code plan")) {
        w.codePlan().prepare();
        widget = &w.codePlan();
    } else if (name == QLatin1String("code card")) {
        w.codePlan().card().prepareChange(QStringLiteral("255.01.01.01.01"), QStringLiteral("İpek Halılar"), 18);
        widget = &w.codePlan().card();
    } else if (name == QLatin1String("vat rate change")) {
        w.codePlan().vatRate().prepare(18);
        widget = &w.codePlan().vatRate();
    } else if (name == QLatin1String("detail code")) {
        // This dialog is not held by `TaskWindows`. It is made here with the main window as its
        // parent, which deletes it.
        auto* dialog = new ItemCodeAddDialog(s, &main);
        dialog->prepare(QStringLiteral("150.01"), QStringLiteral("Kırtasiye Malzemeleri Grubu"));
        widget = dialog;
    } else if (name == QLatin1String("measures")) {
        w.measures().prepare();
        widget = &w.measures();
    } else if (name == QLatin1String("custody list")) {
        w.custodyList().open();
        widget = &w.custodyList();
    } else if (name.endsWith(QLatin1String(" custody")) || name.endsWith(QLatin1String(" release"))) {
        // The assignment of the kind with the most lines.
        const bool vehicle = name.startsWith(QLatin1String("vehicle"));
        // `%1` is `T` for vehicles and `D` for durables. Only assignments with `DUR = 'Z'` count,
        // and the one with the most lines is taken.
        const int kayno =
            scalar(s.dm().mainConnection(),
                   QStringLiteral("SELECT FIRST 1 Z.KAYNO FROM ZIMMET Z JOIN ZIMHAR H ON H.KAYNO = Z.KAYNO WHERE Z.TUR "
                                  "= '%1' AND Z.DUR = 'Z' GROUP BY Z.KAYNO ORDER BY COUNT(*) DESC")
                       .arg(vehicle ? QLatin1Char('T') : QLatin1Char('D')))
                .toInt();
        if (name.endsWith(QLatin1String(" custody"))) {
            CustodyDocumentWindow& doc = w.custodyDocument(vehicle ? QStringLiteral("T") : QStringLiteral("D"));
            doc.prepare(1, kayno);
            widget = &doc;
        } else {
            CustodyReleaseWindow& release = w.custodyRelease(vehicle);
            release.prepare(kayno);
            widget = &release;
        }
    } else if (name == QLatin1String("carry-forward") || name == QLatin1String("carry-forward control")) {
        // the next year's database beside the working year's one
        DatabaseCreator::Options next;
        next.year = QStringLiteral("2027");
        next.folder = QFileInfo(s.dm().location().path).absolutePath();
        if (DatabaseCreator::create(next))
            return {};
        if (name == QLatin1String("carry-forward")) {
            w.carryForward().prepare();
            widget = &w.carryForward();
        } else {
            w.carryForwardControl().prepare();
            widget = &w.carryForwardControl();
        }
    } else if (name == QLatin1String("units")) {
        w.units().prepare();
        widget = &w.units();
    } else if (name == QLatin1String("unit card")) {
        w.units().card().prepare(
            scalar(s.dm().mainConnection(), QStringLiteral("SELECT MIN(BKOD) FROM BIRIM")).toString());
        widget = &w.units().card();
    } else if (name == QLatin1String("warehouses")) {
        w.warehouses().prepare();
        widget = &w.warehouses();
    } else if (name == QLatin1String("firms")) {
        w.firms().prepare();
        widget = &w.firms();
    } else if (name == QLatin1String("firm card")) {
        w.firms().card().prepare(
            scalar(s.dm().mainConnection(), QStringLiteral("SELECT MIN(FKOD) FROM FIRMA")).toInt());
        widget = &w.firms().card();
    } else if (name == QLatin1String("firm search")) {
        w.firms().searchDialog().prepare();
        widget = &w.firms().searchDialog();
    }
    TaskWindow t{widget, {}};
    // `grid->window() == widget` keeps only the grids shown in this window itself.
    if (widget)
        for (QTableView* grid : widget->findChildren<QTableView*>())
            if (grid->window() == widget)
                t.grids << grid;
    return t;
}

// This returns the width of column 0 of each grid, in the order of `grids`.
QList<int> firstColumnWidths(const TaskWindow& w)
{
    QList<int> widths;
    for (const QTableView* grid : w.grids)
        widths << grid->horizontalHeader()->sectionSize(0);
    return widths;
}

} // namespace

// The generated database is kept in `m_demo` for the whole run, so the generator runs at most
// once. Later calls only copy its file.
void TestMainWindow::useDemoData()
{
    if (!m_demo) {
        m_demo = std::make_unique<TestDatabase>(QStringLiteral("2026"));
        QVERIFY2(m_demo->isValid(), qPrintable(m_demo->error()));
        DatasetGenerator::Options o;
        o.year = 2026;
        const DbError e = DatasetGenerator::generate(m_demo->db(), o);
        QVERIFY2(!e, qPrintable(e.text()));
        m_demo->close();
    }
    // The old file is removed first, since `QFile::copy` does not replace an existing file.
    QVERIFY(QFile::remove(m_db->path()));
    QVERIFY(QFile::copy(m_demo->path(), m_db->path()));
    // This makes the copy readable and writable by its owner whatever the source file's
    // permissions were, so the window can write to it.
    QFile::setPermissions(m_db->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestMainWindow::taskWindowsFitALaptopScreen_data()
{
    QTest::addColumn<QString>("window");
    // A count of 0 sets no row demand, for windows without a grid or with only a few rows.
    QTest::addColumn<int>("rows"); // shown at least by its first grid when it opens
    const QList<std::pair<const char*, int>> windows{{"slip list", 10},
                                                     {"entry slip", 10},
                                                     {"exit slip", 10},
                                                     {"write-off slip", 3},
                                                     {"transfer slip", 3},
                                                     {"entry slip finder", 10},
                                                     {"stock picker", 10},
                                                     {"stock list", 10},
                                                     {"consumables ledger", 5},
                                                     {"durables ledger", 5},
                                                     {"account statements", 8},
                                                     {"final account summary", 8},
                                                     {"item movements", 5},
                                                     {"audit viewer", 6},
                                                     {"users", 5},
                                                     {"system settings", 0},
                                                     {"password change", 0},
                                                     {"login", 0},
                                                     {"general definitions", 0},
                                                     {"code plan", 10},
                                                     {"code card", 0},
                                                     {"vat rate change", 0},
                                                     {"detail code", 3},
                                                     {"measures", 8},
                                                     {"custody list", 10},
                                                     {"durable custody", 3},
                                                     {"vehicle custody", 0},
                                                     {"durable release", 3},
                                                     {"vehicle release", 0},
                                                     {"carry-forward", 5},
                                                     {"carry-forward control", 10}};
    for (const auto& [name, rows] : windows)
        QTest::newRow(name) << QString::fromUtf8(name) << rows;
    const QList<std::pair<const char*, int>> referenceWindows{{"units", 10}, {"unit card", 0}, {"warehouses", 10},
                                                              {"firms", 10}, {"firm card", 0}, {"firm search", 10}};
    for (const auto& [name, rows] : referenceWindows)
        QTest::newRow(name) << QString::fromUtf8(name) << rows;
}

// A 1366×768 office laptop less its task bar; each window opens there with its lists filled from
// the demo data (long unit, firm and item names among them) and can be resized.
void TestMainWindow::taskWindowsFitALaptopScreen()
{
    QFETCH(QString, window);
    QFETCH(int, rows);
    // Each row starts from the demo data, so every grid has rows to measure.
    useDemoData();
    ScriptedMessages messages;
    MainWindow main(messages);
    main.show();
    QTRY_VERIFY(main.logic().activatedOnce);
    const TaskWindow w = openTaskWindow(main, window);
    QVERIFY(w.widget);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    for (const QTableView* grid : std::as_const(w.grids))
        QVERIFY2(grid->model()->rowCount() > 0, qPrintable(grid->model()->headerData(0, Qt::Horizontal).toString()));
    w.widget->show();
    // The screen is 1366 wide and 720 high: the laptop's 768 less 48 for the task bar.
    const QSize screen(1366, 720);
    // This is the least size the window can take: the larger of its minimum size and minimum size
    // hint, in each direction.
    const QSize least = w.widget->minimumSize().expandedTo(w.widget->minimumSizeHint());
    QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
             qPrintable(QStringLiteral("needs %1×%2").arg(least.width()).arg(least.height())));
    QVERIFY2(w.widget->width() <= screen.width() && w.widget->height() <= screen.height(),
             qPrintable(QStringLiteral("opens at %1×%2").arg(w.widget->width()).arg(w.widget->height())));
    // The window must be resizable in at least one direction, except for the login and
    // password-change dialogs.
    QVERIFY(w.widget->maximumSize().width() > least.width() || w.widget->maximumSize().height() > least.height() ||
            window == QStringLiteral("login") || window == QStringLiteral("password change"));
    // Every caption shows whole, no column takes most of its list, and a whole row is in view.
    for (const QTableView* grid : std::as_const(w.grids)) {
        const QHeaderView* header = grid->horizontalHeader();
        // The columns together must fit the visible width, so no horizontal scrolling is needed.
        QVERIFY2(header->length() <= grid->viewport()->width(), qPrintable(QString::number(header->length())));
        for (int c = 0; c < header->count(); ++c) {
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            if (header->isSectionHidden(c))
                continue;
            // Each visible column must be at least its size hint, so the caption shows whole, and
            // at most half the visible width.
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c) &&
                         header->sectionSize(c) <= grid->viewport()->width() / 2,
                     qPrintable(QStringLiteral("%1: %2 px").arg(caption).arg(header->sectionSize(c))));
        }
    }
    // The list, or a slip's lines, gets the room: not three rows under a tall header.
    if (!w.grids.isEmpty()) {
        const QTableView* grid = w.grids.first();
        // The rows in view are the viewport height divided by the default row height. For example,
        // 300 px at 25 px per row gives 12, which passes a demand of 10.
        QVERIFY2(grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() >= rows,
                 qPrintable(QStringLiteral("%1 rows").arg(grid->viewport()->height() /
                                                          grid->verticalHeader()->defaultSectionSize())));
    }
    w.widget->hide();
    main.logic().endProgram();
    main.close();
}

void TestMainWindow::windowSizesAndColumnsPerUser_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"slip list", "entry slip", "exit slip", "stock picker", "audit viewer", "users"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// One user leaves a window smaller, with wider first columns; the next run shows it so to that
// user and as built to another.
void TestMainWindow::windowSizesAndColumnsPerUser()
{
    QFETCH(QString, window);
    useDemoData();
    // This is what one run saw right after showing the window, before any change.
    struct Seen {
        QSize size;
        QList<int> widths;
    };
    // One run of the program by this user: opens the window, lets `change` act on it, leaves it.
    const auto run = [&](const QString& user, const std::function<void(const TaskWindow&)>& change) {
        ScriptedMessages messages;
        MainWindow main(messages);
        main.show();
        // `QTRY_VERIFY` returns with no value on failure. Wrapping it in its own lambda lets it be
        // used inside `run`, which returns a `Seen`.
        [&] { QTRY_VERIFY(main.logic().activatedOnce); }();
        // The user label decides whose saved sizes are read and written.
        main.session().user.label = user;
        const TaskWindow w = openTaskWindow(main, window);
        w.widget->show();
        const Seen seen{w.widget->size(), firstColumnWidths(w)};
        if (change)
            change(w);
        w.widget->hide();
        main.logic().endProgram();
        main.close();
        return seen;
    };

    QSize smaller;
    const Seen built = run(QStringLiteral("AYŞE"), [&](const TaskWindow& w) {
        // Within the test screen, so that the size comes back whole.
        smaller = w.widget->minimumSizeHint().expandedTo(w.widget->minimumSize()) + QSize(20, 10);
        // The available size grows only if `smaller` exceeds it in some direction. Equality
        // therefore means `smaller` fits on the screen in both directions.
        QVERIFY2(w.widget->screen()->availableSize().expandedTo(smaller) == w.widget->screen()->availableSize(),
                 qPrintable(QStringLiteral("needs %1×%2").arg(smaller.width()).arg(smaller.height())));
        w.widget->resize(smaller);
        for (QTableView* grid : w.grids)
            grid->horizontalHeader()->resizeSection(0, grid->horizontalHeader()->sectionSize(0) + 37);
    });
    // A failed check inside `change` only returns from the lambda, so its failure is picked up
    // here.
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(smaller != built.size);
    QVERIFY(!built.widths.isEmpty());

    QList<int> wider;
    for (int width : built.widths)
        wider << width + 37;
    const Seen again = run(QStringLiteral("AYŞE"), {});
    // AYŞE gets back her smaller size and her wider columns, each 37 pixels more than built.
    QCOMPARE(again.size, smaller);
    QCOMPARE(again.widths, wider);
    // MEHMET sees the window exactly as built.
    const Seen other = run(QStringLiteral("MEHMET"), {});
    QCOMPARE(other.size, built.size);
    QCOMPARE(other.widths, built.widths);
}

namespace {
// This records each URL opened and each program started (the program followed by its arguments),
// and reports success for both.
struct ServiceRecorder : UrlOpener, ProgramStarter {
    bool open(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    bool start(const QString& program, const QStringList& arguments) override
    {
        started << QStringList{program} + arguments;
        return true;
    }
    QList<QUrl> urls;
    QList<QStringList> started;
};

// Runs the step once the modal window is up (tests never block on it).
void whenShown(QWidget* window, std::function<void()> step)
{
    // A modal window blocks the click that opens it until it closes, so the step cannot follow the
    // click. This timer, run from the modal window's event loop, polls every 10 ms until the
    // window is visible. It then stops and runs the step once. If the window never shows, the
    // timer is never stopped or deleted.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, window, step] {
        if (!window->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        step();
    });
    poll->start(10);
}
} // namespace

// The version text opens the version information ("Güncelle" there runs the update, which
// without an update server says so and ends the program), the picture the about box with the
// maker's web address, "Bize Ulaşın" the request form with the institution's address.
void TestMainWindow::makerServicesOpenFromTheMainWindow()
{
    // The institution's `EMAIL` is what the request form must start with.
    QVERIFY(!Query::run(m_db->db(), QStringLiteral("UPDATE TANIM SET EMAIL = 'tasinir@kurum.example'")));
    m_db->close();
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    // `WEB` holds the maker's address. Resetting the store lets go of it before the window reads
    // the settings.
    store->setValue(QStringLiteral("WEB"), QStringLiteral("https://zemu.example"));
    store.reset();
    ScriptedMessages messages;
    ServiceRecorder desktop;
    MainWindow window(messages);
    window.setUrlOpener(&desktop);
    window.setProgramStarter(&desktop);
    window.show();
    QTRY_VERIFY(window.logic().activatedOnce);
    // The update entry stays disabled in this setup.
    QVERIFY(!window.action(QStringLiteral("Güncelleme"))->isEnabled());

    auto* about = &window.windows().about();
    bool aboutChecked = false;
    whenShown(about, [&] {
        aboutChecked = about->windowTitle() == QStringLiteral("ZEMU Yazılım");
        // Activating the about box's link must go through the recorder exactly once.
        emit about->link()->linkActivated(QStringLiteral("https://zemu.example"));
        // Clicking the picture inside the about box closes it, which lets the click below return.
        QTest::mouseClick(about->picture(), Qt::LeftButton);
    });
    // This opens the about box, and the click returns once the step has closed it.
    QTest::mouseClick(window.centralWidget()->findChild<QLabel*>(QStringLiteral("picture")), Qt::LeftButton);
    QVERIFY(aboutChecked);
    QVERIFY(!about->isVisible());
    QCOMPARE(desktop.urls, QList<QUrl>({QUrl(QStringLiteral("https://zemu.example"))}));

    auto* mail = &window.windows().mailForm();
    QString address;
    whenShown(mail, [&] {
        address = mail->addressEdit()->text();
        QTest::keyClick(mail, Qt::Key_Escape);
    });
    // This opens the request form, and the click returns once Escape has closed it.
    QTest::mouseClick(window.centralWidget()->findChild<QPushButton*>(QStringLiteral("Bize Ulaşın")), Qt::LeftButton);
    QCOMPARE(address, QStringLiteral("tasinir@kurum.example"));
    QVERIFY(!mail->isVisible());

    // No version server set: the message comes at once.
    auto* version = &window.windows().versionInfo();
    QString versionText;
    whenShown(version, [&] {
        // With no version server the first message comes at once, and the step waits for it before
        // reading the label.
        QTRY_VERIFY(!messages.shown.isEmpty());
        versionText = version->versionLabel()->text();
        // Update fails to download, shows a second message and ends the program, so nothing is
        // started and the main window is hidden.
        version->updateButton()->click();
    });
    QTest::mouseClick(window.statusBar()->findChild<QLabel*>(QStringLiteral("version")), Qt::LeftButton);
    QCOMPARE(versionText, QStringLiteral("Versiyon: 25.005"));
    QCOMPARE(messages.shown, QStringList({QStringLiteral("Versiyon Bilgisi Alınamadı"),
                                          QStringLiteral("Güncelleme Dosyası indirilemedi")}));
    QVERIFY(desktop.started.isEmpty());
    QVERIFY(!window.isVisible());
}

// A database newer than the program: the update is offered, asking first; No downloads nothing.
void TestMainWindow::newerDatabaseOffersTheUpdate()
{
    // The settings row's `VER` is set to `'25.002'`, which the window checks against the program's
    // version at start.
    QVERIFY(!Query::run(m_db->db(), QStringLiteral("UPDATE TANIM SET VER = '25.002'")));
    m_db->close();
    ScriptedMessages messages;
    ServiceRecorder desktop;
    MainWindow window(messages);
    window.setProgramStarter(&desktop);
    window.show();
    // The window asks about the update, shows the refusal and closes itself. The wait polls until
    // it is hidden.
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(messages.shown,
             QStringList({QStringLiteral("DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız..")}));
    QCOMPARE(messages.asked,
             QStringList({QStringLiteral(
                 "DİKKAT! Programınızın Daha Yeni Sürümü Mevcuttur.\nŞimdi Güncellemek İstermisiniz.")}));
    // The question was answered without starting any program, so nothing was downloaded or run.
    QVERIFY(desktop.started.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
