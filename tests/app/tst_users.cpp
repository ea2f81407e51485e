// Users, login and rights: the login rules, the menu a rights table leaves, the user record and
// its rights, the guards of the user window, and passwords kept only as hashes.
#include "app/logindialog.h"
#include "app/loginlogic.h"
#include "app/mainwindow.h"
#include "app/menurights.h"
#include "app/passwordchangelogic.h"
#include "app/useradminlogic.h"
#include "app/useradminwindow.h"
#include "app/userrecordlogic.h"
#include "data/passwordhash.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// A user with the given password; rights all "E" unless given.
void addUser(QSqlDatabase db, int hno, const QString& usr, const QString& password, const QString& ozel = "0")
{
    // Stores only the hash of the password, sets ACIK to the name followed by " ADI", and puts the
    // given OZEL, which is "0" unless a unit code is passed. A failing QVERIFY here returns from
    // addUser only, but the test is still marked failed.
    QVERIFY(!Query::run(
        db, QStringLiteral("INSERT INTO USERS (USR, HNO, PSSWD, ACIK, ACIK1, OZEL) VALUES (?, ?, ?, ?, '', ?)"),
        {usr, hno, PasswordHash::hash(password), usr + QStringLiteral(" ADI"), ozel}));
    // Copies every RIGHTS row of user 1 to the new number with all four flags set to 'E'. The new
    // user therefore has exactly as many rights rows as user 1.
    QVERIFY(!Query::run(db,
                        QStringLiteral("INSERT INTO RIGHTS (HNO, KOD, G, K, D, S) "
                                       "SELECT ?, KOD, 'E', 'E', 'E', 'E' FROM RIGHTS WHERE HNO = 1"),
                        {hno}));
}

} // namespace

// Each test function gets a fresh database from init() and runs through the session of m_logic.
// Some tests drop m_logic and let a MainWindow build its own logic over the same settings.
class TestUsers : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before init() is called for the first test function.
    void initTestCase() { TestEnvironment::init(); }
    // Runs before every test function, so no test sees rows or settings that an earlier test left
    // behind.
    void init();
    // Runs after every test function and drops the logic before the database it is connected to.
    void cleanup();

    void loginAttempts_data();
    void loginAttempts();
    void commandLineLoginNeverRestricts();
    void menuByRights_data();
    void menuByRights();
    void userRecordValidation_data();
    void userRecordValidation();
    void newUserGetsRightsOfUserOne();
    void userWindowGuards();
    void failedUserWriteLeavesNothingPending_data();
    void failedUserWriteLeavesNothingPending();
    void passwordChange();
    void loginsOffLeaveEverythingVisible();
    void loginsOnWithoutAnyPasswordSayHowToGetIn();
    void loginWindowWithUnitBoundUser();
    void userListExport();

private:
    // Owns the test database. It is reset last in cleanup() so that the logic's connection goes
    // first.
    std::unique_ptr<TestDatabase> m_db;
    // Records each message shown and each question asked, and answers questions from its queued
    // answers. Tests read shown, asked and last() from it.
    std::unique_ptr<ScriptedMessages> m_messages;
    // Declared last so that it is destroyed before the ScriptedMessages it was built over.
    std::unique_ptr<MainWindowLogic> m_logic;
};

// Builds the data every test uses: users 2 (ALI) and 3 (AYSE, bound to unit B01) and unit B01 with
// its name. It also gives user 1 the password "servis" and switches logins on with UDUR '1'. The
// logic then connects through the settings store.
void TestUsers::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    QSqlDatabase db = m_db->db();
    addUser(db, 2, QStringLiteral("ALI"), QStringLiteral("Gizli-123"));
    addUser(db, 3, QStringLiteral("AYSE"), QStringLiteral("ayse"), QStringLiteral("B01"));
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('B01', 'MALİ HİZMETLER')")));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE USERS SET PSSWD = ? WHERE HNO = 1"),
                        {PasswordHash::hash(QStringLiteral("servis"))}));
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE TANIM SET UDUR = '1'")));
    // Drops this handle before the test database is closed, so no copy of the connection outlives
    // the close.
    db = QSqlDatabase();
    m_db->close();
    // The store is cleared first so that values from another test cannot reach the connection. YOL
    // points the logic at the folder of the test database.
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    store->clear();
    store->setValue(QStringLiteral("YIL"), QStringLiteral("2026"));
    store->setValue(QStringLiteral("YOL"), m_db->folder());
    m_messages = std::make_unique<ScriptedMessages>();
    m_logic = std::make_unique<MainWindowLogic>(*m_messages);
    // Connects through the settings just written; connectionFailed must stay false for any later
    // step to mean anything.
    m_logic->connectDatabase();
    QVERIFY(!m_logic->connectionFailed);
    m_logic->readSettingsRow();
}

void TestUsers::cleanup()
{
    m_logic.reset();
    m_db.reset();
}

void TestUsers::loginAttempts_data()
{
    // Each row presses "Tamam" once per entry, always with the name ALI. The result column holds 1
    // for a successful login and 2 when the program is to end.
    QTest::addColumn<QStringList>("passwords"); // one per press of "Tamam"
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");
    const QString wrong = QStringLiteral(" YANLIŞ ŞİFRE ");
    QTest::newRow("right at once") << QStringList{"Gizli-123"} << 1 << QStringList{};
    QTest::newRow("right on the fourth") << QStringList{"a", "b", "c", "Gizli-123"} << 1
                                         << QStringList{wrong, wrong, wrong};
    // The fourth password differs from the right one only in its first letter's case, so a match
    // must respect case. Four wrong passwords end the program, while three wrong ones followed by
    // the right one still log in.
    QTest::newRow("four wrong end the program")
        << QStringList{"a", "b", "c", "gizli-123"} << 2 << QStringList{wrong, wrong, wrong, wrong};
}

void TestUsers::loginAttempts()
{
    QFETCH(QStringList, passwords);
    QFETCH(int, result);
    QFETCH(QStringList, messages);
    LoginLogic login(m_logic->session());
    login.activate();
    // Activation fills the name field with ZEMU before anything is typed.
    QCOMPARE(login.name, QStringLiteral("ZEMU"));
    LoginLogic::Focus focus = LoginLogic::Focus::Name;
    for (const QString& p : passwords) {
        // Guards that the dialog has not closed before every password is used, so a row cannot
        // pass by closing early.
        QVERIFY(focus != LoginLogic::Focus::Closed);
        focus = login.accept(QStringLiteral("ALI"), p);
    }
    QCOMPARE(focus, LoginLogic::Focus::Closed);
    QCOMPARE(login.result, result);
    QCOMPARE(m_messages->shown, messages);
    // A successful login leaves user number 2 in the session.
    if (result == 1)
        QCOMPARE(m_logic->session().user.number, 2);

    // A name in other letter case is not the user.
    m_messages->clear();
    // Activation again makes the same LoginLogic usable for a second attempt after it has closed.
    login.activate();
    // Name matching respects case: "ali" is refused with the name message, and focus goes back to
    // the name field, not the password.
    QCOMPARE(login.accept(QStringLiteral("ali"), QStringLiteral("Gizli-123")), LoginLogic::Focus::Name);
    QCOMPARE(m_messages->shown, QStringList{" KULLANICI ADI HATALI"});
}

// A login from the command-line arguments checks the password but leaves the unit restriction at
// "0". The dialog path, for the same user, sets the restriction to her OZEL value.
void TestUsers::commandLineLoginNeverRestricts()
{
    LoginLogic login(m_logic->session());
    // A wrong password returns false here.
    QVERIFY(!login.commandLine({QStringLiteral("AYSE"), QStringLiteral("yanlış")}));
    QVERIFY(login.commandLine({QStringLiteral("AYSE"), QStringLiteral("ayse")}));
    QCOMPARE(m_logic->session().user.label, QStringLiteral("AYSE"));
    QCOMPARE(m_logic->session().user.unitRestriction, QStringLiteral("0"));

    // Through the dialog the same user is bound to her unit.
    login.activate();
    QCOMPARE(login.accept(QStringLiteral("AYSE"), QStringLiteral("ayse")), LoginLogic::Focus::Closed);
    QCOMPARE(m_logic->session().user.unitRestriction, QStringLiteral("B01"));
}

void TestUsers::menuByRights_data()
{
    // A space-separated list of codes whose G flag is "H". The hidden list holds the exact
    // captions expected, in order. reports and definitions say whether the whole Reports or
    // Definitions menu is hidden.
    QTest::addColumn<QString>("refused"); // codes whose G is "H"
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<bool>("definitions");
    QTest::newRow("all allowed") << "" << QStringList{} << false << false;
    QTest::newRow("requests") << "1" << QStringList{"Taşınır İstek İşlemleri"} << false << false;
    QTest::newRow("custody by 4") << "4" << QStringList{"Zimmet İşlemleri"} << false << false;
    QTest::newRow("codes 1-4") << "1 2 3 4"
                               << QStringList{"Taşınır İstek İşlemleri", "Taşınır Hareketleri", "Zimmet İşlemleri"}
                               << true << false;
    // Refusing codes 1 to 3 hides the custody entry and the reports even though code 4 stays
    // allowed. In these rows, the reports menu is hidden when code 11 is refused or when codes 1
    // to 3 are.
    QTest::newRow("codes 1-3, custody left to code 4")
        << "1 2 3" << QStringList{"Taşınır İstek İşlemleri", "Taşınır Hareketleri", "Zimmet İşlemleri"} << true
        << false;
    QTest::newRow("reports") << "11" << QStringList{} << true << false;
    QTest::newRow("users and log") << "26 29" << QStringList{"Kullanıcı Tanımları", "İşlem İzleme"} << false << false;
    QTest::newRow("database") << "27" << QStringList{"Veritabanı Tanımları", "Yedekleme", "Geri Yükleme"} << false
                              << false;
    // Only when every code from 21 to 29 is refused does the whole Definitions menu go, along with
    // all eleven entries.
    QTest::newRow("codes 21-29") << "21 22 23 24 25 26 27 28 29"
                                 << QStringList{"Genel Tanımlar",
                                                "Harcama Birimi Tanımları",
                                                "Ambar Tanımları",
                                                "Kurum/ Firma Tanımları",
                                                "Taşınır Kod Listesi",
                                                "Kullanıcı Tanımları",
                                                "Veritabanı Tanımları",
                                                "Şifre Değiş",
                                                "Yedekleme",
                                                "Geri Yükleme",
                                                "İşlem İzleme"}
                                 << false << true;
}

void TestUsers::menuByRights()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, hidden);
    QFETCH(bool, reports);
    QFETCH(bool, definitions);
    QList<RightsTable::Row> rows;
    const QStringList codes = refused.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Builds one row for each of the 14 codes. G is "H" only for codes in the refused list, and
    // the other three flags are always "E", so only G decides the outcome here.
    for (int kod : {1, 2, 3, 4, 11, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        rows << RightsTable::Row{kod, codes.contains(QString::number(kod)) ? "H" : "E", "E", "E", "E"};
    RightsTable rights;
    rights.setRows(rows);
    const MenuRights::Result r = MenuRights::applyRights(rights, QStringLiteral("ALI"));
    QCOMPARE(r.hiddenEntries, hidden);
    QCOMPARE(r.hideReports, reports);
    QCOMPARE(r.hideDefinitions, definitions);
    // Service entries depend on the user name, not on rights. With the same table, ALI never sees
    // them and ZEMU always does.
    QVERIFY(!r.showServiceEntries);
    QVERIFY(MenuRights::applyRights(rights, QStringLiteral("ZEMU")).showServiceEntries);
}

void TestUsers::userRecordValidation_data()
{
    // The rows check the order of the validations: an empty name is reported before a password
    // mismatch, and a taken name before a save. The focus column is the field the record points
    // the user back to, or None once the record is saved.
    QTest::addColumn<QString>("usr");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    using F = UserRecordLogic::Field;
    QTest::newRow("empty name first") << ""
                                      << "a"
                                      << "b"
                                      << "KULLANICI ADI HATALI.." << int(F::Name);
    QTest::newRow("confirmation") << "VELI"
                                  << "a"
                                  << "b"
                                  << "ŞİFRENİZİ KONTROL EDİNİZ.." << int(F::Password);
    QTest::newRow("name taken") << "ALI"
                                << "a"
                                << "a"
                                << "BU KULLANICI ADI KAYITLIDIR.." << int(F::Name);
    QTest::newRow("saved") << "VELI"
                           << "uzun-parola-2026"
                           << "uzun-parola-2026"
                           << "" << int(F::None);
}

// Every row starts a new record, which must get number 4 because users 1 to 3 already exist. The
// unit is chosen by its name, "MALİ HİZMETLER", which must resolve to code B01.
void TestUsers::userRecordValidation()
{
    QFETCH(QString, usr);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(int, focus);
    UserRecordLogic record(m_logic->session());
    QVERIFY(!record.startNew());
    QCOMPARE(record.hno, 4);
    record.usr = usr;
    record.password = password;
    record.confirmation = confirmation;
    record.chooseUnit(QStringLiteral("MALİ HİZMETLER"));
    // save() returns true exactly when the row expects no message, and shows at most that one
    // message.
    QCOMPARE(record.save(), message.isEmpty());
    QCOMPARE(m_messages->shown, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(int(record.focus), focus);
    if (message.isEmpty()) {
        // Longer than five characters, stored only as a hash that verifies.
        const QString stored =
            Query::scalar(m_logic->dm().mainConnection(), QStringLiteral("SELECT PSSWD FROM USERS WHERE USR = 'VELI'"))
                .toString();
        QVERIFY(!stored.contains(password));
        QVERIFY(PasswordHash::verify(stored, password));
        // Choosing the unit by name stored its code B01 in OZEL.
        QCOMPARE(Query::scalar(m_logic->dm().mainConnection(), QStringLiteral("SELECT OZEL FROM USERS WHERE HNO = 4"))
                     .toString(),
                 QStringLiteral("B01"));
        // A saved new user writes an IZLEM row under BOLUM 'USER' with TUR 'Y'. Its text holds the
        // number, the name and the description, which is empty here, followed by the unit code.
        QCOMPARE(Query::scalar(m_logic->dm().mainConnection(),
                               QStringLiteral("SELECT ACIK FROM IZLEM WHERE BOLUM = 'USER' AND TUR = 'Y'"))
                     .toString(),
                 QStringLiteral("No:4 Adı:VELI Açık:  B01"));
    }
}

// A user saved with nothing but a name is valid and gets as many rights rows as user 1. Every row
// has K 'H', D 'E' and S 'H', and G is 'E' for every code except 26, where it is 'H'.
void TestUsers::newUserGetsRightsOfUserOne()
{
    UserRecordLogic record(m_logic->session());
    QVERIFY(!record.startNew());
    record.usr = QStringLiteral("YENI");
    QVERIFY(record.save());
    QSqlDatabase db = m_logic->dm().mainConnection();
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE HNO = ?"), {record.hno}),
             Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE HNO = 1")));
    // Counts the rows that break that pattern and expects none.
    QCOMPARE(Query::scalar(db,
                           QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE HNO = ? AND NOT "
                                          "(K = 'H' AND D = 'E' AND S = 'H' AND G = IIF(KOD = 26, 'H', 'E'))"),
                           {record.hno})
                 .toInt(),
             0);

    // Changing the user without typing a password keeps the stored one.
    const QString before = Query::scalar(db, QStringLiteral("SELECT PSSWD FROM USERS WHERE USR = 'YENI'")).toString();
    // startChange loads the saved user back by its number; an empty password on save then leaves
    // PSSWD untouched.
    QVERIFY(!record.startChange(record.hno));
    record.acik = QStringLiteral("Yeni Kullanıcı");
    QVERIFY(record.save());
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT PSSWD FROM USERS WHERE USR = 'YENI'")).toString(), before);
}

// ALI logs in through the dialog and finishLogin makes him the active user. askOwnPassword pops
// one typed entry per call and returns nullopt when none is left, so typed is refilled before
// every guarded step.
void TestUsers::userWindowGuards()
{
    Session& s = m_logic->session();
    LoginLogic login(s);
    login.activate();
    QCOMPARE(login.accept(QStringLiteral("ALI"), QStringLiteral("Gizli-123")), LoginLogic::Focus::Closed);
    login.finishLogin(QStringLiteral("ALI"));

    UserAdminLogic admin(s);
    QStringList typed;
    admin.askOwnPassword = [&typed]() -> std::optional<QString> {
        if (typed.isEmpty())
            return std::nullopt;
        return typed.takeFirst();
    };
    QVERIFY(!admin.activate());
    // User 2 starts with every right set to 'E', so all three buttons are enabled.
    QVERIFY(admin.newEnabled && admin.changeEnabled && admin.deleteEnabled);
    // Finds a listed user by name and returns a default User when the name is not listed.
    auto user = [&admin](const QString& name) {
        for (const auto& u : admin.users())
            if (u.usr == name)
                return u;
        return UserAdminLogic::User{};
    };

    // ZEMU is refused with its own message while typed is still empty, so this refusal does not
    // depend on a password answer.
    QVERIFY(!admin.mayChange(user("ZEMU")));
    QCOMPARE(m_messages->last(), QStringLiteral("DİKKAT! Bu Kullanıcı üzerinde değişiklik yapamazsınız."));
    QVERIFY(!admin.mayEditRights(user("ZEMU")));
    QCOMPARE(m_messages->last(), QStringLiteral("ZEMU Kullanıcısının Yetkilerini Değiştiremezsiniz...."));

    typed = {QStringLiteral("yanlış")};
    // A wrong own password refuses a change of another user; the right one permits it.
    QVERIFY(!admin.mayChange(user("AYSE")));
    QCOMPARE(m_messages->last(), QStringLiteral("Yanlış Şifre Girdiniz..."));
    typed = {QStringLiteral("Gizli-123")};
    QVERIFY(admin.mayChange(user("AYSE")));

    typed = {QStringLiteral("Gizli-123")};
    // ZEMU cannot be deleted, nor can the active user ALI, even with the right password.
    QVERIFY(!admin.deleteUser(user("ZEMU")));
    QCOMPARE(m_messages->last(), QStringLiteral("ZEMU Kullanıcısını Silemezsiniz...."));
    typed = {QStringLiteral("Gizli-123")};
    QVERIFY(!admin.deleteUser(user("ALI")));
    QCOMPARE(m_messages->last(), QStringLiteral("DİKKAT! Aktif Kullanıcı Silinemez...."));

    typed = {QStringLiteral("Gizli-123")};
    // The confirmation is answered No, so AYSE stays. Only the second attempt, answered Yes,
    // deletes her.
    m_messages->answers = {Messages::Answer::No};
    QVERIFY(!admin.deleteUser(user("AYSE")));
    typed = {QStringLiteral("Gizli-123")};
    m_messages->answers = {Messages::Answer::Yes};
    QVERIFY(admin.deleteUser(user("AYSE")));
    QCOMPARE(m_messages->asked.last(), QStringLiteral("BU KULLANICI SİLİNECEKTİR ONAYLIYORMUSUNUZ"));
    QSqlDatabase db = m_logic->dm().mainConnection();
    // Deleting a user also removes her rights rows and writes an IZLEM row of TUR 'S' describing
    // her.
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE HNO = 3")).toInt(), 0);
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT ACIK FROM IZLEM WHERE TUR = 'S'")).toString(),
             QStringLiteral("No:3 Adı:AYSE Açık:AYSE ADI"));

    // Without the right to add users, rights cannot be edited either.
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE RIGHTS SET K = 'H' WHERE HNO = 2 AND KOD = 26")));
    // Refusing K on code 26 takes effect only after the session's rights are reloaded for user 2
    // and the window is activated again. From then on, adding users and editing rights are both
    // refused.
    s.rights.copyRights(db, 2);
    QVERIFY(!admin.activate());
    QVERIFY(!admin.newEnabled);
    QVERIFY(!admin.mayEditRights(user("ALI")));
    QCOMPARE(m_messages->last(), QStringLiteral("İşlem Yapma Yetkiniz Yoktur.."));
}

void TestUsers::failedUserWriteLeavesNothingPending_data()
{
    // Each trigger raises E_REFUSE at the last step of a user write. The deletion row fails on the
    // USERS row after the rights rows are gone, and the other fails on the RIGHTS row of code 26
    // while a new user is saved.
    QTest::addColumn<QString>("trigger"); // makes the write fail at its last step
    QTest::addColumn<bool>("deletion");
    QTest::newRow("deleting the user row fails after the rights were deleted")
        << QStringLiteral("CREATE TRIGGER TR_REFUSE FOR USERS BEFORE DELETE AS BEGIN EXCEPTION E_REFUSE; END") << true;
    QTest::newRow("saving a new user fails after its rights were written")
        << QStringLiteral("CREATE TRIGGER TR_REFUSE FOR RIGHTS AFTER INSERT AS BEGIN "
                          "IF (NEW.KOD = 26) THEN EXCEPTION E_REFUSE; END")
        << false;
}

// A failed user write must neither leave half of itself pending in the main transaction (to be
// committed by the next save anywhere) nor undo other windows' unsaved work.
void TestUsers::failedUserWriteLeavesNothingPending()
{
    QFETCH(QString, trigger);
    QFETCH(bool, deletion);
    DataModule& dm = m_logic->dm();
    QSqlDatabase db = dm.mainConnection();
    // The exception and trigger are committed first, so they are not part of the pending work the
    // test inspects.
    QVERIFY(!Query::run(db, QStringLiteral("CREATE EXCEPTION E_REFUSE 'refused'")));
    QVERIFY(!Query::run(db, trigger));
    QVERIFY(!dm.commit());
    const QString rightsRows = QStringLiteral("SELECT COUNT(*) FROM RIGHTS");
    // The rights count before the failed write, which must hold both before and after the next
    // commit.
    const int rightsBefore = Query::scalar(db, rightsRows).toInt();
    // Another window's work, not saved yet.
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO OLCU (OLCU) VALUES ('ZZTEST')")));

    Session& s = m_logic->session();
    if (deletion) {
        UserAdminLogic admin(s);
        QVERIFY(!admin.activate());
        UserAdminLogic::User ayse;
        for (const auto& u : admin.users())
            if (u.usr == QLatin1String("AYSE"))
                ayse = u;
        QVERIFY(admin.removeUser(ayse));
    } else {
        UserRecordLogic record(s);
        QVERIFY(!record.startNew());
        record.usr = QStringLiteral("VELI");
        record.password = record.confirmation = QStringLiteral("veli");
        // The save fails, and its message carries the text raised by the exception.
        QVERIFY(!record.save());
        QVERIFY(m_messages->last().contains(QStringLiteral("refused")));
    }
    // Straight after the failure nothing of the write is left, yet the other window's uncommitted
    // OLCU row is still there.
    QCOMPARE(Query::scalar(db, rightsRows).toInt(), rightsBefore);
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'ZZTEST'")).toInt(), 1);
    // Committing now must not bring any part of the failed write back: the rights count is
    // unchanged and no VELI row exists.
    QVERIFY(!dm.commit());
    QCOMPARE(Query::scalar(db, rightsRows).toInt(), rightsBefore);
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM USERS WHERE USR = 'VELI'")).toInt(), 0);
}

// With logins on and every password emptied, the first activation does not ask for a login. It
// permits exiting and shows one message saying how to give the service user a password.
void TestUsers::loginsOnWithoutAnyPasswordSayHowToGetIn()
{
    // Committed at once so the activation reads the emptied passwords.
    QVERIFY(!Query::run(m_logic->dm().mainConnection(), QStringLiteral("UPDATE USERS SET PSSWD = ''")));
    QVERIFY(!m_logic->dm().commit());
    bool asked = false;
    m_logic->login = [&asked] {
        asked = true;
        return false;
    };
    QVERIFY(!m_logic->firstActivation());
    QVERIFY(!asked);
    QVERIFY(m_logic->exitPermitted);
    QCOMPARE(m_messages->shown,
             QStringList{QStringLiteral("DİKKAT! Kullanıcı girişi açık, fakat hiçbir kullanıcının şifresi yok.\n"
                                        "Servis kullanıcısına (ZEMU) şifre vermek için: zentaro-cli set-password "
                                        "--year <yıl> --folder <veritabanı klasörü>")});
}

// ALI logs in from the command line and his rights are loaded so that saving is enabled. The old
// password is checked before the new pair, and a changed password must then work for a new login.
void TestUsers::passwordChange()
{
    Session& s = m_logic->session();
    QVERIFY(LoginLogic(s).commandLine({QStringLiteral("ALI"), QStringLiteral("Gizli-123")}));
    s.rights.copyRights(m_logic->dm().mainConnection(), 2);
    PasswordChangeLogic change(s);
    QVERIFY(change.saveEnabled());
    QVERIFY(!change.save(QStringLiteral("x"), QStringLiteral("yeni"), QStringLiteral("yeni")));
    QCOMPARE(m_messages->last(), QStringLiteral("ESKİ ŞİFRE HATALI.."));
    QVERIFY(!change.save(QStringLiteral("Gizli-123"), QStringLiteral("yeni"), QStringLiteral("yeni2")));
    QCOMPARE(m_messages->last(), QStringLiteral("ŞİFRENİZİ KONTROL EDİNİZ.."));
    QVERIFY(change.save(QStringLiteral("Gizli-123"), QStringLiteral("Yeni-Parola"), QStringLiteral("Yeni-Parola")));
    QVERIFY(LoginLogic(s).commandLine({QStringLiteral("ALI"), QStringLiteral("Yeni-Parola")}));
}

// With UDUR '0', logins are off. The window never calls the login hook and leaves entries visible
// that depend on several different rights codes.
void TestUsers::loginsOffLeaveEverythingVisible()
{
    QVERIFY(!Query::run(m_logic->dm().mainConnection(), QStringLiteral("UPDATE TANIM SET UDUR = '0'")));
    m_logic->dm().commit();
    // The test's own logic is dropped so that MainWindow connects through its own logic.
    m_logic.reset();
    ScriptedMessages messages;
    MainWindow window(messages);
    bool asked = false;
    window.logic().login = [&asked] {
        asked = true;
        return false;
    };
    window.show();
    // Waits, while the event loop runs, until the window has finished its first activation.
    QTRY_VERIFY(window.logic().activatedOnce);
    QVERIFY(!asked);
    for (const char* caption : {"Taşınır İstek İşlemleri", "Kullanıcı Tanımları", "Genel Tanımlar", "İşlem İzleme"})
        QVERIFY2(window.action(QString::fromUtf8(caption))->isVisible(), caption);
    // Ends the program through the logic before closing the window.
    window.logic().endProgram();
    window.close();
}

// AYSE is refused G on codes 1 to 4 and then logs in through the real dialog. Her unit must show
// in the status bar, and the entries and the Reports menu those codes govern must be hidden.
void TestUsers::loginWindowWithUnitBoundUser()
{
    QSqlDatabase db = m_logic->dm().mainConnection();
    QVERIFY(!Query::run(db, QStringLiteral("UPDATE RIGHTS SET G = 'H' WHERE HNO = 3 AND KOD IN (1, 2, 3, 4)")));
    // Committed and the logic dropped so that the new window reads these rights through its own
    // connection.
    m_logic->dm().commit();
    db = QSqlDatabase();
    m_logic.reset();

    ScriptedMessages messages;
    MainWindow window(messages);
    // The dialog is modal: type into it once it shows.
    QString prefilled;
    bool passwordFocused = false;
    // The login dialog is modal, so the test cannot type after show() returns. This timer polls
    // every 20 ms and does the typing from inside the event loop once the dialog is visible.
    QTimer typist;
    typist.setInterval(20);
    connect(&typist, &QTimer::timeout, &window, [&] {
        LoginDialog* dialog = window.loginDialog();
        if (!dialog->isVisible())
            return;
        // Stopped first so that the typing runs only once.
        typist.stop();
        prefilled = dialog->nameEdit()->text();
        dialog->nameEdit()->setText(QStringLiteral("AYSE"));
        QTest::keyClick(dialog->nameEdit(), Qt::Key_Return);
        // Return in the name field must move focus to the password field; this records whether it
        // did before the password is typed.
        passwordFocused = dialog->focusWidget() == dialog->passwordEdit();
        QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("ayse"));
        QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
    });
    typist.start();
    window.show();
    QTRY_VERIFY(window.logic().activatedOnce);
    // A correct login through the dialog shows no message.
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(prefilled, QStringLiteral("ZEMU"));
    QVERIFY(passwordFocused);
    QCOMPARE(window.statusText(QStringLiteral("unit")), QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(window.statusText(QStringLiteral("user")), QStringLiteral("Kullanıcı:AYSE"));
    QVERIFY(!window.action(QStringLiteral("Taşınır Hareketleri"))->isVisible());
    QVERIFY(!window.action(QStringLiteral("Devir İşlemleri"))->isVisible());
    QVERIFY(!window.action(QStringLiteral("Enflasyon Düzeltme Fişi"))->isVisible());
    bool reportsVisible = true;
    // The Reports menu is found by its object name among the menu bar's direct children. If it is
    // missing, reportsVisible stays true and the check fails.
    for (QMenu* m : window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (m->objectName() == QLatin1String("Raporlar"))
            reportsVisible = m->menuAction()->isVisible();
    QVERIFY(!reportsVisible);
    window.logic().endProgram();
    window.close();
}

// The opener is replaced so that the export only reports the written path and opens nothing. The
// workbook is then read back and deleted.
void TestUsers::userListExport()
{
    UserAdminWindow window(m_logic->session());
    window.activate();
    QString written;
    window.exportOpener = [&written](const QString& path) {
        written = path;
        return true;
    };
    // The outcome is Opened because the replacement opener returned true.
    QCOMPARE(window.exportUsers().outcome, GridExport::Outcome::Opened);
    XlsxReader book;
    QVERIFY2(book.load(written), qPrintable(book.error()));
    // The title sits in A2 and the column headers in row 6.
    QCOMPARE(book.cell(QStringLiteral("A2")).value, QStringLiteral("                             KULLANICI TANIMLARI"));
    QCOMPARE(book.cell(QStringLiteral("A6")).value, QStringLiteral("Kullanıcı Adı"));
    QCOMPARE(book.cell(QStringLiteral("C6")).value, QStringLiteral("Birimi"));
    QStringList names;
    // The users fill rows 7 to 9. They are sorted before comparing so that the check does not
    // depend on the order they were listed in.
    for (int row = 7; row <= 9; ++row)
        names << book.cell(QStringLiteral("A%1").arg(row)).value;
    names.sort();
    QCOMPARE(names, (QStringList{"ALI", "AYSE", "ZEMU"}));
    QFile::remove(written);
}

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
