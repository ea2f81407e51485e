// Hostile input in the user record: the name, the password and its confirmation, and the two
// description fields. Each is stored as typed (the password as its hash) or refused with a clear
// message, and a refused save leaves no user and no rights behind for another workstation.
#include "app/userrecordlogic.h"
#include "data/passwordhash.h"
#include "slips/slipfixture.h"
#include "support/hostileinput.h"
#include "support/testenvironment.h"

// One slip workstation database serves every row; m_check is a separate connection, so committed()
// shows only what another workstation would find.
class TestUserInput : public QObject {
    Q_OBJECT

private slots:
    // One database for every row; each row starts from the seeded users (see init).
    void initTestCase()
    {
        TestEnvironment::init();
        openSlipWorkstation(m_db, m_ws);
        if (!QTest::currentTestFailed())
            m_check = m_db->openExtra(QStringLiteral("check"));
    }
    void init()
    {
        QVERIFY(m_ws);
        // Rolls back whatever the previous row left open, deletes every user and right with HNO
        // above 1 and all IZLEM rows, then commits, so each row starts from the seeded users.
        QVERIFY(!m_ws->dm.rollback());
        for (const char* sql :
             {"DELETE FROM RIGHTS WHERE HNO > 1", "DELETE FROM USERS WHERE HNO > 1", "DELETE FROM IZLEM"})
            QVERIFY(!Query::run(m_ws->dm.mainConnection(), QString::fromLatin1(sql)));
        QVERIFY(!m_ws->dm.commit());
    }
    void cleanupTestCase()
    {
        m_check = QSqlDatabase();
        m_ws.reset();
        m_db.reset();
    }
    void texts_data();
    void texts();

private:
    QString committed() const
    {
        // With 3 users and 5 rights this returns "3/5"; an equal text before and after a save
        // means no USERS or RIGHTS row was committed.
        return scalar(m_check, "SELECT (SELECT COUNT(*) FROM USERS) || '/' || (SELECT COUNT(*) FROM RIGHTS) FROM "
                               "RDB$DATABASE")
            .toString();
    }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
    QSqlDatabase m_check;
};

void TestUserInput::texts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Every field is crossed with every hostile text, and each row is named by the field, a space
    // and the text's name.
    for (const char* field : {"USR", "PSSWD", "ACIK", "ACIK1"})
        for (const auto& [name, text] : HostileInput::texts())
            QTest::newRow(qPrintable(QLatin1String(field) + QLatin1Char(' ') + QLatin1String(name)))
                << QString::fromLatin1(field) << text;
}

void TestUserInput::texts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    const QString before = committed();
    UserRecordLogic record(m_ws->session);
    QVERIFY(!record.startNew());
    record.usr = QStringLiteral("VELI");
    record.password = record.confirmation = QStringLiteral("uzun-parola-2026");
    // Setting PSSWD sets the confirmation to the same value, so a refusal cannot come from a
    // mismatch.
    const auto set = [&](const QString& value) {
        if (field == QLatin1String("USR"))
            record.usr = value;
        else if (field == QLatin1String("PSSWD"))
            record.password = record.confirmation = value;
        else if (field == QLatin1String("ACIK"))
            record.acik = value;
        else
            record.acik1 = value;
    };
    set(text);
    m_ws->messages.clear();
    // An accepted save must show no message and store the text. It is compared trimmed, and the
    // password is checked only through PasswordHash::verify because the hash is stored.
    if (record.save()) {
        QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        const QVariant stored = scalar(
            m_check,
            QStringLiteral("SELECT %1 FROM USERS WHERE HNO = ?").arg(field == QLatin1String("PSSWD") ? "PSSWD" : field),
            {record.hno});
        if (field == QLatin1String("PSSWD"))
            QVERIFY(PasswordHash::verify(stored.toString(), text));
        else
            QCOMPARE(stored.toString().trimmed(), text.trimmed());
        return;
    }
    // A refusal must show exactly one message that HostileInput::isClear accepts and commit
    // nothing. Fixing the field and saving the same record must then succeed, so the refusal left
    // nothing in the way.
    QCOMPARE(m_ws->messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_ws->messages.last()), qPrintable(m_ws->messages.last()));
    QCOMPARE(committed(), before);
    set(QStringLiteral("DUZELTILDI"));
    m_ws->messages.clear();
    QVERIFY2(record.save(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
    QVERIFY(committed() != before);
}

QTEST_GUILESS_MAIN(TestUserInput)
#include "tst_userinput.moc"
