// The main window: closing only through the menu command, single copy, the settings row and its
// repair, colours and date texts, the audit writer and the audit log viewer.
#include "app/auditlogwindow.h"
#include "app/auditviewerlogic.h"
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/menutable.h"
#include "app/passwordchangedialog.h"
#include "app/singleinstance.h"
#include "app/systemsettingsdialog.h"
#include "app/taskwindows.h"
#include "app/useradminwindow.h"
#include "data/passwordhash.h"
#include "data/tanimreader.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "reports/consumablesledgerwindow.h"
#include "reports/durablesledgerwindow.h"
#include "reports/stocklistwindow.h"
#include "reports/stockpickerdialog.h"
#include "slips/entryslipfinderdialog.h"
#include "slips/entryslipwindow.h"
#include "slips/exitslipwindow.h"
#include "slips/sliplistwindow.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QMenuBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTest>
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

private:
    std::unique_ptr<TestDatabase> m_db;
};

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
    QTRY_VERIFY(window.logic().activatedOnce);
    QVERIFY(messages.shown.isEmpty());

    window.close();
    QVERIFY(window.isVisible());
    window.action(QStringLiteral("&Program Sonu"))->trigger();
    QVERIFY(!window.isVisible());
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    QCOMPARE(store->value(QStringLiteral("BFORM")).toString(), QStringLiteral("2"));
    QCOMPARE(store->value(QStringLiteral("YIL")).toString(), QStringLiteral("2026"));
}

void TestMainWindow::secondCopyRefused()
{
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
    QTRY_VERIFY(window.logic().activatedOnce);

    QStringList menus;
    for (QAction* a : window.menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{"Taşınır Hareketleri", "Raporlar", "Tanımlar", "&Program Sonu"}));
    // Entries whose window is not there yet are visible but disabled; built ones work.
    QAction* count = window.action(QStringLiteral("Sayım Tutanağı (Ö.12)"));
    QVERIFY(count && count->isVisible() && !count->isEnabled());
    QVERIFY(window.action(QStringLiteral("Taşınır Hareketleri"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("Veritabanı Tanımları"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("İşlem İzleme"))->isEnabled());
    QVERIFY(window.action(QStringLiteral("Taşınır Kesin Hesap İcmal Cetveli (Ö.17)")));
    QCOMPARE(window.action(QStringLiteral("SYSTEM"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(window.action(QStringLiteral("Veritabanı"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Nobody logged in: the service label shows the year-end entries.
    QVERIFY(window.action(QStringLiteral("Devir İşlemleri"))->isVisible());

    QCOMPARE(window.statusText(QStringLiteral("year")), QStringLiteral("Çalışma Yılı  :2026"));
    QCOMPARE(window.statusText(QStringLiteral("user")), QStringLiteral("Kullanıcı:ZEMU"));
    QCOMPARE(window.statusText(QStringLiteral("version")), QStringLiteral("Ver:25.005.Günc.2"));
    QCOMPARE(window.statusText(QStringLiteral("clock")).size(), 5);

    // The flag menu entries clear before opening their window.
    bool opened = false;
    window.setOpener(QStringLiteral("Taşınır Stok Listesi"), [&opened] { opened = true; });
    window.session().reportShown = true;
    window.action(QStringLiteral("Taşınır Stok Listesi"))->trigger();
    QVERIFY(opened);
    QVERIFY(!window.session().reportShown);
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
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                collect(a->menu()->actions());
            else if (!a->isSeparator())
                entries << a->text();
        }
    };
    collect(window.menuBar()->actions());
    for (QAction* a : window.actions())
        entries << a->text();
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
    QSqlDatabase db = m_db->db();
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE TANIM SET UDUR = '1'")));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE USERS SET PSSWD = ? WHERE HNO = 1"),
                        {PasswordHash::hash(QStringLiteral("servis"))}));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE RIGHTS SET G = 'H' WHERE HNO = 1 AND KOD BETWEEN 21 AND 29")));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE RIGHTS SET G = 'H' WHERE HNO = 1 AND KOD IN (1, 2, 3)")));
    db = QSqlDatabase();
    m_db->close();
    ScriptedMessages messages;
    MainWindow window(messages);
    window.setArguments({QStringLiteral("ZEMU"), QStringLiteral("servis")});
    window.show();
    QTRY_VERIFY(window.logic().activatedOnce);
    QMap<QString, bool> visible;
    for (QAction* a : window.menuBar()->actions())
        visible.insert(a->text(), a->isVisible());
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
    QVERIFY_SQL(q, q.exec(QStringLiteral("UPDATE TANIM SET KURUM = 'TEST KURUMU', ILKOD = '06', ILCEKD = '1130', "
                                         "KKOD = '123456', RNK = 'M'")));
    QVERIFY_SQL(q, q.exec(QStringLiteral("ALTER TABLE TANIM DROP BFISNODUR")));
    QVERIFY_SQL(q, q.exec(QStringLiteral("DROP TABLE FISNOREZ")));
    q.finish();
    q = QSqlQuery();
    db = QSqlDatabase();
    m_db->close();

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY(!logic.connectionFailed);
    logic.session().tanim.bfisnodur = QStringLiteral("H");
    logic.readSettingsRow();
    const TanimRow& t = logic.session().tanim;
    QCOMPARE(t.kurum, QStringLiteral("TEST KURUMU"));
    QCOMPARE(t.kkod, QStringLiteral("1234"));
    QCOMPARE(t.ilAdi, QStringLiteral("ANKARA"));
    QCOMPARE(t.bfisnodur, QStringLiteral("H")); // the column was missing: the scope stays
    QCOMPARE(logic.session().colours.first, QStringLiteral("$00FF9933"));
    // The column now exists; empty reads as "B".
    QVERIFY(
        Query::scalar(logic.dm().mainConnection(), QStringLiteral("SELECT COUNT(*) FROM TANIM WHERE BFISNODUR IS NULL"))
            .toInt() == 1);
    logic.readSettingsRow();
    QCOMPARE(logic.session().tanim.bfisnodur, QStringLiteral("B"));
    QCOMPARE(Query::scalar(logic.dm().mainConnection(), QStringLiteral("SELECT COUNT(*) FROM FISNOREZ")).toInt(), 0);
}

void TestMainWindow::olderClaimsTableGetsTheAttachmentColumn()
{
    {
        QSqlQuery q(m_db->db());
        QVERIFY_SQL(q, q.exec(QStringLiteral("ALTER TABLE FISNOREZ DROP BAGLANTI")));
    }
    m_db->close();

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY(!logic.connectionFailed);
    logic.readSettingsRow();
    QSqlDatabase db = logic.dm().mainConnection();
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
    logic.session().user.description = QStringLiteral("Servis");

    const QString text = QString(200, QLatin1Char('x'));
    logic.writeAudit(text, QStringLiteral("T.İŞLEM"), AuditLog::Kind::New);
    Query q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT ACIK, BOLUM, TUR, USR, ADSOY, YIL, KAYNO1, TARIH FROM IZLEM")));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QString(150, QLatin1Char('x')));
    QCOMPARE(q.text(1), QStringLiteral("T.İŞLEM"));
    QCOMPARE(q.text(2), QStringLiteral("Y"));
    QCOMPARE(q.text(3), QStringLiteral("ZEMU"));
    QCOMPARE(q.text(4), QStringLiteral("Servis"));
    QCOMPARE(q.value(5).toInt(), QDate::currentDate().year());
    QCOMPARE(q.value(6).toInt(), 0);
    QCOMPARE(q.value(7).toDate(), QDate::currentDate());
    q.close();

    logic.session().tanim.izl = QStringLiteral("H");
    logic.writeAudit(QStringLiteral("kapalı"), QStringLiteral("USER"), AuditLog::Kind::Delete);
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM IZLEM")).toInt(), 1);

    // A failing write never reaches the caller.
    logic.session().tanim.izl = QStringLiteral("E");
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
    const QString base = "SELECT TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1 FROM IZLEM";
    QTest::newRow("today") << true << false << "TÜMÜ"
                           << "TÜMÜ"
                           << "" << 0 << base + " WHERE TARIH=? ORDER BY TARIH,SAAT" << 1;
    QTest::newRow("from date, user") << true << true << "ALI"
                                     << "TÜMÜ"
                                     << "" << 1 << base + " WHERE TARIH>=? AND USR=? ORDER BY USR,TARIH,SAAT" << 2;
    QTest::newRow("no date, kind, text") << false << false << "TÜMÜ"
                                         << "Silme"
                                         << "fiş" << 2 << base + " WHERE TUR=? AND ACIK LIKE ? ORDER BY KAYNO1" << 2;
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
    if (kind == QLatin1String("Silme"))
        QCOMPARE(bound.value(0).toString(), QStringLiteral("S"));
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
    window.logic().writeAudit(QStringLiteral("No:1 Adı:ALI"), QStringLiteral("USER"), AuditLog::Kind::New);
    window.logic().writeAudit(QStringLiteral("Fiş silindi"), QStringLiteral("T.İŞLEM"), AuditLog::Kind::Delete);
    s.dm().commit();

    AuditLogWindow viewer(s);
    viewer.prepare();
    QCOMPARE(viewer.model()->rowCount(), 2);
    QStringList rows;
    for (int r = 0; r < 2; ++r)
        rows << viewer.model()->item(r, 2)->text() + QLatin1Char('|') + viewer.model()->item(r, 3)->text();
    rows.sort();
    QCOMPARE(rows, (QStringList{"Silme|T.İŞLEM", "Yeni Kayıt|USER"}));
    QCOMPARE(viewer.logic().sectionChoices(), (QStringList{"TÜMÜ", "T.İŞLEM", "USER"}));

    // Esc closes; the title-bar close does not.
    viewer.show();
    viewer.close();
    QVERIFY(viewer.isVisible());
    QTest::keyClick(&viewer, Qt::Key_Escape);
    QVERIFY(!viewer.isVisible());
    window.logic().endProgram();
    window.close();
}

void TestMainWindow::taskWindowsFitALaptopScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"slip list", "entry slip", "exit slip", "entry slip finder", "stock picker", "stock list",
                             "consumables ledger", "durables ledger", "system settings", "audit viewer", "users",
                             "password change", "login"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// A 1366×768 office laptop less its task bar; each window opens there and can be resized.
void TestMainWindow::taskWindowsFitALaptopScreen()
{
    QFETCH(QString, window);
    ScriptedMessages messages;
    MainWindow main(messages);
    TaskWindows& w = main.windows();
    const QHash<QString, std::function<QWidget*()>> build{
        {QStringLiteral("slip list"), [&w] { return static_cast<QWidget*>(&w.slipList()); }},
        {QStringLiteral("entry slip"), [&w] { return static_cast<QWidget*>(&w.entrySlip()); }},
        {QStringLiteral("exit slip"), [&w] { return static_cast<QWidget*>(&w.exitSlip()); }},
        {QStringLiteral("entry slip finder"), [&w] { return static_cast<QWidget*>(&w.entrySlipFinder()); }},
        {QStringLiteral("stock picker"), [&w] { return static_cast<QWidget*>(&w.stockPicker()); }},
        {QStringLiteral("stock list"), [&w] { return static_cast<QWidget*>(&w.stockList()); }},
        {QStringLiteral("consumables ledger"), [&w] { return static_cast<QWidget*>(&w.consumablesLedger()); }},
        {QStringLiteral("durables ledger"), [&w] { return static_cast<QWidget*>(&w.durablesLedger()); }},
        {QStringLiteral("system settings"), [&w] { return static_cast<QWidget*>(&w.systemSettings()); }},
        {QStringLiteral("audit viewer"), [&w] { return static_cast<QWidget*>(&w.auditViewer()); }},
        {QStringLiteral("users"), [&w] { return static_cast<QWidget*>(&w.users()); }},
        {QStringLiteral("password change"), [&w] { return static_cast<QWidget*>(&w.passwordChange()); }},
        {QStringLiteral("login"), [&w] { return static_cast<QWidget*>(&w.login()); }},
    };
    QVERIFY(build.contains(window));
    QWidget* widget = build.value(window)();
    const QSize screen(1366, 720);
    const QSize least = widget->minimumSize().expandedTo(widget->minimumSizeHint());
    QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
             qPrintable(QStringLiteral("needs %1×%2").arg(least.width()).arg(least.height())));
    QVERIFY2(widget->size().width() <= screen.width() && widget->size().height() <= screen.height(),
             qPrintable(QStringLiteral("opens at %1×%2").arg(widget->width()).arg(widget->height())));
    QVERIFY(widget->maximumSize().width() > least.width() || widget->maximumSize().height() > least.height() ||
            window == QStringLiteral("login") || window == QStringLiteral("password change"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
