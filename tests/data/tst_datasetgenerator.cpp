// The generated demo dataset keeps the rules of the slip, registry and custody windows. Each rule
// is one set-based query counting the rows that break it; stock is checked per entry line (exit,
// write-off and transfer lines name their entry line in GHARNO) and per consumable lot (unit,
// code, unit price, measure, VAT rate).
#include "cli/clicommands.h"
#include "data/datasetgenerator.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Generates the demo dataset once into a shared TestDatabase for kYear, then checks it from
// several sides. invariants runs one counting query per rule in invariants_data, and each must
// return zero. generatorsEndAtHighestKeys compares each generator with the highest key it
// numbered. Other slots compare the returned Summary with the tables, check the variety of records
// and compare a fingerprint across seeds. Slots read the same m_db unless they make their own
// database or folder, and refusesDatabaseWithData relies on m_db already holding data.
constexpr int kYear = 2026;

// Kinds of slip that bring goods in.
const char* const kEntryKinds = "('G','D')";

// Joins row counts, money totals rounded to cents, registry number sums and the unit, kind and
// number of slips with KAYNO below 40 into one slash-separated string. Two datasets give the same
// string only if these counts, sums and slip numbers all match.
const char* const kFingerprint = R"(
    SELECT (SELECT COUNT(*) FROM TISLEM) || '/' || (SELECT COUNT(*) FROM TASHAR) || '/' ||
           (SELECT COUNT(*) FROM ZIMHAR) || '/' || (SELECT COUNT(*) FROM ISHAR) || '/' ||
           (SELECT CAST(SUM(TUTAR) AS NUMERIC(18,2)) FROM TISLEM) || '/' ||
           (SELECT CAST(SUM(MIKTAR * BFIYAT) AS NUMERIC(18,2)) FROM TASHAR) || '/' ||
           (SELECT SUM(SICIL) FROM TASHAR) || '/' || (SELECT SUM(SICIL + ESICIL) FROM ZIMHAR) || '/' ||
           (SELECT LIST(BKOD || TUR || FISNO) FROM TISLEM WHERE KAYNO < 40)
    FROM RDB$DATABASE)";

} // namespace

// m_db and m_summary are filled once in initTestCase and read by the slots that follow.
class TestDatasetGenerator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void invariants_data();
    void invariants();
    void generatorsEndAtHighestKeys_data();
    void generatorsEndAtHighestKeys();
    void summaryMatchesTables();
    void demoShowsEveryKindOfRecord();
    void sameSeedSameData();
    void refusesDatabaseWithData();
    void cliDemoOnFreshDatabase();

private:
    // Held by pointer so the database is made in initTestCase, after TestEnvironment::init, and
    // lives as long as the test object.
    std::unique_ptr<TestDatabase> m_db;
    // The counts generate reported for the shared database, compared with the tables in
    // summaryMatchesTables.
    DatasetGenerator::Summary m_summary;
};

void TestDatasetGenerator::initTestCase()
{
    TestEnvironment::init();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    DatasetGenerator::Options o;
    o.year = kYear;
    // Every slot that reads m_db depends on this generation with the default seed succeeding.
    const DbError e = DatasetGenerator::generate(m_db->db(), o, &m_summary);
    QVERIFY2(!e, qPrintable(e.text()));
}

// Each row is a query returning the number of rows that break one rule. kEntryKinds, G and D,
// replaces %1 where a rule needs the kinds that bring goods in. Ç, K and B are the out kinds.
void TestDatasetGenerator::invariants_data()
{
    QTest::addColumn<QString>("violations");
    const QString in = QString::fromLatin1(kEntryKinds);

    // Groups out lines by the entry line named in their GHARNO and counts entries whose out
    // quantities sum above their own quantity. The 0.00001 allows for floating point. An entry of
    // 10 with exits of 6 and 5 sums to 11 and counts once.
    QTest::newRow("exit, write-off and transfer lines take no more than their entry line holds") << QStringLiteral(R"(
        SELECT COUNT(*) FROM (
          SELECT E.HARNO FROM TASHAR E JOIN TISLEM ET ON ET.KAYNO = E.KAYNO
          JOIN TASHAR X ON X.GHARNO = E.HARNO JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
          WHERE ET.TUR IN %1 AND XT.TUR IN ('Ç', 'K', 'B')
          GROUP BY E.HARNO, E.MIKTAR HAVING SUM(X.MIKTAR) > E.MIKTAR + 0.00001))")
                                                                                                        .arg(in);
    // Lots are consumable codes starting with 150, grouped by unit, price, measure and VAT rate,
    // so one code at a different price is a separate lot. Entry kinds add and all other kinds
    // subtract. An entry of 5 then an exit of 7 leaves -2 and counts once.
    QTest::newRow("no consumable lot below zero") << QStringLiteral(R"(
        SELECT COUNT(*) FROM (
          SELECT T.BKOD, H.HESKOD, H.BFIYAT, H.OLCU, H.KDVOR FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
          WHERE H.HESKOD STARTING WITH '150'
          GROUP BY T.BKOD, H.HESKOD, H.BFIYAT, H.OLCU, H.KDVOR
          HAVING SUM(IIF(T.TUR IN %1, H.MIKTAR, -H.MIKTAR)) < -0.00001))")
                                                         .arg(in);
    // Every out line minus those whose entry line matches: HARNO is unique, so the rest do not.
    QTest::newRow("out lines match an earlier entry line of their lot") << QStringLiteral(R"(
        SELECT (SELECT COUNT(*) FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
                WHERE XT.TUR IN ('Ç', 'K', 'B'))
             - (SELECT COUNT(*) FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
                JOIN TASHAR E ON E.HARNO = X.GHARNO JOIN TISLEM ET ON ET.KAYNO = E.KAYNO
                WHERE XT.TUR IN ('Ç', 'K', 'B') AND ET.TUR IN %1 AND ET.BKOD = XT.BKOD
                  AND E.HESKOD = X.HESKOD AND E.BFIYAT = X.BFIYAT AND E.OLCU = X.OLCU AND E.KDVOR = X.KDVOR
                  AND ET.TARIH <= XT.TARIH AND COALESCE(E.SICIL, 0) = COALESCE(X.SICIL, 0))
        FROM RDB$DATABASE)")
                                                                               .arg(in);
    // Counts registry numbers that appear on more than one write-off or transfer line.
    QTest::newRow("a registry number leaves at most once") << QStringLiteral(R"(
        SELECT COUNT(*) FROM (
          SELECT H.SICIL FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('K', 'B')
          GROUP BY H.SICIL HAVING COUNT(*) > 1))");
    // Codes not starting with 1 are durables, which need a nonzero SICIL and quantity 1. Codes
    // starting with 150 are consumables and must carry no SICIL.
    QTest::newRow("durable lines carry one number and quantity 1, consumable lines none") << QStringLiteral(R"(
        SELECT COUNT(*) FROM TASHAR H
        WHERE (H.HESKOD NOT STARTING WITH '1' AND (COALESCE(H.SICIL, 0) = 0 OR H.MIKTAR <> 1))
           OR (H.HESKOD STARTING WITH '150' AND COALESCE(H.SICIL, 0) <> 0))");
    // CESKOD 8 is left out because a transfer arrives as an entry slip of that kind whose lines
    // reuse the sent registry number. Counting those would report every transferred item as issued
    // twice.
    QTest::newRow("registry numbers are issued once") << QStringLiteral(R"(
        SELECT COUNT(*) FROM (
          SELECT H.SICIL FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
          WHERE T.TUR IN %1 AND T.CESKOD <> 8 AND H.SICIL > 0 GROUP BY H.SICIL HAVING COUNT(*) > 1))")
                                                             .arg(in);
    // The durable must have entered the custody's unit on or before the custody date. The number
    // looked up is SICIL, or ESICIL when SICIL is not positive, which is how returned custody
    // lines hold it.
    QTest::newRow("custody lines name a durable that entered the unit before") << QStringLiteral(R"(
        SELECT COUNT(*) FROM ZIMHAR H JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
        WHERE NOT EXISTS (
          SELECT 1 FROM TASHAR E JOIN TISLEM T ON T.KAYNO = E.KAYNO
          WHERE T.TUR IN %1 AND T.BKOD = Z.BKOD AND E.HESKOD = H.HESKOD
            AND E.SICIL = IIF(H.SICIL > 0, H.SICIL, H.ESICIL) AND T.TARIH <= Z.TARIH))")
                                                                                      .arg(in);
    // DUR 'Z' marks open custodies, and a SICIL may appear in at most one of them.
    QTest::newRow("no registry number in two open custodies") << QStringLiteral(R"(
        SELECT COUNT(*) FROM (
          SELECT H.SICIL FROM ZIMHAR H JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
          WHERE Z.DUR = 'Z' AND H.SICIL > 0 GROUP BY H.SICIL HAVING COUNT(*) > 1))");
    // Pairs custody lines of the same item where B starts on or after A. The pair counts when A is
    // still open or B starts before A's return date ZDTAR. A running from March to June with B
    // starting in May gives one overlap.
    QTest::newRow("custody periods of one item do not overlap") << QStringLiteral(R"(
        SELECT COUNT(*) FROM
          (SELECT H.HARNO, IIF(H.SICIL > 0, H.SICIL, H.ESICIL) SICIL, Z.TARIH, Z.ZDTAR, Z.DUR
           FROM ZIMHAR H JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO) A
        JOIN
          (SELECT H.HARNO, IIF(H.SICIL > 0, H.SICIL, H.ESICIL) SICIL, Z.TARIH
           FROM ZIMHAR H JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO) B ON B.SICIL = A.SICIL
        WHERE B.HARNO <> A.HARNO AND B.TARIH >= A.TARIH AND (A.DUR = 'Z' OR B.TARIH < A.ZDTAR))");
    // An open custody counts if its SICIL appears on a write-off or transfer line of the same
    // unit.
    QTest::newRow("nothing in open custody has left its unit") << QStringLiteral(R"(
        SELECT COUNT(*) FROM ZIMHAR H JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
        WHERE Z.DUR = 'Z' AND EXISTS (
          SELECT 1 FROM TASHAR X JOIN TISLEM T ON T.KAYNO = X.KAYNO
          WHERE T.TUR IN ('K', 'B') AND T.BKOD = Z.BKOD AND X.SICIL = H.SICIL))");
    // TUR 'T' documents hold exactly one line, and it has a 254 or 253.02.04 code. TUR 'D'
    // documents hold no such code. Open ones have no ZDTAR and only SICIL on their lines. Returned
    // ones (DUR 'A') have a ZDTAR not before TARIH, a ZDADSOY and only ESICIL. No document may be
    // empty.
    QTest::newRow("custody documents of the right kind and state") << QStringLiteral(R"(
        SELECT COUNT(*) FROM ZIMMET Z
        WHERE (Z.TUR = 'T' AND (SELECT COUNT(*) FROM ZIMHAR H WHERE H.KAYNO = Z.KAYNO
                                AND (H.HESKOD STARTING WITH '254' OR H.HESKOD STARTING WITH '253.02.04')) <> 1)
           OR (Z.TUR = 'T' AND (SELECT COUNT(*) FROM ZIMHAR H WHERE H.KAYNO = Z.KAYNO) <> 1)
           OR (Z.TUR = 'D' AND EXISTS (SELECT 1 FROM ZIMHAR H WHERE H.KAYNO = Z.KAYNO
                                AND (H.HESKOD STARTING WITH '254' OR H.HESKOD STARTING WITH '253.02.04')))
           OR (Z.DUR = 'Z' AND (Z.ZDTAR IS NOT NULL OR EXISTS (
                 SELECT 1 FROM ZIMHAR H WHERE H.KAYNO = Z.KAYNO AND (H.SICIL <= 0 OR H.ESICIL <> 0))))
           OR (Z.DUR = 'A' AND (Z.ZDTAR < Z.TARIH OR Z.ZDADSOY IS NULL OR EXISTS (
                 SELECT 1 FROM ZIMHAR H WHERE H.KAYNO = Z.KAYNO AND (H.SICIL <> 0 OR H.ESICIL <= 0))))
           OR NOT EXISTS (SELECT 1 FROM ZIMHAR H WHERE H.KAYNO = Z.KAYNO))");
    // TUTAR must be positive and equal the sum of amount plus VAT over the lines, and KDV the sum
    // of line VAT, within 0.00005. Lines of 2 × 10 at rate 20 give 20 + 4 = 24.
    QTest::newRow("slip totals are the sums of their lines") << QStringLiteral(R"(
        SELECT COUNT(*) FROM TISLEM T
        WHERE T.TUTAR <= 0
           OR ABS(T.TUTAR - (SELECT SUM(H.MIKTAR * H.BFIYAT + H.KDV) FROM TASHAR H WHERE H.KAYNO = T.KAYNO)) > 0.00005
           OR ABS(T.KDV - (SELECT SUM(H.KDV) FROM TASHAR H WHERE H.KAYNO = T.KAYNO)) > 0.00005)");
    // Line VAT must be within half a cent of quantity × price × rate / 100 and a whole number of
    // cents. Prices must be positive with at most four decimals. 3 × 12.5 at rate 20 gives 7.50.
    QTest::newRow("line VAT is amount times rate, in cents; prices in four decimals") << QStringLiteral(R"(
        SELECT COUNT(*) FROM TASHAR H
        WHERE ABS(H.KDV - H.MIKTAR * H.BFIYAT * H.KDVOR / 100) > 0.005001
           OR ABS(H.KDV * 100 - ROUND(H.KDV * 100)) > 0.000001
           OR ABS(H.BFIYAT * 10000 - ROUND(H.BFIYAT * 10000)) > 0.000001 OR H.BFIYAT <= 0)");
    // Dates of slips, custody documents, requests and write-off details must all fall in kYear.
    // COALESCE makes an unset optional date fall back to the main date, so it passes.
    QTest::newRow("every date lies in the year") << QStringLiteral(R"(
        SELECT (SELECT COUNT(*) FROM TISLEM WHERE EXTRACT(YEAR FROM TARIH) <> %1
                   OR EXTRACT(YEAR FROM COALESCE(MKTAR, TARIH)) <> %1 OR EXTRACT(YEAR FROM COALESCE(BELTAR, TARIH)) <> %1)
             + (SELECT COUNT(*) FROM ZIMMET WHERE EXTRACT(YEAR FROM TARIH) <> %1
                   OR EXTRACT(YEAR FROM COALESCE(ZDTAR, TARIH)) <> %1)
             + (SELECT COUNT(*) FROM ISTEK WHERE EXTRACT(YEAR FROM TARIH) <> %1)
             + (SELECT COUNT(*) FROM DUSUM WHERE EXTRACT(YEAR FROM DTAR) <> %1)
        FROM RDB$DATABASE)")
                                                        .arg(kYear);
    // K and B slips must each have a DUSUM row, and every DUSUM row must belong to such a slip.
    QTest::newRow("write-offs and transfers have their details, and only they") << QStringLiteral(R"(
        SELECT (SELECT COUNT(*) FROM TISLEM T WHERE T.TUR IN ('K', 'B')
                  AND NOT EXISTS (SELECT 1 FROM DUSUM D WHERE D.KAYNO = T.KAYNO))
             + (SELECT COUNT(*) FROM DUSUM D WHERE NOT EXISTS (
                  SELECT 1 FROM TISLEM T WHERE T.KAYNO = D.KAYNO AND T.TUR IN ('K', 'B')))
        FROM RDB$DATABASE)");
    // Through ILGNO, a B slip points to its mirror, which points back. The mirror is a G slip of
    // CESKOD 8 with the same number, date and total, and the sending and receiving unit and
    // warehouse swapped. Each sent line must reappear on the mirror with SICIL equal to the sent
    // ESICIL, and both slips have the same line count.
    QTest::newRow("each transfer has its mirror entry slip at the receiving unit") << QStringLiteral(R"(
        SELECT COUNT(*) FROM TISLEM B
        WHERE B.TUR = 'B' AND (NOT EXISTS (
                SELECT 1 FROM TISLEM M WHERE M.KAYNO = B.ILGNO AND M.ILGNO = B.KAYNO AND M.TUR = 'G'
                  AND M.CESKOD = 8 AND M.FISNO = B.FISNO AND M.BKOD = B.GBKOD AND M.AKOD = B.GAKOD
                  AND M.GBKOD = B.BKOD AND M.GAKOD = B.AKOD AND M.TUTAR = B.TUTAR AND M.TARIH = B.TARIH)
           OR EXISTS (SELECT 1 FROM TASHAR X WHERE X.KAYNO = B.KAYNO AND NOT EXISTS (
                SELECT 1 FROM TASHAR M WHERE M.KAYNO = B.ILGNO AND M.SICIL = X.ESICIL AND M.HESKOD = X.HESKOD
                  AND M.MIKTAR = X.MIKTAR AND M.BFIYAT = X.BFIYAT))
           OR (SELECT COUNT(*) FROM TASHAR X WHERE X.KAYNO = B.KAYNO)
              <> (SELECT COUNT(*) FROM TASHAR M WHERE M.KAYNO = B.ILGNO)))");
    // A transfer's number is free in both units: its mirror entry carries it at the receiving one.
    QTest::newRow("every slip continues its unit's highest number so far") << QStringLiteral(R"(
        SELECT COUNT(*) FROM TISLEM S
        WHERE S.TUR <> 'D' AND NOT (S.TUR = 'G' AND S.CESKOD = 8)
          AND S.FISNO <> 1 + MAXVALUE(
                COALESCE((SELECT MAX(P.FISNO) FROM TISLEM P WHERE P.BKOD = S.BKOD AND P.KAYNO < S.KAYNO), 0),
                IIF(S.TUR = 'B',
                    COALESCE((SELECT MAX(P.FISNO) FROM TISLEM P WHERE P.BKOD = S.GBKOD AND P.KAYNO < S.KAYNO), 0),
                    0)))");
    // Unit and FISNO pairs must be unique across all slips, mirror entries included.
    QTest::newRow("no unit holds a slip number twice") << QStringLiteral(R"(
        SELECT COUNT(*) FROM (
          SELECT BKOD, FISNO FROM TISLEM GROUP BY BKOD, FISNO HAVING COUNT(*) > 1))");
    // For opening slips (TUR 'D') and open custody documents, each row beyond the first with a
    // given number counts as a violation.
    QTest::newRow("opening slips and custody documents do not repeat their numbers") << QStringLiteral(R"(
        SELECT (SELECT COUNT(*) - COUNT(DISTINCT FISNO) FROM TISLEM WHERE TUR = 'D')
             + (SELECT COUNT(*) - COUNT(DISTINCT FISNO) FROM ZIMMET WHERE DUR = 'Z')
        FROM RDB$DATABASE)");
    // Adds up six reference checks, since the database has no foreign keys. A line's HESKOD must
    // be a leaf of the plan: a code with another code starting with it plus a dot is a parent and
    // counts. A request with a positive TKAYNO must point to a G slip of its unit, and KMIKTAR may
    // not exceed TMIKTAR.
    QTest::newRow("slips, custody and requests refer to existing reference rows") << QStringLiteral(R"(
        SELECT (SELECT COUNT(*) FROM TISLEM T WHERE NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = T.BKOD)
                  OR NOT EXISTS (SELECT 1 FROM AMBAR A WHERE A.AKOD = T.AKOD)
                  OR NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = T.MKOD)
                  OR (T.KURKOD IS NOT NULL AND NOT EXISTS (SELECT 1 FROM FIRMA F WHERE F.FKOD = T.KURKOD))
                  OR (T.VERBDKOD IS NOT NULL AND NOT EXISTS (
                        SELECT 1 FROM BIRDET D WHERE D.BDKOD = T.VERBDKOD AND D.BKOD = T.BKOD))
                  OR NOT EXISTS (SELECT 1 FROM CESIT C WHERE C.CESKOD = T.CESKOD))
             + (SELECT COUNT(*) FROM TASHAR H WHERE NOT EXISTS (SELECT 1 FROM HPLAN P WHERE P.HKOD = H.HESKOD)
                  OR EXISTS (SELECT 1 FROM HPLAN P WHERE P.HKOD STARTING WITH H.HESKOD || '.')
                  OR NOT EXISTS (SELECT 1 FROM OLCU O WHERE O.OLCU = H.OLCU))
             + (SELECT COUNT(*) FROM ZIMMET Z WHERE NOT EXISTS (
                  SELECT 1 FROM BIRDET D WHERE D.BDKOD = Z.BDKOD AND D.BKOD = Z.BKOD))
             + (SELECT COUNT(*) FROM ISTEK I WHERE NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = I.BKOD)
                  OR (I.TKAYNO > 0 AND NOT EXISTS (
                        SELECT 1 FROM TISLEM T WHERE T.KAYNO = I.TKAYNO AND T.TUR = 'G' AND T.BKOD = I.BKOD)))
             + (SELECT COUNT(*) FROM ISHAR L WHERE L.KMIKTAR > L.TMIKTAR)
             + (SELECT COUNT(*) FROM FIRMA F WHERE NOT EXISTS (
                  SELECT 1 FROM ILCE C WHERE C.ILCEKOD = F.ILCEKOD AND C.ILKOD = F.ILKOD))
        FROM RDB$DATABASE)");
    // TANIM must name KURUM and KKOD and point to an existing province and a district of that
    // province, to BIRIM rows for both AKBKOD and AMKOD, and to a warehouse.
    QTest::newRow("the settings row names existing province, district, unit, warehouse") << QStringLiteral(R"(
        SELECT COUNT(*) FROM TANIM T
        WHERE T.KURUM IS NULL OR T.KKOD IS NULL
           OR NOT EXISTS (SELECT 1 FROM ILCE C WHERE C.ILCEKOD = T.ILCEKD AND C.ILKOD = T.ILKOD)
           OR NOT EXISTS (SELECT 1 FROM IL I WHERE I.ILKOD = T.ILKOD)
           OR NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = T.AKBKOD)
           OR NOT EXISTS (SELECT 1 FROM AMBAR A WHERE A.AKOD = T.AKAKOD)
           OR NOT EXISTS (SELECT 1 FROM BIRIM B WHERE B.BKOD = T.AMKOD))");
}

void TestDatasetGenerator::invariants()
{
    QFETCH(QString, violations);
    QSqlQuery q(m_db->db());
    QVERIFY_SQL(q, q.exec(violations));
    QVERIFY_SQL(q, q.next());
    // A nonzero value is the number of rows breaking the rule named by the data tag.
    QCOMPARE(q.value(0).toInt(), 0);
}

// Pairs each generator with the query for the highest key it has handed out.
void TestDatasetGenerator::generatorsEndAtHighestKeys_data()
{
    QTest::addColumn<QString>("generator");
    QTest::addColumn<QString>("highest");
    QTest::newRow("slip record") << "GEN_TKAYNO"
                                 << "SELECT MAX(KAYNO) FROM TISLEM";
    QTest::newRow("slip line") << "GEN_THARNO"
                               << "SELECT MAX(HARNO) FROM TASHAR";
    QTest::newRow("registry") << "GEN_SICIL"
                              << "SELECT MAX(SICIL) FROM TASHAR";
    QTest::newRow("custody record") << "GEN_ZKAYNO"
                                    << "SELECT MAX(KAYNO) FROM ZIMMET";
    QTest::newRow("custody number") << "GEN_ZFISNO"
                                    << "SELECT MAX(FISNO) FROM ZIMMET";
    QTest::newRow("custody line") << "GEN_ZHARNO"
                                  << "SELECT MAX(HARNO) FROM ZIMHAR";
    QTest::newRow("request record") << "GEN_ISKAYNO"
                                    << "SELECT MAX(KAYNO) FROM ISTEK";
    QTest::newRow("request line") << "GEN_ISHARNO"
                                  << "SELECT MAX(HARNO) FROM ISHAR";
    QTest::newRow("sub-unit") << "GEN_BDKOD"
                              << "SELECT MAX(BDKOD) FROM BIRDET";
}

void TestDatasetGenerator::generatorsEndAtHighestKeys()
{
    QFETCH(QString, generator);
    QFETCH(QString, highest);
    // MAX over an empty table gives null, read as 0, so used > 0 stops an empty table passing with
    // both values at zero.
    const qint64 used = scalar(m_db->db(), highest).toLongLong();
    QVERIFY(used > 0);
    // GEN_ID with step 0 reads the generator without advancing it. Equality means the next value
    // is one past the highest key, so later inserts do not collide with generated rows.
    const qint64 current =
        scalar(m_db->db(), QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator)).toLongLong();
    QCOMPARE(current, used);
}

void TestDatasetGenerator::summaryMatchesTables()
{
    QSqlDatabase db = m_db->db();
    QCOMPARE(m_summary.units, scalar(db, "SELECT COUNT(*) FROM BIRIM").toInt());
    QCOMPARE(m_summary.slips, scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt());
    QCOMPARE(m_summary.lines, scalar(db, "SELECT COUNT(*) FROM TASHAR").toInt());
    // A registry number can reappear on exit, transfer and mirror lines, so the summary counts
    // distinct positive SICIL values.
    QCOMPARE(m_summary.registryNumbers, scalar(db, "SELECT COUNT(DISTINCT SICIL) FROM TASHAR WHERE SICIL > 0").toInt());
    QCOMPARE(m_summary.custodyLines, scalar(db, "SELECT COUNT(*) FROM ZIMHAR").toInt());
    QCOMPARE(m_summary.itemCodes, scalar(db, "SELECT COUNT(DISTINCT HESKOD) FROM TASHAR").toInt());
    QCOMPARE(m_summary.requests, scalar(db, "SELECT COUNT(*) FROM ISTEK").toInt());
}

// Keeps the demo small but varied: 4 to 8 units, 20 to 99 slips, five slip kinds, at least three
// custody state and kind pairs, a returned custody, a T custody, a request linked to a slip and an
// exit with ILGNO set.
void TestDatasetGenerator::demoShowsEveryKindOfRecord()
{
    QSqlDatabase db = m_db->db();
    const int units = scalar(db, "SELECT COUNT(*) FROM BIRIM").toInt();
    QVERIFY2(units >= 4 && units <= 8, "a handful of units");
    const int slips = scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt();
    QVERIFY2(slips >= 20 && slips < 100, "tens of slips");
    // The five kinds are the entry kinds G and D and the out kinds Ç, K and B.
    QCOMPARE(scalar(db, "SELECT COUNT(DISTINCT TUR) FROM TISLEM").toInt(), 5);
    QCOMPARE(scalar(db, "SELECT COUNT(DISTINCT DUR || TUR) FROM ZIMMET").toInt() >= 3, true);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM ZIMMET WHERE DUR = 'A'").toInt() > 0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM ZIMMET WHERE TUR = 'T'").toInt() > 0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM ISTEK WHERE TKAYNO > 0").toInt() > 0);
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM TISLEM WHERE TUR = 'Ç' AND ILGNO > 0").toInt() > 0);
    // Durables carried over with a value increase from earlier years, for the durables ledger.
    QVERIFY(scalar(db, "SELECT COUNT(*) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO "
                       "WHERE T.TUR = 'D' AND H.ARTIS > 0")
                .toInt() > 0);
}

void TestDatasetGenerator::sameSeedSameData()
{
    const QString original = scalar(m_db->db(), QString::fromLatin1(kFingerprint)).toString();
    QVERIFY(!original.isEmpty());
    struct Case {
        quint32 seed;
        bool same;
    };
    // The default seed must reproduce the fingerprint of m_db exactly, and seed 7 must give a
    // different one. Each case uses a fresh TestDatabase.
    for (const Case c : {Case{DatasetGenerator::Options().seed, true}, Case{7, false}}) {
        TestDatabase other;
        QVERIFY2(other.isValid(), qPrintable(other.error()));
        DatasetGenerator::Options o;
        o.year = kYear;
        o.seed = c.seed;
        const DbError e = DatasetGenerator::generate(other.db(), o);
        QVERIFY2(!e, qPrintable(e.text()));
        const QString again = scalar(other.db(), QString::fromLatin1(kFingerprint)).toString();
        QCOMPARE(again == original, c.same);
    }
}

// m_db already holds generated slips, so generate must return an error and leave the TISLEM count
// unchanged.
void TestDatasetGenerator::refusesDatabaseWithData()
{
    const int slips = scalar(m_db->db(), "SELECT COUNT(*) FROM TISLEM").toInt();
    const DbError e = DatasetGenerator::generate(m_db->db(), DatasetGenerator::Options());
    QVERIFY(e.isError());
    QCOMPARE(scalar(m_db->db(), "SELECT COUNT(*) FROM TISLEM").toInt(), slips);
}

void TestDatasetGenerator::cliDemoOnFreshDatabase()
{
    QTemporaryDir dir;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(runCli({"create-db", "--year", "2026", "--folder", dir.path()}, out, err), 0);
    // The demo size is generated into the database create-db just made in the temporary folder.
    QCOMPARE(runCli({"demo", "--size", "demo", "--year", "2026", "--folder", dir.path()}, out, err), 0);
    // flush moves buffered stream text into outText before it is searched.
    out.flush();
    // The demo size reports 6 units, within the 4 to 8 allowed by demoShowsEveryKindOfRecord.
    QVERIFY2(outText.contains(QLatin1String("generated 6 units")), qPrintable(outText + errText));
}

// Supplies main with a non-GUI application. The moc include is needed for the Q_OBJECT class
// declared in this source file.
QTEST_GUILESS_MAIN(TestDatasetGenerator)
#include "tst_datasetgenerator.moc"
