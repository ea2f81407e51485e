/*
 * Checks the working year's data before year end and offers repairs, writing every finding through
 * the Log callback and calling the optional step callback between phases. generalCheck() can reset
 * the generators first. It then interleaves the BookRules rules with its own SQL checks, and each
 * check that reports anything adds one to the found count. The first database error stops the
 * chain through fail(), which logs it. roundAmounts() and createVat() read the lines they affect
 * into memory and close the query. They then update the lines inside one SaveUnit, which is
 * committed only when every update has succeeded.
 */
#include "yearend/consistencycheck.h"

#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/currency.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/report/turkishformat.h"
#include "slips/sliptypes.h"
#include "yearend/bookrules.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace {

// Attachments of users, not of the engine itself; the workstation's own two are left out.
const char* const kOtherConnections = R"(
    SELECT COUNT(*) FROM MON$ATTACHMENTS
    WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> ? AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION)";

// Emptied in a unit of its own before the generators are set from the data.
const char* const kEmptyTemporaryLines = "DELETE FROM GECFIS";

// Pairs a generator name with the statement that reads the highest number it gave. ofTheYear binds
// the working year as the statement's only parameter.
struct GeneratorSource {
    const char* generator;
    const char* highest;
    bool ofTheYear = false; // the statement takes the working year
};
// Each generator set to the highest number it gave that is still in the data.
const GeneratorSource kGenerators[] = {
    {"GEN_TKAYNO", "SELECT MAX(KAYNO) FROM TISLEM"},
    {"GEN_TFISNO", "SELECT MAX(FISNO) FROM TISLEM WHERE TUR <> 'D'"},
    {"GEN_THARNO", "SELECT MAX(HARNO) FROM TASHAR"},
    {"GEN_SICIL", "SELECT MAX(SICIL) FROM TASHAR"},
    {"GEN_ISKAYNO", "SELECT MAX(KAYNO) FROM ISTEK"},
    {"GEN_ISHARNO", "SELECT MAX(HARNO) FROM ISHAR"},
    {"GEN_SKOD", "SELECT MAX(SKOD) FROM STOK"},
    {"GEN_ZKAYNO", "SELECT MAX(KAYNO) FROM ZIMMET"},
    {"GEN_ZFISNO", "SELECT MAX(FISNO) FROM ZIMMET WHERE EXTRACT(YEAR FROM TARIH) = ?", true},
    {"GEN_ZHARNO", "SELECT MAX(HARNO) FROM ZIMHAR"},
    {"GEN_BDKOD", "SELECT MAX(BDKOD) FROM BIRDET"},
};

// A registry number on more than one entry line of one unit (durables of entry and carried-over
// slips), with each slip of the unit that carries it. A line without a number (0) is no number.
const char* const kRegistryTwice = R"(
    WITH TWICE AS (
        SELECT T.BKOD, H.SICIL FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
        WHERE T.TUR IN ('D', 'G') AND H.HESKOD NOT STARTING WITH '15' AND H.SICIL > 0
        GROUP BY T.BKOD, H.SICIL HAVING COUNT(*) > 1)
    SELECT DISTINCT B.BIRIM, W.SICIL, T.TARIH, T.FISNO, T.KAYNO, T.BKOD
    FROM TWICE W
    JOIN TISLEM T ON T.BKOD = W.BKOD AND T.TUR IN ('D', 'G')
    JOIN TASHAR H ON H.KAYNO = T.KAYNO AND H.SICIL = W.SICIL AND H.HESKOD NOT STARTING WITH '15'
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD
    ORDER BY T.BKOD, W.SICIL, T.TARIH, T.FISNO)";

// Slips with at least one line whose code starts with '15' but whose date falls in another year
// than the bound working year.
const char* const kConsumablesDatedElsewhere = R"(
    SELECT DISTINCT T.KAYNO, T.FISNO, T.TARIH FROM TISLEM T
    WHERE EXTRACT(YEAR FROM T.TARIH) <> ?
      AND EXISTS (SELECT 1 FROM TASHAR H WHERE H.KAYNO = T.KAYNO AND H.HESKOD STARTING WITH '15')
    ORDER BY T.KAYNO)";

// Released lines keep their number in ESICIL and hold none (0).
const char* const kCustodyOfUnknownNumbers = R"(
    SELECT Z.KAYNO, M.FISNO, M.TARIH, Z.SICIL, Z.HESKOD FROM ZIMHAR Z JOIN ZIMMET M ON M.KAYNO = Z.KAYNO
    WHERE Z.SICIL > 0 AND NOT EXISTS (SELECT 1 FROM TASHAR H WHERE H.SICIL = Z.SICIL)
    ORDER BY Z.KAYNO, Z.HARNO)";

// Durable lines of every kind but exits that hold no number and keep none; the second column
// tells whether an exit line of the code keeps the same (empty) number, which excuses the line.
const char* const kDurablesWithoutNumber = R"(
    SELECT H.HESKOD, T.FISNO, T.TARIH,
           IIF(EXISTS (SELECT 1 FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
                       WHERE XT.TUR = 'Ç' AND X.HESKOD = H.HESKOD AND COALESCE(X.ESICIL, 0) = COALESCE(H.ESICIL, 0)),
               1, 0)
    FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR <> 'Ç' AND H.HESKOD NOT STARTING WITH '15' AND COALESCE(H.SICIL, 0) = 0
      AND COALESCE(H.ESICIL, 0) = 0
    ORDER BY T.KAYNO, H.HARNO)";

// Codes shorter than a detail code under which the plan holds more codes.
const char* const kLinesOnParentCodes = R"(
    WITH CODES AS (SELECT DISTINCT HESKOD FROM TASHAR WHERE CHAR_LENGTH(HESKOD) < 18),
         PARENTS AS (SELECT C.HESKOD FROM CODES C
                     WHERE (SELECT COUNT(*) FROM HPLAN P WHERE P.HKOD STARTING WITH C.HESKOD) > 1)
    SELECT T.FISNO, T.TARIH, H.HESKOD FROM TASHAR H
    JOIN PARENTS P ON P.HESKOD = H.HESKOD
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    ORDER BY H.HESKOD, T.KAYNO, H.HARNO)";

// The codes taken out that never came in, in one pass over the lines; then the exit lines of those
// codes (usually none).
const char* const kCodesExitedNotEntered = R"(
    SELECT H.HESKOD FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    GROUP BY H.HESKOD
    HAVING SUM(IIF(T.TUR = 'Ç', 1, 0)) > 0 AND SUM(IIF(T.TUR IN ('G', 'D'), 1, 0)) = 0)";
// Run once for each code returned by kCodesExitedNotEntered.
const char* const kExitsOfCode = R"(
    SELECT T.KAYNO, H.HARNO, T.FISNO, T.TARIH, H.HESKOD FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'Ç' AND H.HESKOD = ?)";

// Only lines with a positive price or VAT are read for rounding.
const char* const kPricedLines = R"(
    SELECT KAYNO, HARNO, HESKOD, BFIYAT, KDV FROM TASHAR WHERE BFIYAT > 0 OR KDV > 0)";
// Each update finds a line by KAYNO, HARNO and HESKOD together.
const char* const kSetPrice = "UPDATE TASHAR SET BFIYAT = ? WHERE KAYNO = ? AND HARNO = ? AND HESKOD = ?";
const char* const kSetVat = "UPDATE TASHAR SET KDV = ? WHERE KAYNO = ? AND HARNO = ? AND HESKOD = ?";
// Used when the rate was taken from the code plan, so the line keeps the rate its VAT was worked
// out with.
const char* const kSetVatAndRate = "UPDATE TASHAR SET KDV = ?, KDVOR = ? WHERE KAYNO = ? AND HARNO = ? AND HESKOD = ?";

const char* const kLinesWithoutVat = R"(
    SELECT KAYNO, HARNO, HESKOD, MIKTAR, BFIYAT, KDV, KDVOR, ISKONTO FROM TASHAR
    WHERE KDV IS NULL OR KDV = 0 ORDER BY KAYNO, HARNO)";

// Logged at the start of each repair job, before the long read.
const QString kWait = QStringLiteral("İşlem uzun sürebilir, Lütfen Bekleyiniz... ");

// "%-20s   %-10S   %-10S   %-10S"
QString column(const QString& text, int width)
{
    // leftJustified pads short text but does not cut long text, so callers that need a fixed width
    // cut first. For example, column("AB", 5) gives "AB" followed by three spaces.
    return text.leftJustified(width, QLatin1Char(' '));
}

QString listOf(const QStringList& values)
{
    // Every value, the last one included, is followed by ", "; an empty list gives an empty
    // string.
    QString list;
    for (const QString& v : values)
        list += v + QStringLiteral(", ");
    return list;
}

} // namespace

const QString ConsistencyCheck::vatQuestion =
    QStringLiteral("DİKKAT! Taşınır Hareketlerinde KDV Tutarları girilmemiş olanlar yeniden hesaplanacaktır.\n"
                   "Onaylıyormusunuz?");

ConsistencyCheck::ConsistencyCheck(Session& session, Log log, std::function<void()> step)
    : m_session(session), m_log(std::move(log)), m_step(std::move(step))
{}

QString ConsistencyCheck::separator()
{
    // A rule of 65 dashes written between the sections of the log.
    return QString(65, QLatin1Char('-'));
}

QString ConsistencyCheck::othersConnectedMessage(int others)
{
    return QStringLiteral("DİKKAT! Veritabanına bağlı %1 başka bağlantı var. Generatörlerin güncellenmesi için "
                          "diğer bütün kullanıcıların programdan çıkması gerekir.")
        .arg(others);
}

// Returns the count on success and leaves *error untouched. On failure it returns nothing and
// writes the error only when a pointer was given.
std::optional<int> ConsistencyCheck::otherConnections(DbError* error) const
{
    // The committed connection reads the monitoring tables afresh at each statement.
    DbError e;
    QSqlDatabase db = m_session.dm().committedConnection(&e);
    if (!e) {
        const QVariant n = Query::scalar(db, QString::fromUtf8(kOtherConnections), {m_session.dm().attachmentId()}, &e);
        if (!e)
            return n.toInt();
    }
    if (error)
        *error = e;
    return std::nullopt;
}

bool ConsistencyCheck::fail(const DbError& e)
{
    // Logs the error and returns false, so callers can end a check with return fail(e) and stop
    // the && chain in generalCheck().
    m_log(e.text());
    return false;
}

void ConsistencyCheck::step()
{
    // The step callback is optional; without one, phases pass silently.
    if (m_step)
        m_step();
}

bool ConsistencyCheck::resetGenerators()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    {
        // The delete runs in its own unit, which is finished at the end of the block, before any
        // generator is read or set.
        SaveUnit unit(m_session.dm());
        if (DbError e = unit.run(kEmptyTemporaryLines))
            return fail(e);
        unit.release();
    }
    for (const GeneratorSource& g : kGenerators) {
        DbError e;
        // Only the ZIMMET slip-number source is marked ofTheYear, so only it binds the working
        // year.
        const QVariantList values = g.ofTheYear ? QVariantList{m_session.workingYear.toInt()} : QVariantList{};
        // If the scalar comes back null, for example as the maximum of an empty table,
        // toLongLong() gives 0 and the generator is set to 0.
        const qint64 highest = Query::scalar(db, QString::fromUtf8(g.highest), values, &e).toLongLong();
        // A failed read or a failed set stops the loop at that generator and logs the error.
        if (e || !Generators::set(db, QString::fromLatin1(g.generator), highest, &e))
            return fail(e);
    }
    m_log(QStringLiteral("Generatörler Güncellendi"));
    step();
    return true;
}

bool ConsistencyCheck::generalCheck(bool reset, int* found)
{
    int n = 0;
    // The count is zeroed first and written back at the end even when a check fails, so the caller
    // sees the findings made up to the failure.
    if (found)
        *found = 0;
    // A failed reset ends the run before any check.
    if (reset && !resetGenerators())
        return false;
    const int rulesOfTheirOwn = 7; // the numbered checks in the plain form: 1, 2, 5, 6, 7, 9, 10
    // The && chain evaluates the checks in order and stops at the first false. The sequence is
    // rules 0 and 1, then the registry and date checks, then rule 2, and step() is called only if
    // all of them passed.
    bool ok = listRules(0, 2, &n) && registryTwiceInAUnit(&n) && consumablesDatedElsewhere(&n) && listRules(2, 3, &n);
    if (ok)
        step();
    // Next come rules 3 and 4, the custody check, rules 5 and 6, the durables without a number and
    // the lines on parent codes.
    ok = ok && listRules(3, 5, &n) && custodyOfUnknownNumbers(&n) && listRules(5, rulesOfTheirOwn, &n) &&
         durablesWithoutNumber(&n) && linesOnParentCodes(&n);
    if (ok)
        step();
    ok = ok && exitsWithoutEntry(&n);
    if (ok)
        step();
    // The rules from rulesOfTheirOwn to the end of BookRules, then the slip totals.
    ok = ok && listRules(rulesOfTheirOwn, int(BookRules::rules().size()), &n) && wrongTotals(&n);
    if (found)
        *found = n;
    // The closing message is logged only when every check ran without a database error.
    if (ok)
        m_log(QStringLiteral("Kontrol İşlemi Sona Erdi.."));
    return ok;
}

bool ConsistencyCheck::listRules(int from, int to, int* found)
{
    QSqlDatabase db = m_session.dm().mainConnection();
    // from is inclusive and to is exclusive, so listRules(0, 2) covers rules 0 and 1.
    for (int i = from; i < to; ++i) {
        const BookRules::Rule& rule = BookRules::rules().at(i);
        DbError e;
        const QStringList values = BookRules::breaking(db, rule, &e);
        if (e)
            return fail(e);
        if (values.isEmpty())
            continue;
        // A breaking rule counts once however many values it lists.
        ++*found;
        m_log(QString::fromUtf8(rule.heading) + listOf(values) + QStringLiteral(" düzeltiniz.."));
        m_log(separator());
    }
    return true;
}

bool ConsistencyCheck::wrongTotals(int* found)
{
    DbError e;
    const QStringList wrong = BookRules::wrongTotals(m_session.dm().mainConnection(), &e);
    if (e)
        return fail(e);
    if (wrong.isEmpty())
        return true;
    // All slips with wrong totals together count as one finding.
    ++*found;
    m_log(QStringLiteral("DİKKAT! Toplamı satırlarının toplamına eşit olmayan fişler bulunmuştur. "
                         "Kayıtlar(Kayıt No (Kayıtlı / Satırların)):") +
          listOf(wrong) + QStringLiteral(" düzeltiniz.."));
    m_log(separator());
    return true;
}

bool ConsistencyCheck::registryTwiceInAUnit(int* found)
{
    // Unlike the other listing checks, this heading is written even when no row comes back.
    m_log(separator());
    m_log(QStringLiteral("DİKKAT! Taşınır Hareket Tablosu SICIL alanında tekrarlanan kayıtlar Listesi."));
    m_log(QStringLiteral("Birimi               Sicil No          Tarihi     Fiş No"));
    m_log(separator());
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kRegistryTwice)))
        return fail(q.error());
    bool any = false;
    while (q.next()) {
        any = true;
        // The unit name is cut to 20 characters to keep the columns aligned.
        m_log(column(q.text(0).left(20), 20) + QStringLiteral("   ") + column(q.text(1), 10) + QStringLiteral("   ") +
              column(TurkishFormat::date(q.value(2).toDate()), 10) + QStringLiteral("   ") + column(q.text(3), 10));
    }
    if (any) {
        ++*found;
        m_log(separator());
    }
    return true;
}

bool ConsistencyCheck::consumablesDatedElsewhere(int* found)
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kConsumablesDatedElsewhere), {m_session.workingYear.toInt()}))
        return fail(q.error());
    bool any = false;
    while (q.next()) {
        // The heading is written only when the first row arrives, so a clean result logs nothing.
        if (!any) {
            m_log(separator());
            m_log(QStringLiteral("DİKKAT! Fiş Tarihleri Yanlış olabilecek Kayıtlar Bulunmuştur."));
            m_log(QStringLiteral("Kayıt No   Fiş No  Fiş Tarihi"));
            any = true;
        }
        m_log(q.text(0) + QStringLiteral("   ") + q.text(1) + QStringLiteral("   ") +
              TurkishFormat::date(q.value(2).toDate()));
    }
    if (any) {
        ++*found;
        m_log(separator());
    }
    return true;
}

bool ConsistencyCheck::custodyOfUnknownNumbers(int* found)
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kCustodyOfUnknownNumbers)))
        return fail(q.error());
    bool any = false;
    while (q.next()) {
        if (!any) {
            m_log(separator());
            m_log(QStringLiteral("DİKKAT! Zimmet fişlerinde Hatalı SICIL numaraları kullanılmıştır."));
            m_log(QStringLiteral("Kayıt No  Fiş No  Fiş Tarihi   Sicil No    Hesap Kodu"));
            any = true;
        }
        // The five fields are joined with three spaces, with no padding.
        m_log(QStringList{q.text(0), q.text(1), TurkishFormat::date(q.value(2).toDate()), q.text(3), q.text(4)}.join(
            QStringLiteral("   ")));
    }
    if (any) {
        ++*found;
        m_log(separator());
    }
    return true;
}

bool ConsistencyCheck::durablesWithoutNumber(int* found)
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kDurablesWithoutNumber)))
        return fail(q.error());
    // examined tracks any row returned and any tracks a row not excused. An excused row is skipped
    // but still causes the closing separator.
    bool examined = false;
    bool any = false;
    while (q.next()) {
        examined = true;
        // Column 3 is the IIF flag: 1 means an exit line of the code keeps the same empty number,
        // which excuses this line.
        if (q.value(3).toInt() != 0)
            continue;
        any = true;
        // The message names the code, the slip number and the slip's year.
        m_log(QStringLiteral("DİKKAT! ") + q.text(0) + QStringLiteral(" (Fiş No:") + q.text(1) + QStringLiteral(" / ") +
              QString::number(q.value(2).toDate().year()) + QStringLiteral(") için SICIL numarası giriniz."));
    }
    if (any)
        ++*found;
    if (examined)
        m_log(separator());
    return true;
}

bool ConsistencyCheck::linesOnParentCodes(int* found)
{
    Query q(m_session.dm().mainConnection());
    // Every line on a parent code is reported, and no separator follows this list.
    if (!q.exec(QString::fromUtf8(kLinesOnParentCodes)))
        return fail(q.error());
    bool any = false;
    while (q.next()) {
        any = true;
        m_log(QStringLiteral("Fiş No:") + q.text(0) + QStringLiteral("(") +
              QString::number(q.value(1).toDate().year()) + QStringLiteral(") No lu Taşınır Fişinde ") + q.text(2) +
              QStringLiteral(" Taşınır Kodu için Detay Kullanmalısınız.."));
    }
    if (any)
        ++*found;
    return true;
}

bool ConsistencyCheck::exitsWithoutEntry(int* found)
{
    QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    // The codes are collected in full first, because the same query object is then reused to read
    // the exit lines of each code.
    if (!q.exec(QString::fromUtf8(kCodesExitedNotEntered)))
        return fail(q.error());
    QStringList codes;
    while (q.next())
        codes << q.text(0);
    struct Line {
        int kayno, harno;
        QString text;
    };
    QList<Line> lines;
    for (const QString& code : std::as_const(codes)) {
        if (!q.exec(QString::fromUtf8(kExitsOfCode), {code}))
            return fail(q.error());
        while (q.next())
            lines << Line{q.value(0).toInt(), q.value(1).toInt(),
                          QStringLiteral("Fiş No:") + q.text(2) + QStringLiteral("(") +
                              TurkishFormat::date(q.value(3).toDate()) + QStringLiteral(") No lu Taşınır Fişinde ") +
                              q.text(4) + QStringLiteral(" Taşınır Kodu için Giriş fişi bulunamadı..")};
    }
    // kExitsOfCode has no ORDER BY and is run code by code, so the lines are sorted here into one
    // order by KAYNO, then HARNO. For example, a line (5,2) of code A comes after a line (3,1) of
    // code B.
    std::sort(lines.begin(), lines.end(),
              [](const Line& a, const Line& b) { return std::tie(a.kayno, a.harno) < std::tie(b.kayno, b.harno); });
    for (const Line& l : std::as_const(lines))
        m_log(l.text);
    // All exits without an entry count as one finding.
    if (!lines.isEmpty())
        ++*found;
    return true;
}

bool ConsistencyCheck::roundAmounts()
{
    m_log(kWait);
    SaveUnit unit(m_session.dm());
    Query q(unit.db());
    if (!q.exec(QString::fromUtf8(kPricedLines)))
        return fail(q.error());
    struct Line {
        QVariant kayno, harno, heskod;
        Currency price, vat;
    };
    QList<Line> lines;
    while (q.next())
        lines << Line{q.value(0), q.value(1), q.value(2), Currency::fromVariant(q.value(3)),
                      Currency::fromVariant(q.value(4))};
    // The reading query is closed before the updates run on the same unit connection.
    q.close();
    // A value already of two decimals is left as it is.
    for (const Line& l : std::as_const(lines)) {
        // Only a positive value that changes when rounded is written; a price that already equals
        // its rounded value, such as 10.50, gets no update.
        if (l.price > Currency() && l.price.roundTo2() != l.price)
            if (DbError e = unit.run(kSetPrice, {l.price.roundTo2().toVariant(), l.kayno, l.harno, l.heskod}))
                return fail(e);
        if (l.vat > Currency() && l.vat.roundTo2() != l.vat)
            if (DbError e = unit.run(kSetVat, {l.vat.roundTo2().toVariant(), l.kayno, l.harno, l.heskod}))
                return fail(e);
    }
    // All roundings are committed together; any failed update returns before this commit.
    if (DbError e = unit.commit())
        return fail(e);
    m_log(QStringLiteral("Formatlama İşlemi Sona Erdi "));
    return true;
}

bool ConsistencyCheck::createVat(bool ratedOnly)
{
    m_log(kWait);
    SaveUnit unit(m_session.dm());
    Query q(unit.db());
    if (!q.exec(QString::fromUtf8(kLinesWithoutVat)))
        return fail(q.error());
    struct Line {
        QVariant kayno, harno;
        QString heskod;
        Currency miktar, bfiyat, kdvor, iskonto;
    };
    QList<Line> lines;
    while (q.next())
        lines << Line{q.value(0),
                      q.value(1),
                      q.text(2),
                      Currency::fromVariant(q.value(3)),
                      Currency::fromVariant(q.value(4)),
                      Currency::fromVariant(q.value(6)),
                      Currency::fromVariant(q.value(7))};
    q.close();
    const CodePlan plan(unit.db());
    // A missing rate (nullopt) is cached as well, so each code is looked up in the plan only once,
    // even when it is absent.
    QHash<QString, std::optional<double>> rates; // the plan's rate per code, read once
    for (const Line& l : std::as_const(lines)) {
        // A line that has its own rate gets its VAT from quantity, price, discount and that rate,
        // and only KDV is written. If lineVat gives no value, zero is written.
        if (l.kdvor > Currency()) {
            const Currency vat = SlipArithmetic::lineVat(l.miktar, l.bfiyat, l.iskonto, l.kdvor).value_or(Currency());
            if (DbError e = unit.run(kSetVat, {vat.toVariant(), l.kayno, l.harno, l.heskod}))
                return fail(e);
            continue;
        }
        // With ratedOnly, lines without a rate are only logged and left unchanged.
        if (ratedOnly) {
            m_log(l.heskod + QStringLiteral(" için Kdv Oranı Belirtilmemiş. "));
            continue;
        }
        if (!rates.contains(l.heskod)) {
            DbError e;
            const std::optional<double> rate = plan.vatRateOf(l.heskod, &e);
            if (e)
                return fail(e);
            rates.insert(l.heskod, rate);
        }
        std::optional<double> rate = rates.value(l.heskod);
        // A code absent from the plan is logged once per line and then gets the fallback rate,
        // which is written together with the VAT.
        if (!rate) {
            m_log(l.heskod + QStringLiteral(" Tanımı Hesap Planında Bulunamadı "));
            rate = CodePlan::fallbackVatRate;
        }
        const Currency kdvor = Currency::fromDouble(*rate);
        const Currency vat = SlipArithmetic::lineVat(l.miktar, l.bfiyat, l.iskonto, kdvor).value_or(Currency());
        if (DbError e = unit.run(kSetVatAndRate, {vat.toVariant(), kdvor.toVariant(), l.kayno, l.harno, l.heskod}))
            return fail(e);
    }
    // The VAT updates are committed together; a failure returns before this commit.
    if (DbError e = unit.commit())
        return fail(e);
    m_log(QStringLiteral("KDV Hesaplama İşlemi Sona Erdi "));
    return true;
}
