// New databases: the schema as read back from the system tables, the seed data, and the
// refusals of the creator and of zentaro-cli create-db.
#include "cli/clicommands.h"
#include "data/databasecreator.h"
#include "data/passwordhash.h"
#include "data/seeddata.h"
#include "platform/db/query.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks a freshly created database against the expected schema and seed data by reading
// Firebird's system tables. It also checks that DatabaseCreator::create and the create-db and
// set-password commands of runCli refuse bad input. kColumns lists one table's columns in
// field-position order with their type and character length. typeCode folds each column into
// NAME:TYPE so schemaColumns can compare a whole table as one space-joined string. The schema and
// seed tests read a TestDatabase. The service-password and CLI tests create their own file in a
// QTemporaryDir and open and close named connections around their checks.
const char* const kColumns = R"(
    SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH
    FROM RDB$RELATION_FIELDS RF
    JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
    WHERE RF.RDB$RELATION_NAME = ?
    ORDER BY RF.RDB$FIELD_POSITION)";

// "NAME:TYPE" with I integer, S smallint, F double, D date, T time, B blob, V<n> varchar(n).
QString typeCode(int fieldType, int length)
{
    // Maps the system-table field type to the letter used in the expected strings, so type 37 with
    // a character length of 20 becomes V20. The length is used only for that case, so a null
    // length read as 0 on other types has no effect. A type without a case comes back as ?
    // followed by its number, which makes the comparison fail visibly instead of matching by
    // accident.
    switch (fieldType) {
    case 7:
        return QStringLiteral("S");
    case 8:
        return QStringLiteral("I");
    case 16:
        return QStringLiteral("L");
    case 27:
        return QStringLiteral("F");
    case 12:
        return QStringLiteral("D");
    case 13:
        return QStringLiteral("T");
    case 261:
        return QStringLiteral("B");
    case 37:
        return QStringLiteral("V%1").arg(length);
    default:
        return QStringLiteral("?%1").arg(fieldType);
    }
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data supplies the rows
// for the slot of the same name, and initTestCase runs once before all others.
class TestDatabaseCreator : public QObject {
    Q_OBJECT

private slots:
    // Prepares the shared test environment once, before the first test slot opens a database or
    // runs the command line.
    void initTestCase() { TestEnvironment::init(); }

    void schemaColumns_data();
    void schemaColumns();
    void generatorsIndexesAndKeys();
    void seedData();
    void servicePasswordOnlyWhenGiven();
    void refusals_data();
    void refusals();
    void cliCreatesAndRefusesOverwrite();
    void cliSetsThePasswordOfAUser();
};

// Each row's tag is a table name, which schemaColumns binds as the relation name. Its value lists
// the expected columns in field-position order as NAME:TYPE codes from typeCode. Adding, widening
// or reordering a column in the creator means editing the matching string here.
void TestDatabaseCreator::schemaColumns_data()
{
    QTest::addColumn<QString>("columns");
    QTest::newRow("TISLEM") << QStringLiteral(
        "KAYNO:I FISNO:I TUR:V1 TARIH:D TUTAR:F ILKOD:V2 ILCEKD:V5 BKOD:V6 AKOD:V2 MKOD:V6 MKTAR:D MKSAY:V20 BELTAR:D "
        "BELSAY:V25 CESKOD:S KURKOD:S VERBDKOD:I VERACK:V25 VERTCKNO:V15 VERADSOY:V25 TKADSOY:V25 TKGOR:V25 "
        "TESADSOY:V25 TESGOR:V25 GBKOD:V6 GAKOD:V2 GMKOD:V6 KDV:F ILGNO:I MKAYNO:I ISKONTO:F ACIK:V100");
    QTest::newRow("TASHAR") << QStringLiteral(
        "KAYNO:I HARNO:I HESKOD:V25 SICIL:I OLCU:V6 MIKTAR:F BFIYAT:F KDVOR:F KDV:F ALTAR:V4 ESICIL:I ISKONTO:F "
        "ACIK:V100 GHARNO:I ARTIS:F KISAAD:V25 ESSIC:I");
    QTest::newRow("DUSUM") << QStringLiteral("KAYNO:I DTAR:D DUSNED:V1 DUSDUR:V1 DUSACK1:V50 DUSACK2:V50 KBAS:V20 "
                                             "KGOR:V20 UYE:V20 UGOR:V20 HYET:V20 HGOR:V20 UST:V20 USGOR:V20");
    QTest::newRow("CESIT") << QStringLiteral("CESKOD:S TUR:V1 CESIT:V20");
    QTest::newRow("EKAYDUS") << QStringLiteral(
        "KAYNO:I HARNO:I TUR:V1 TARIH:D BKOD:V6 AKOD:V2 MKOD:V6 CESKOD:S KURKOD:S HESKOD:V25 SICIL:I OLCU:V6 MIKTAR:F "
        "BFIYAT:F KDVOR:F KDV:F ALTAR:V4 ARTIS:F");
    QTest::newRow("GECFIS") << QStringLiteral(
        "USRNO:S HARNO:I HESKOD:V21 ACIK:V75 SICIL:I OLCU:V15 OZELLIK:V100 MIKTAR:F BFIYAT:F TOPLAM:F");
    QTest::newRow("HPLAN") << QStringLiteral("HKOD:V21 ACIK:V75 TUR:V1 KDV:F");
    QTest::newRow("OLCU") << QStringLiteral("OLCU:V6");
    QTest::newRow("TANIM") << QStringLiteral(
        "KURUM:V30 KKOD:V14 EKKOD:V3 ILKOD:V2 ILCEKD:V5 AKAKOD:V2 AKBKOD:V6 AMKOD:V6 RNK:V1 VER:V10 ONIZ:V1 UDUR:V1 "
        "KYET:V25 KUNV:V25 IZL:V1 EMAIL:V50 LOGO:B BASLIK1:B BASLIK2:V100 SUBE2:V50 FTIP:V25 IYET:V25 IUNV:V25 "
        "KBAS:V25 UYE1:V25 UYE2:V25 UYE3:V25 UYE4:V25 UNV1:V25 UNV2:V25 UNV3:V25 UNV4:V25 GOR1:V25 GOR2:V25 GOR3:V25 "
        "GOR4:V25 GOR5:V25 GOR6:V25 GUNV1:V25 GUNV2:V25 GUNV3:V25 GUNV4:V25 GUNV5:V25 GUNV6:V25 MAKAM:V50 SAYI:V25 "
        "MUHKOD:V25 SAYKOD:V25 MTUR:V25 TL1:V25 TL2:V25 IHLIDR:V50 YMAKT:V1 BFISNODUR:V1 UYEDUR:V1 DEVTAR:D");
    QTest::newRow("BIRIM") << QStringLiteral(
        "BKOD:V6 BIRIM:V50 DADSOY:V25 DGOR:V25 HADSOY:V25 HGOR:V25 MKOD:V6 MUHASEBE:V30 MYADSOY:V25 MYGOR:V25 "
        "KKYET:V25 KKGOR:V25 GOR1:V25 GOR2:V25 GOR3:V25 GOR4:V25 GOR5:V25 GOR6:V25 GUNV1:V25 GUNV2:V25 GUNV3:V25 "
        "GUNV4:V25 GUNV5:V25 GUNV6:V25 KBAS:V22 KBUNV:V22 UYE1:V22 UNV1:V22 UYE2:V22 UNV2:V22 UYE3:V22 UNV3:V22 "
        "UYE4:V22 UNV4:V22");
    QTest::newRow("BIRDET") << QStringLiteral("BDKOD:I BIRDET:V50 BKOD:V6");
    QTest::newRow("AMBAR") << QStringLiteral("AKOD:V2 AMBAR:V50 BKOD:V6 AADSOY:V25 AGOR:V25");
    QTest::newRow("FIRMA") << QStringLiteral(
        "FKOD:I FIRMA:V50 YETKILI:V30 TUR:V1 VERDA:V20 VERNO:V15 FTKOD:S ADRES:V60 ILKOD:V2 ILCEKOD:V5 BANKA:V25 "
        "SUBE:V25 BANHES:V35 TEL1:V12 TEL2:V12 TCKNO:V15");
    QTest::newRow("FAAL") << QStringLiteral("FTKOD:S FAAL:V30");
    QTest::newRow("IL") << QStringLiteral("ILKOD:V2 ILADI:V30");
    QTest::newRow("ILCE") << QStringLiteral("ILCEKOD:V5 ILCE:V20 ILKOD:V2");
    // PSSWD is the column whose stored hash servicePasswordOnlyWhenGiven and
    // cliSetsThePasswordOfAUser read back for the user ZEMU.
    QTest::newRow("USERS") << QStringLiteral("USR:V10 HNO:S PSSWD:V128 ACIK:V30 ACIK1:V30 OZEL:V6");
    QTest::newRow("RIGHTS") << QStringLiteral("HNO:S KOD:S G:V1 K:V1 D:V1 S:V1");
    QTest::newRow("IZLEM") << QStringLiteral(
        "TARIH:D SAAT:T USR:V10 ADSOY:V30 ACIK:V150 BOLUM:V10 TUR:V1 KAYNO1:I KAYNO2:I YIL:I");
    QTest::newRow("ISTEK") << QStringLiteral(
        "KAYNO:I FISNO:I BKOD:V6 AKOD:V2 TARIH:D BADSOY:V25 BGOR:V25 TKADSOY:V25 TKGOR:V25 TKAYNO:I ACIK:V50 FKOD:I");
    QTest::newRow("ISHAR") << QStringLiteral("KAYNO:I HARNO:I HESKOD:V18 OLCU:V6 TMIKTAR:F KMIKTAR:F SFIYAT:F");
    QTest::newRow("ZIMMET") << QStringLiteral(
        "KAYNO:I FISNO:I TUR:V1 TARIH:D TUTAR:F ILKOD:V2 ILCEKD:V5 BKOD:V6 TCKNO:V15 VADSOY:V25 VGOR:V25 BDKOD:I "
        "ACIK:V100 TKADSOY:V25 TKGOR:V25 ZDTAR:D ZDADSOY:V25 ZDGOR:V25 DUR:V1 KDVOR:F");
    QTest::newRow("ZIMHAR") << QStringLiteral(
        "KAYNO:I HARNO:I HESKOD:V25 SICIL:I MARKA:V40 MODEL:V10 SASE:V20 MOTOR:V20 PLAKA:V10 DIGER:V50 ACIK:V100 "
        "ESICIL:I ZACIK:V100 MIKTAR:F GHARNO:I");
    QTest::newRow("GECICI") << QStringLiteral("USRNO:I GSNO:I GNO:I GTAR:D GACK:V25 GMIK:F GFIY:F GTUT:F CSNO:I CNO:I "
                                              "CTAR:D CACK:V25 CACK1:V50 CMIK:F CFIY:F CTUT:F");
    QTest::newRow("GEC1") << QStringLiteral(
        "USRNO:I GSNO:I GNO:I GTAR:D GSCNO:V40 GCES:V40 GNGEL:V40 GBFIY:F GMIK:F GHAR:F GTUT:F CCINS:V40 CTAR:D CNO:I "
        "CCES:V40 CKVER:V40 CNVER:V40 CNGON:V40 COZEL:V60 CTUT:F");
    QTest::newRow("GIDBUT") << QStringLiteral("KAYNO:I KKOD:V11 FKOD:V9 FTIP:V1 EKOD:V9 ODENEK:F");
    QTest::newRow("STOK") << QStringLiteral("SKOD:I STOKADI:V75 OLCU:V6 GKOD:V10 TUR:V1 HKOD:V21");
    QTest::newRow("GRUP") << QStringLiteral("GKOD:V10 GRUP:V50");
    QTest::newRow("USUL") << QStringLiteral("MADDE:V20 ACIK:V250");
    QTest::newRow("ACKSAB") << QStringLiteral("SABNO:I ACIK:V100 NOTLAR:B");
    QTest::newRow("TEKLIF") << QStringLiteral("KAYNO:I YM:F");
    QTest::newRow("TEKFIR") << QStringLiteral("KAYNO:I FKOD:I");
    // BAGLANTI is the only column in these rows with type code L. LOGO, BASLIK1 and NOTLAR are the
    // only blobs (B).
    QTest::newRow("FISNOREZ") << QStringLiteral("KAPSAM:V8 YIL:I FISNO:I KAYNO:I BAGLANTI:L KULLANICI:V31");
}

// Runs once per row of schemaColumns_data, each time on a fresh TestDatabase.
void TestDatabaseCreator::schemaColumns()
{
    QFETCH(QString, columns);
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    QSqlQuery q(t.db());
    QVERIFY_SQL(q, q.prepare(QString::fromUtf8(kColumns)));
    // The data tag doubles as the relation name. The tags are upper-case, as the system tables
    // store unquoted names, so a lower-case tag would find no columns and compare an empty string.
    q.bindValue(0, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY_SQL(q, q.exec());
    QStringList actual;
    // TRIM in kColumns drops the padding of the fixed-width name field, so a column reads as
    // TUR:V1 and not with trailing blanks.
    while (q.next())
        actual << q.value(0).toString() + QLatin1Char(':') + typeCode(q.value(1).toInt(), q.value(2).toInt());
    // Joining with single spaces reproduces the format of the data rows exactly. A missing column,
    // an extra column or a changed order each show up as a string difference.
    QCOMPARE(actual.join(QLatin1Char(' ')), columns);
}

// Reads the user generators, the IX_ indexes and any foreign keys from the system tables. It then
// probes the TASHAR key with inserts and checks the character set and Turkish collation.
void TestDatabaseCreator::generatorsIndexesAndKeys()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    QSqlDatabase db = t.db();

    QSqlQuery q(db);
    // RDB$SYSTEM_FLAG = 0 keeps only generators the creator made, leaving out the engine's own.
    // ORDER BY 1 gives a stable order for QCOMPARE.
    QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                         "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")));
    QStringList generators;
    while (q.next())
        generators << q.value(0).toString();
    // Fourteen generators, in name order. A generator added or dropped by the creator has to be
    // listed here.
    QCOMPARE(generators, (QStringList{"GEN_BDKOD", "GEN_FAKAYNO", "GEN_ISHARNO", "GEN_ISKAYNO", "GEN_ONKAYNO",
                                      "GEN_SICIL", "GEN_SKAYNO", "GEN_SKOD", "GEN_TFISNO", "GEN_THARNO", "GEN_TKAYNO",
                                      "GEN_ZFISNO", "GEN_ZHARNO", "GEN_ZKAYNO"}));

    // Each index segment yields one TABLE(COLUMN) entry, so a two-column index would add two
    // entries. Only names starting with IX_ count, which leaves out the indexes the engine builds
    // for keys.
    QVERIFY_SQL(
        q, q.exec(QStringLiteral("SELECT TRIM(I.RDB$RELATION_NAME) || '(' || TRIM(S.RDB$FIELD_NAME) || ')' "
                                 "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                 "WHERE I.RDB$INDEX_NAME STARTING WITH 'IX_' ORDER BY 1")));
    QStringList indexes;
    while (q.next())
        indexes << q.value(0).toString();
    // Eight single-column IX_ indexes are expected.
    QCOMPARE(indexes, (QStringList{"FISNOREZ(KAYNO)", "TASHAR(HESKOD)", "TASHAR(KAYNO)", "TASHAR(SICIL)",
                                   "TISLEM(BKOD)", "TISLEM(TARIH)", "ZIMHAR(KAYNO)", "ZIMHAR(SICIL)"}));

    // Any foreign-key constraint fails the test. References between tables are not enforced by the
    // database and are checked by queries in the dataset tests.
    QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                         "WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")));
    QVERIFY2(!q.next(), "no foreign keys may exist");

    // Composite keys where stated: a second line of the same slip is fine, the same line twice is not.
    QVERIFY_SQL(q, q.exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO) VALUES (1, 1)")));
    // The same KAYNO with a new HARNO is accepted, which shows the key spans both columns.
    // Repeating (1, 2) on the next line must be rejected.
    QVERIFY_SQL(q, q.exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO) VALUES (1, 2)")));
    QVERIFY(!q.exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO) VALUES (1, 2)")));

    // scalar returns the first value of the first row. The default character set is trimmed like
    // the names above.
    QCOMPARE(scalar(db, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
             QStringLiteral("WIN1254"));
    // Turkish upper-casing of names works in the database's collation.
    QCOMPARE(
        scalar(db, QStringLiteral("SELECT UPPER(ACIK COLLATE PXW_TURK) FROM HPLAN WHERE HKOD = '150.01'")).toString(),
        QStringLiteral("KIRTASİYE MALZEMELERİ GRUBU"));
}

// Checks the rows a new database starts with: one TANIM settings row, the direction of slip kinds
// in CESIT, provinces and districts, the account plan HPLAN, units of measure, and the service
// user with its rights.
void TestDatabaseCreator::seedData()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    QSqlDatabase db = t.db();
    QSqlQuery q(db);
    // TANIM must hold exactly one row. The final q.next() fails if the seed adds a second one.
    QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT VER, ONIZ, IZL, UDUR, BFISNODUR FROM TANIM")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("25.001"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("E"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("E"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("0"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("B"));
    QVERIFY(!q.next());

    // Kinds the program relies on, in their direction.
    for (const auto& [code, dir] : std::initializer_list<std::pair<int, const char*>>{
             {1, "G"}, {2, "G"}, {8, "G"}, {10, "Ç"}, {12, "Ç"}, {13, "Ç"}})
        QCOMPARE(scalar(db, QStringLiteral("SELECT TUR FROM CESIT WHERE CESKOD = ?"), {code}).toString(),
                 QString::fromUtf8(dir));

    // 81 rows in IL. ILKOD is two-character text, so code 34 is matched as the string '34'.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM IL")).toInt(), 81);
    QCOMPARE(scalar(db, QStringLiteral("SELECT ILADI FROM IL WHERE ILKOD = '34'")).toString(),
             QStringLiteral("İSTANBUL"));
    // Only a lower bound for the districts of province 06, so the seed can grow without breaking
    // this check.
    QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM ILCE WHERE ILKOD = '06'")).toInt() > 20);
    // HPLAN must hold exactly 3260 codes, so any change to the seeded plan means updating this
    // number.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM HPLAN")).toInt(), 3260);
    // At least one description fills ACIK's 75 characters and none is cut longer. The parent check
    // below cuts the last three characters off each code longer than three: 150.01 requires 150 to
    // be in the plan.
    QCOMPARE(scalar(db, QStringLiteral("SELECT MAX(CHAR_LENGTH(ACIK)) FROM HPLAN")).toInt(), 75);
    // Every code's parent is in the plan.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM HPLAN H WHERE CHAR_LENGTH(H.HKOD) > 3 AND NOT EXISTS "
                                       "(SELECT 1 FROM HPLAN P WHERE P.HKOD = LEFT(H.HKOD, CHAR_LENGTH(H.HKOD) - 3))"))
                 .toInt(),
             0);
    // More than five units of measure, and the first by sort order is ADET. ROWS 1 limits the
    // result to one row.
    QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM OLCU")).toInt() > 5);
    QCOMPARE(scalar(db, QStringLiteral("SELECT OLCU FROM OLCU ORDER BY OLCU ROWS 1")).toString(),
             QStringLiteral("ADET"));

    // HNO 1 is the service user ZEMU. It must have one RIGHTS row with G = 'E' per entry of
    // SeedData::sectionCodes, so a new section code needs a matching seeded right.
    QCOMPARE(scalar(db, QStringLiteral("SELECT USR FROM USERS WHERE HNO = 1")).toString(), QStringLiteral("ZEMU"));
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE HNO = 1 AND G = 'E'")).toInt(),
             int(SeedData::sectionCodes().size()));
}

// Creates a 2027 database in a temporary folder with a service password. ZEMU's stored PSSWD must
// be a hash that verifies only against the exact password. The template TestDatabase, made without
// one, must hold an empty PSSWD.
void TestDatabaseCreator::servicePasswordOnlyWhenGiven()
{
    QTemporaryDir dir;
    DatabaseCreator::Options o;
    o.year = QStringLiteral("2027");
    o.folder = dir.path();
    o.servicePassword = QStringLiteral("Gizli.2027");
    DbLocation location;
    // create fills location with where the new file was made, which openConnection needs next.
    const DbError e = DatabaseCreator::create(o, &location);
    QVERIFY2(!e, qPrintable(e.text()));
    QString stored;
    {
        // The inner block ends the QSqlDatabase handle before closeConnection runs under the same
        // connection name, so no copy of the connection is still alive at that point.
        DbError openError;
        QSqlDatabase db = openConnection(location, QStringLiteral("service-password"), &openError);
        QVERIFY2(!openError, qPrintable(openError.text()));
        stored = scalar(db, QStringLiteral("SELECT PSSWD FROM USERS WHERE USR = 'ZEMU'")).toString();
    }
    closeConnection(QStringLiteral("service-password"));
    // The plain text must not appear in the stored value. Verification is case-sensitive, so the
    // lower-case variant is rejected.
    QVERIFY(!stored.contains(QStringLiteral("Gizli")));
    QVERIFY(PasswordHash::verify(stored, QStringLiteral("Gizli.2027")));
    QVERIFY(!PasswordHash::verify(stored, QStringLiteral("gizli.2027")));

    // The template was made without one: nobody can log in as the service user.
    TestDatabase t;
    const QString none = scalar(t.db(), QStringLiteral("SELECT PSSWD FROM USERS WHERE USR = 'ZEMU'")).toString();
    QVERIFY(none.isEmpty());
    // An empty stored value must not verify against an empty password; otherwise a blank login
    // would be accepted for the service user.
    QVERIFY(!PasswordHash::verify(none, QString()));
}

// Each row gives the inputs and the start of the expected error text. An empty folder or server
// leaves that option empty in Options.
void TestDatabaseCreator::refusals_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected");
    // The year is rejected even with no folder or server given, for both a short year (202) and
    // one with letters (20a6).
    QTest::newRow("three digits") << "202"
                                  << ""
                                  << ""
                                  << "year must be four digits";
    QTest::newRow("letters") << "20a6"
                             << ""
                             << ""
                             << "year must be four digits";
    // New folders cannot be made under /proc on Linux, so this row expects the folder error on a
    // Linux test host.
    QTest::newRow("unwritable folder") << "2026"
                                       << "/proc/zentaro"
                                       << ""
                                       << "cannot create folder /proc/zentaro";
    // Nothing is expected to listen on port 1 of the local host, so creation fails. The text shows
    // the server written as host/port before the path. The file name is TSNR plus the year plus
    // .GDB.
    QTest::newRow("unreachable server") << "2026"
                                        << "/tmp"
                                        << "127.0.0.1:1"
                                        << "cannot create 127.0.0.1/1:/tmp/TSNR2026.GDB";
    // A port that is not a number gives the address error, not the create error of the row above.
    QTest::newRow("bad port") << "2026"
                              << "/tmp"
                              << "127.0.0.1:x"
                              << "bad server address";
}

// Calls create without a location pointer, so only the returned DbError is checked.
void TestDatabaseCreator::refusals()
{
    QFETCH(QString, year);
    QFETCH(QString, folder);
    QFETCH(QString, server);
    QFETCH(QString, expected);
    DatabaseCreator::Options o;
    o.year = year;
    o.folder = folder;
    o.server = server;
    const DbError e = DatabaseCreator::create(o);
    QVERIFY(e.isError());
    // startsWith leaves room for detail after the expected text, such as the server's own message.
    QVERIFY2(e.text().startsWith(expected), qPrintable(e.text()));
    // The error must stay on one line.
    QVERIFY(!e.text().contains(QLatin1Char('\n')));
}

// Runs create-db through runCli, then repeats it for the same year and folder. The second run must
// exit with 1, report already exists and leave the file at its old size. Missing or short years
// and --help are checked after that.
void TestDatabaseCreator::cliCreatesAndRefusesOverwrite()
{
    QTemporaryDir dir;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QStringList args{"create-db", "--year", "2031", "--folder", dir.path()};
    QCOMPARE(runCli(args, out, err), 0);
    // The file name is TSNR, the year and .GDB, as in the unreachable-server refusal.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("TSNR2031.GDB"));
    QVERIFY(QFile::exists(file));
    // The size is kept so the refused second run can be shown not to have rewritten the file.
    const qint64 size = QFileInfo(file).size();

    QCOMPARE(runCli(args, out, err), 1);
    QVERIFY2(errText.contains(QStringLiteral("already exists")), qPrintable(errText));
    QCOMPARE(QFileInfo(file).size(), size);

    // errText is cleared so the four-digits message checked below must come from the next two
    // runs.
    errText.clear();
    // A missing --year and a two-digit year must both give a nonzero exit. Only the message of the
    // second is checked.
    QVERIFY(runCli({"create-db", "--folder", dir.path()}, out, err) != 0);
    QVERIFY(runCli({"create-db", "--year", "31", "--folder", dir.path()}, out, err) != 0);
    QVERIFY2(errText.contains(QStringLiteral("four digits")), qPrintable(errText));

    outText.clear();
    // --help exits with 0, prints usage to out and names the set-password command.
    QCOMPARE(runCli({"--help"}, out, err), 0);
    QVERIFY2(outText.startsWith(QStringLiteral("usage:")) && outText.contains(QStringLiteral("set-password")),
             qPrintable(outText));
}

// A database made without a service password can be given one afterwards, so that switching
// logins on never locks everybody out.
void TestDatabaseCreator::cliSetsThePasswordOfAUser()
{
    QTemporaryDir dir;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The create-db output mentions set-password, pointing to the step that gives the service user
    // a password.
    QCOMPARE(runCli({"create-db", "--year", "2032", "--folder", dir.path()}, out, err), 0);
    QVERIFY2(outText.contains(QStringLiteral("set-password")), qPrintable(outText));

    const QStringList setPassword{"set-password", "--year", "2032", "--folder", dir.path()};
    // The password is read from the in stream as one line ending in a newline.
    QString typed = QStringLiteral("Yeni-Sifre1\n");
    QTextStream in(&typed);
    QCOMPARE(runCli(setPassword, out, err, in), 0);
    QString nothing;
    QTextStream empty(&nothing);
    // With empty input the command exits with 2, a different code from the 1 of an unknown user
    // below.
    QCOMPARE(runCli(setPassword, out, err, empty), 2);
    QString other = QStringLiteral("x\n");
    QTextStream otherIn(&other);
    // YOK is not in USERS. The run exits with 1 and names the user in its error.
    QCOMPARE(runCli(setPassword + QStringList{"--user", "YOK"}, out, err, otherIn), 1);
    QVERIFY2(errText.contains(QStringLiteral("no user YOK")), qPrintable(errText));

    DbLocation location;
    // Only the path is set, and the other fields of location keep their defaults.
    location.path = QDir(dir.path()).filePath(QStringLiteral("TSNR2032.GDB"));
    DbError e;
    {
        QSqlDatabase db = openConnection(location, QStringLiteral("check-password"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        const QString stored =
            Query::scalar(db, QStringLiteral("SELECT PSSWD FROM USERS WHERE USR = 'ZEMU'")).toString();
        // The stored value must be a hash: it does not contain the typed text but verifies against
        // it.
        QVERIFY(!stored.contains(QStringLiteral("Yeni-Sifre1")));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("Yeni-Sifre1")));
    }
    closeConnection(QStringLiteral("check-password"));
}

// QTEST_GUILESS_MAIN supplies main with a non-GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDatabaseCreator)
#include "tst_databasecreator.moc"
