/*
 * Maps the TANIM version text to a number, picks the one upgrade step that number needs, and runs
 * that step. A Step carries statements in three groups. ignoredBefore and ignoredAfter run one by
 * one through runIgnoringErrors, each committed, while main runs with the version update in a
 * single transaction. run commits pending work first and, after a successful main commit,
 * re-grants rights to the program users.
 */
#include "data/schemaupgrade.h"

#include "data/codeplan.h"
#include "data/schemaversion.h"
#include "platform/db/datamodule.h"
#include "platform/db/dbusers.h"
#include "platform/db/query.h"

#include <QStringList>

namespace {

const char* const kSetVersion = R"(UPDATE TANIM SET VER = ?)";
const char* const kScopeColumn = R"(
    SELECT COUNT(*) FROM RDB$RELATION_FIELDS
    WHERE RDB$RELATION_NAME = 'TANIM' AND RDB$FIELD_NAME = 'BFISNODUR')";

struct Step {
    // Matched against Decision::step; version is the text written into TANIM.VER.
    const char* name;
    const char* version;
    QStringList ignoredBefore; // run first, each committed; the group stops at its first failure
    QStringList main;          // one transaction with the version update
    QStringList ignoredAfter;  // after the commit and message
    // The settings loader adds TANIM.BFISNODUR before the version check runs; a step that adds
    // the same column must not fail on it, or the database could never be upgraded.
    bool mainSkipsPresentScopeColumn = false;
};

const QList<Step>& steps()
{
    static const QList<Step> all = {
        {"VER11002",
         "11.002",
         {},
         {QStringLiteral("ALTER TABLE TEKLIF ADD YM DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE TANIM ADD YMAKT VARCHAR(1)")},
         {}},
        {"VER14001",
         "14.001",
         {},
         {QStringLiteral("ALTER TABLE TISLEM ADD MKAYNO INTEGER"),
          QStringLiteral("ALTER TABLE TANIM ADD UYEDUR VARCHAR(1)"),
          QStringLiteral("ALTER TABLE BIRIM ADD KBAS VARCHAR(22), ADD KBUNV VARCHAR(22), ADD UYE1 VARCHAR(22), "
                         "ADD UNV1 VARCHAR(22), ADD UYE2 VARCHAR(22), ADD UNV2 VARCHAR(22), ADD UYE3 VARCHAR(22), "
                         "ADD UNV3 VARCHAR(22), ADD UYE4 VARCHAR(22), ADD UNV4 VARCHAR(22)")},
         {QStringLiteral("DROP TABLE YMFIR"), QStringLiteral("DROP TABLE YMFIRTEK")}},
        {"VER19002",
         "19.002",
         {QStringLiteral("ALTER TABLE TASHAR ADD KISAAD VARCHAR(25)")},
         {QStringLiteral("ALTER TABLE TANIM ADD BFISNODUR VARCHAR(1)")},
         {},
         true},
        {"VER25001",
         "25.001",
         {QStringLiteral("ALTER TABLE TASHAR ADD ARTIS DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE EKAYDUS ADD TUR VARCHAR(1), ADD ARTIS DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE TASHAR ALTER ARTIS POSITION 6"),
          QStringLiteral("ALTER TABLE TASHAR ALTER SICIL POSITION 9"),
          QStringLiteral("ALTER TABLE EKAYDUS ALTER TUR POSITION 3"),
          // Write-offs of older versions were exit slips with a write-off record.
          QStringLiteral("UPDATE TISLEM SET TUR = 'K' WHERE TUR = 'Ç' AND KAYNO IN (SELECT KAYNO FROM DUSUM)")},
         {},
         {}},
    };
    return all;
}

// Each statement on its own, committed; stops quietly at the first failure.
void runIgnoringErrors(DataModule& dm, const QStringList& statements)
{
    for (const QString& sql : statements) {
        // Query::run and commit return a DbError that is true on failure. The rollback discards
        // the failing statement's work, and the later statements never run.
        if (Query::run(dm.mainConnection(), sql) || dm.commit()) {
            dm.rollback();
            return;
        }
    }
}

} // namespace

namespace SchemaUpgrade {

int versionNumber(const QString& text)
{
    // Surrounding spaces are trimmed first: " 19.001 " gives 19001, which decide sends to
    // VER19002.
    const QString t = text.trimmed().isEmpty() ? QStringLiteral("08.001") : text.trimmed();
    const QStringList parts = CodePlan::splitCode(t);
    return (parts.value(0) + parts.value(1)).toInt();
}

Decision decide(int v)
{
    // Thresholds are tested in order: 8001 goes to VER11002, 14500 is TooOld, 19001 goes to
    // VER19002, 22000 goes to VER25001, 25001 goes on and 25002 is TooNew.
    if (v < 11002)
        return {Action::Upgrade, QStringLiteral("VER11002")};
    if (v < 14001)
        return {Action::Upgrade, QStringLiteral("VER14001")};
    if (v < 19001)
        return {Action::TooOld, {}};
    if (v == 19001)
        return {Action::Upgrade, QStringLiteral("VER19002")};
    if (v < SchemaVersion::current)
        return {Action::Upgrade, QStringLiteral("VER25001")};
    if (v == SchemaVersion::current)
        return {Action::GoOn, {}};
    return {Action::TooNew, {}};
}

StepResult run(DataModule& dm, const QString& name)
{
    const Step* step = nullptr;
    for (const Step& s : steps())
        if (name == QLatin1String(s.name))
            step = &s;
    // A name that matches no step is reported as a failure without touching the database.
    if (!step)
        return {false, failureMessage()};

    dm.commit();
    runIgnoringErrors(dm, step->ignoredBefore);

    QSqlDatabase db = dm.mainConnection();
    DbError error;
    QStringList main = step->main;
    // When BFISNODUR already exists, the main group is emptied, so only the version update runs in
    // the transaction.
    if (step->mainSkipsPresentScopeColumn && Query::scalar(db, QString::fromUtf8(kScopeColumn)).toInt() > 0)
        main.clear();
    for (const QString& sql : std::as_const(main)) {
        if ((error = Query::run(db, sql)))
            break;
    }
    if (!error)
        error = Query::run(db, QString::fromUtf8(kSetVersion), {QString::fromLatin1(step->version)});
    if (!error)
        error = dm.commit();
    if (error) {
        dm.rollback();
        return {false, failureMessage()};
    }
    runIgnoringErrors(dm, step->ignoredAfter);
    // The program users keep their rights over what the step added.
    if (DbUsers::grantToGrantees(dm.mainConnection()) || dm.commit())
        dm.rollback();
    // The success text names the version the step wrote.
    return {true, QStringLiteral("%1 Güncellemeleri Başarıyla Yapıldı.").arg(QString::fromLatin1(step->version))};
}

} // namespace SchemaUpgrade
