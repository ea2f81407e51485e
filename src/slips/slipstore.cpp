/*
 * Keeps one slip in memory and writes it to the TISLEM header table and the TASHAR line table. It
 * also checks the slip's amounts before a save and deletes whole slips. Each store records what
 * the window last saw of each row (m_seenHeader, m_seenLines) and compares it with the database
 * after a no-op update has locked the row, so a change made on another workstation is reported
 * rather than overwritten. Lines are posted one at a time as they are edited. recomputeTotals then
 * posts what is pending and sums the stored lines. save runs recomputeTotals, then checks, then
 * storeSlip inside one SaveUnit, and commits only after the audit entry is written. When a store
 * fails, storeSlip restores the in-memory state it snapshotted and then shows the rows that were
 * found changed elsewhere.
 */
#include "slips/slipstore.h"

#include "data/auditlog.h"
#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "slips/transfermirror.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// SELECT * is used so that readHeader gets every header column under its own name, uppercased, and
// the seen-header comparison covers all of them.
const char* const kHeader = R"(
    SELECT * FROM TISLEM WHERE KAYNO = ?)";

// The column order here and in kLine is the order lineFrom reads by index. Rows are ordered by
// HARNO, so an opened slip shows its lines in the order they got their numbers.
const char* const kLines = R"(
    SELECT KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO, ACIK, GHARNO, ESICIL
    FROM TASHAR WHERE KAYNO = ? ORDER BY HARNO)";

const char* const kLine = R"(
    SELECT KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO, ACIK, GHARNO, ESICIL
    FROM TASHAR WHERE KAYNO = ? AND HARNO = ?)";

// KAYNO and HARNO come last in both the insert and the update, so storeLine can bind one value
// list to either statement.
const char* const kInsertLine = R"(
    INSERT INTO TASHAR (HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO, ACIK, GHARNO, ESICIL,
                        KAYNO, HARNO)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

const char* const kUpdateLine = R"(
    UPDATE TASHAR SET HESKOD = ?, SICIL = ?, OLCU = ?, MIKTAR = ?, BFIYAT = ?, KDVOR = ?, KDV = ?,
                      ISKONTO = ?, ACIK = ?, GHARNO = ?, ESICIL = ?
    WHERE KAYNO = ? AND HARNO = ?)";

const char* const kDeleteLine = R"(
    DELETE FROM TASHAR WHERE KAYNO = ? AND HARNO = ?)";

// Used only for a line that is already stored and not edited, so its new SICIL is written without
// going through the take-and-compare path.
const char* const kSetRegistryNumber = R"(
    UPDATE TASHAR SET SICIL = ? WHERE KAYNO = ? AND HARNO = ?)";

// A row is taken (held for this transaction, waiting while another one holds it) by changing
// nothing in it, before it is compared with what the window saw of it.
const char* const kTakeLine = R"(
    UPDATE TASHAR SET KAYNO = KAYNO WHERE KAYNO = ? AND HARNO = ?)";

// The same no-op take for the header row. When no row is affected, the header is gone, and
// takeUnchangedHeader reports that without reading.
const char* const kTakeHeader = R"(
    UPDATE TISLEM SET KAYNO = KAYNO WHERE KAYNO = ?)";

// The totals are summed here line by line as fixed-point amounts, so that the goods total is the
// sum of the line amounts as they print.
const char* const kTotals = R"(
    SELECT MIKTAR, BFIYAT, KDV, ISKONTO FROM TASHAR WHERE KAYNO = ?)";

// Reads the two official columns of the slip's unit. openNew falls back to kFirstUnitOfficial,
// which takes one row in BIRIM order, when the unit has no row.
const char* const kUnitOfficial = R"(
    SELECT KKYET, KKGOR FROM BIRIM WHERE BKOD = ?)";

const char* const kFirstUnitOfficial = R"(
    SELECT KKYET, KKGOR FROM BIRIM ORDER BY BIRIM ROWS 1)";

// Deleting a slip.
const char* const kSlipForDeletion = R"(
    SELECT FISNO, TUR, TARIH FROM TISLEM WHERE KAYNO = ?)";

// Counts the slip's lines that have a positive SICIL also present in ZIMHAR, leaving out HESKOD
// values that start with 15. A nonzero count refuses the deletion.
const char* const kCustodyOfEntry = R"(
    SELECT COUNT(*) SAY FROM TASHAR
    WHERE HESKOD NOT LIKE '15%' AND KAYNO = ? AND SICIL > 0 AND SICIL IN (SELECT SICIL FROM ZIMHAR))";

const char* const kHasDetails = R"(
    SELECT COUNT(*) SAY FROM DUSUM WHERE KAYNO = ?)";

const char* const kDeleteDetails = R"(
    DELETE FROM DUSUM WHERE KAYNO = ?)";

const char* const kTakenNumbers = R"(
    SELECT HESKOD, ESICIL FROM TASHAR WHERE KAYNO = ?)";

// Puts a SICIL back on lines of other slips that have the same HESKOD and ESICIL and no SICIL of
// their own, and clears their ESICIL.
const char* const kGiveBack = R"(
    UPDATE TASHAR SET SICIL = ESICIL, ESICIL = 0
    WHERE KAYNO <> ? AND HESKOD = ? AND ESICIL = ? AND SICIL = 0)";

const char* const kDeleteLines = R"(
    DELETE FROM TASHAR WHERE KAYNO = ?)";

const char* const kDeleteHeader = R"(
    DELETE FROM TISLEM WHERE KAYNO = ?)";

QVariant nullable(const QString& text)
{
    return text;
}

// Whether a stored line still holds what the window saw of it.
bool sameLine(const SlipLine& a, const SlipLine& b)
{
    // Compares every stored field except KAYNO, HARNO and the stored and dirty flags, so a line
    // counts as the same whatever its bookkeeping state.
    return a.heskod == b.heskod && a.sicil == b.sicil && a.olcu == b.olcu && a.miktar == b.miktar &&
           a.bfiyat == b.bfiyat && a.kdvor == b.kdvor && a.kdv == b.kdv && a.iskonto == b.iskonto && a.acik == b.acik &&
           a.gharno == b.gharno && a.esicil == b.esicil;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // A null variant and an empty string both count as empty, so NULL in the database and "" in
    // the window compare equal.
    const auto empty = [](const QVariant& v) { return v.isNull() || v.toString().isEmpty(); };
    if (empty(a) || empty(b))
        return empty(a) == empty(b);
    // When either side is a double, both sides are converted to Currency before they are compared.
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return Currency::fromVariant(a) == Currency::fromVariant(b);
    // Otherwise equal variants, or equal text, match. For example, an int 5 and the string "5"
    // count as the same.
    return a == b || a.toString() == b.toString();
}

bool sameHeader(const SlipHeader& seen, const SlipHeader& stored)
{
    // Only the keys present in the seen header are compared, so a column the window never held
    // cannot make the header look changed.
    for (auto it = seen.values().cbegin(); it != seen.values().cend(); ++it)
        if (!sameValue(it.value(), stored.value(it.key())))
            return false;
    return true;
}

SlipLine lineFrom(const QSqlQuery& q)
{
    // Fills a line from a query positioned on a row of kLines or kLine, and marks it stored and
    // clean because it came straight from the database.
    SlipLine l;
    l.kayno = q.value(0).toInt();
    l.harno = q.value(1).toInt();
    l.heskod = q.value(2).toString();
    l.sicil = q.value(3).toInt();
    l.olcu = q.value(4).toString();
    l.miktar = Currency::fromVariant(q.value(5));
    l.bfiyat = Currency::fromVariant(q.value(6));
    l.kdvor = Currency::fromVariant(q.value(7));
    l.kdv = Currency::fromVariant(q.value(8));
    l.iskonto = Currency::fromVariant(q.value(9));
    l.acik = q.value(10).toString();
    l.gharno = q.value(11).toInt();
    l.esicil = q.value(12).toInt();
    l.stored = true;
    l.dirty = false;
    return l;
}

} // namespace

const QString SlipStore::wrongYearMessage = QStringLiteral("Fiş tarihi Çalışma Yılından farklı olamaz");
const QString SlipStore::emptySlipMessage = QStringLiteral("Fiş Hareketi Girmelisiniz.");
const QString SlipStore::quantityNotPositiveMessage = QStringLiteral("DİKKAT! Miktar sıfırdan büyük olmalıdır.");
const QString SlipStore::negativeAmountMessage = QStringLiteral("DİKKAT! Fiyat ve iskonto eksi olamaz.");
const QString SlipStore::tooLargeMessage =
    QStringLiteral("DİKKAT! Miktar, fiyat ve tutar 10.000.000.000.000'dan küçük olmalıdır.");

Currency SlipStore::largestAmount()
{
    // One raw unit below ten trillion, so 10,000,000,000,000 itself is refused and everything
    // strictly below it passes.
    return Currency::fromRaw(qint64(10'000'000'000'000) * Currency::scale - 1);
}

QString SlipStore::quantityRefusal(Currency quantity)
{
    // Size is checked before sign. A quantity of 0 gives quantityNotPositiveMessage, and a
    // quantity of exactly ten trillion gives tooLargeMessage.
    if (quantity > largestAmount())
        return tooLargeMessage;
    return quantity > Currency() ? QString() : quantityNotPositiveMessage;
}

const QString SlipStore::rateOutOfRangeMessage = QStringLiteral("Dikkat! KDV Oranı 0 ile 100 arasında olmalıdır..");

QString SlipStore::rateRefusal(Currency rate)
{
    // Both ends are allowed: a rate of 0 and a rate of 100 pass, while -1 or 100.01 gives
    // rateOutOfRangeMessage.
    return rate < Currency() || rate > Currency::fromInt(100) ? rateOutOfRangeMessage : QString();
}

QString SlipStore::priceRefusal(Currency priceOrDiscount)
{
    // Zero passes, so a line may have no price or no discount. Only negative or too-large values
    // are refused.
    if (priceOrDiscount > largestAmount())
        return tooLargeMessage;
    return priceOrDiscount < Currency() ? negativeAmountMessage : QString();
}

QString SlipStore::lineAmountsRefusal() const
{
    // Checks each line in turn: quantity, then price, then discount, then line amount and VAT. The
    // first refusal found is returned.
    for (const SlipLine& line : lines) {
        if (line.heskod.isEmpty())
            continue; // never stored
        QString refusal = quantityRefusal(line.miktar);
        if (refusal.isEmpty())
            refusal = priceRefusal(line.bfiyat);
        if (refusal.isEmpty())
            refusal = priceRefusal(line.iskonto);
        // The line amount is checked as a product. For example, 2,000,000 × 6,000,000 =
        // 12,000,000,000,000 is refused even though both factors pass on their own.
        if (refusal.isEmpty() && (line.miktar * line.bfiyat > largestAmount() || line.kdv > largestAmount()))
            refusal = tooLargeMessage;
        if (!refusal.isEmpty())
            return refusal;
    }
    // The totals come from the last recomputeTotals, so the callers run it before this check.
    if (totals.goods > largestAmount() || totals.general > largestAmount())
        return tooLargeMessage;
    return {};
}

const QString SlipStore::deleteQuestion =
    QStringLiteral("DİKKAT! Bu Taşınır İşlem Bilgileri Silinecektir.Onaylıyormusunuz");
const QString SlipStore::inCustodyMessage = QStringLiteral("DİKKAT! Bu Taşınır Zimmetli Olduğundan silemezsiniz..");
const QString SlipStore::heldElsewhereMessage =
    QStringLiteral("DİKKAT! Bu fiş şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz henüz kaydedilmedi; "
                   "biraz sonra tekrar deneyiniz.");
const QString SlipStore::changedElsewhereMessage =
    QStringLiteral("DİKKAT! Bu fiş siz çalışırken başka bir bilgisayarda değiştirildi. Değişikliğiniz kaydedilmedi; "
                   "kayıtlı bilgiler yeniden gösteriliyor.");
const QString SlipStore::deletedElsewhereMessage =
    QStringLiteral("DİKKAT! Bu fiş başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi.");
const QString SlipStore::notNumberMessage = QStringLiteral("DİKKAT! Bu alana yalnız sayı girilebilir.");
const QString SlipStore::busyMessage =
    QStringLiteral("DİKKAT! Bu taşınır şu anda başka bir bilgisayarda kaydediliyor. Fiş kaydedilmedi.");

QString SlipStore::messageOf(const DbError& error)
{
    // A lock conflict becomes the held-elsewhere message. Any other error keeps its own text.
    return error.isLockConflict() ? heldElsewhereMessage : error.text();
}

SlipStore::SlipStore(Session& session, SlipKind kind) : m_session(session), m_kind(kind), m_numbering(session) {}

QString SlipStore::dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Clears every per-slip map, including the held lines and the deleted HARNO set, so nothing from
// the previous slip affects the one opened next.
void SlipStore::reset()
{
    header.clear();
    lines.clear();
    totals = {};
    m_mode = 0;
    m_headerStored = false;
    m_seenHeader.clear();
    m_seenLines.clear();
    m_refreshedLines.clear();
    m_refreshedHeader.reset();
    m_deletedHarnos.clear();
    m_heldLines.clear();
}

DbError SlipStore::openNew()
{
    // m_openedMode 0 makes save write the audit entry as New, whatever m_mode becomes after a
    // store.
    reset();
    m_openedMode = 0;
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    // The KAYNO is taken from the generator now, but nothing is written. m_headerStored stays
    // false, so storeSlip inserts the header and numbers the slip.
    const auto kayno = Generators::next(db, QStringLiteral("GEN_TKAYNO"), &e);
    if (!kayno)
        return e;
    const TanimRow& t = m_session.tanim;
    header.set(QStringLiteral("KAYNO"), int(*kayno));
    header.set(QStringLiteral("FISNO"), 0);
    header.set(QStringLiteral("TUR"), SlipKinds::letter(m_kind));
    header.set(QStringLiteral("TARIH"), m_session.clock().today());
    header.set(QStringLiteral("TUTAR"), Currency().toVariant());
    header.set(QStringLiteral("ILKOD"), t.ilkod);
    header.set(QStringLiteral("ILCEKD"), t.ilcekd);
    // A restricted user's slip is put in that user's unit, not in the unit from the session's
    // tanim row.
    const QString unit = m_session.user.restricted() ? m_session.user.unitRestriction : t.akbkod;
    header.set(QStringLiteral("BKOD"), unit);
    header.set(QStringLiteral("AKOD"), t.akakod);
    header.set(QStringLiteral("MKOD"), t.amkod);
    header.set(QStringLiteral("CESKOD"), SlipKinds::defaultCeskod(m_kind));
    // The control official of the slip's unit (of the first unit when it has none yet).
    Query q(db);
    // kUnitOfficial is run with the same unit just chosen for BKOD.
    if (!q.exec(QString::fromUtf8(kUnitOfficial), {unit}))
        return q.error();
    if (!q.next()) {
        if (!q.exec(QString::fromUtf8(kFirstUnitOfficial)))
            return q.error();
        q.next();
    }
    header.set(QStringLiteral("TKADSOY"), q.value(0).toString());
    header.set(QStringLiteral("TKGOR"), q.value(1).toString());
    return {};
}

DbError SlipStore::openExisting(int kayno)
{
    reset();
    m_openedMode = 1;
    // readHeader binds header.kayno(), so the key has to be set before the read.
    header.set(QStringLiteral("KAYNO"), kayno);
    bool found = false;
    if (DbError e = readHeader(&header, &found))
        return e;
    if (!found) {
        header.clear();
        return DbError::plain(deletedElsewhereMessage);
    }
    // The header just read becomes the baseline that takeUnchangedHeader compares with at the next
    // store.
    m_seenHeader = header;
    m_mode = 1;
    m_headerStored = true;
    if (DbError e = reloadLines())
        return e;
    return recomputeTotals();
}

// Replaces both the displayed lines and the seen-line baseline from the database, keyed by HARNO.
DbError SlipStore::reloadLines()
{
    lines.clear();
    m_seenLines.clear();
    QSqlQuery q(m_session.dm().mainConnection());
    q.setForwardOnly(true);
    q.prepare(QString::fromUtf8(kLines));
    q.addBindValue(header.kayno());
    if (!q.exec())
        return DbError::fromQuery(q);
    while (q.next()) {
        lines << lineFrom(q);
        m_seenLines.insert(lines.last().harno, lines.last());
    }
    return {};
}

// The key comes from this store's header, not from stored, so reading into a separate SlipHeader
// needs the current header to carry the KAYNO. When no row exists, stored is left as it was.
DbError SlipStore::readHeader(SlipHeader* stored, bool* found) const
{
    *found = false;
    QSqlQuery q(m_session.dm().mainConnection());
    q.setForwardOnly(true);
    q.prepare(QString::fromUtf8(kHeader));
    q.addBindValue(header.kayno());
    if (!q.exec())
        return DbError::fromQuery(q);
    if (!q.next())
        return {};
    const QSqlRecord r = q.record();
    stored->clear();
    // Field names are uppercased so that they match the keys header.set uses elsewhere, such as
    // "KAYNO" and "TUTAR".
    for (int i = 0; i < r.count(); ++i)
        stored->set(r.fieldName(i).toUpper(), q.value(i));
    *found = true;
    return {};
}

DbError SlipStore::readLine(int harno, SlipLine* line, bool* found) const
{
    QSqlQuery q(m_session.dm().mainConnection());
    q.setForwardOnly(true);
    q.prepare(QString::fromUtf8(kLine));
    q.addBindValue(header.kayno());
    q.addBindValue(harno);
    if (!q.exec())
        return DbError::fromQuery(q);
    // Without a found pointer, a missing row is an error. With one, the caller gets found = false
    // and line is left untouched.
    if (found)
        *found = q.next();
    else if (!q.next())
        return DbError::plain(QStringLiteral("line %1 not found").arg(harno));
    if (!found || *found)
        *line = lineFrom(q);
    return {};
}

int SlipStore::appendLine()
{
    // A new line starts with HARNO 0 and is not stored. It gets its HARNO from the generator only
    // when storeLine first writes it.
    SlipLine l;
    l.kayno = header.kayno();
    lines << l;
    return int(lines.size()) - 1;
}

int SlipStore::rowOfHarno(int harno) const
{
    // HARNO 0 never matches, because every line not yet stored has 0.
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).harno == harno && harno != 0)
            return i;
    return -1;
}

// Must be called inside the store's transaction, on a line already stored. The no-op update locks
// the row, so the compare that follows cannot race another writer.
DbError SlipStore::takeUnchangedLine(SlipLine& line, bool* gone)
{
    // Held elsewhere: the typed values stay, to be stored by a later try.
    if (DbError e = Query::run(m_session.dm().mainConnection(), QString::fromUtf8(kTakeLine), {line.kayno, line.harno}))
        return e;
    SlipLine stored;
    bool found = false;
    if (DbError e = readLine(line.harno, &stored, &found))
        return e;
    // The row was deleted elsewhere. A null entry in m_refreshedLines makes storeSlip's restore
    // drop the row from the window too.
    if (!found) {
        *gone = true;
        m_seenLines.remove(line.harno);
        m_refreshedLines.insert(line.harno, std::nullopt);
        return DbError::plain(changedElsewhereMessage);
    }
    const auto seen = m_seenLines.constFind(line.harno);
    // Without a seen entry there is nothing to compare with, and the line is overwritten.
    if (seen != m_seenLines.constEnd() && !sameLine(*seen, stored)) {
        // The window's typed values are replaced by the stored ones, and the baseline moves to
        // them, so a second save would store over this newer row.
        line = stored;
        m_seenLines.insert(stored.harno, stored);
        m_refreshedLines.insert(stored.harno, stored);
        return DbError::plain(changedElsewhereMessage);
    }
    return {};
}

DbError SlipStore::storeLine(SlipLine& line, bool* gone)
{
    *gone = false;
    QSqlDatabase db = m_session.dm().mainConnection();
    line.kayno = header.kayno();
    // Only a line never stored has HARNO 0. It takes a new HARNO once, and keeps it through
    // retries.
    if (line.harno == 0) {
        DbError e;
        const auto harno = Generators::next(db, QStringLiteral("GEN_THARNO"), &e);
        if (!harno)
            return e;
        line.harno = int(*harno);
    }
    // The values are bound in the placeholder order of kInsertLine and kUpdateLine: eleven data
    // columns, then KAYNO, then HARNO.
    const QVariantList values{line.heskod,
                              line.sicil,
                              nullable(line.olcu),
                              line.miktar.toVariant(),
                              line.bfiyat.toVariant(),
                              line.kdvor.toVariant(),
                              line.kdv.toVariant(),
                              line.iskonto.toVariant(),
                              nullable(line.acik),
                              line.gharno,
                              line.esicil,
                              line.kayno,
                              line.harno};
    if (line.stored) {
        if (DbError e = takeUnchangedLine(line, gone)) {
            // On a lock conflict the typed line is remembered, so postLine can skip it until it is
            // edited again. Any other failure forgets it, so the next post tries again.
            if (e.isLockConflict())
                m_heldLines.insert(line.harno, line);
            else
                m_heldLines.remove(line.harno);
            return e;
        }
        m_heldLines.remove(line.harno);
    }
    // A stored line is updated in place and a new one is inserted. Either way the written line
    // becomes the new baseline.
    if (DbError e = Query::run(db, QString::fromUtf8(line.stored ? kUpdateLine : kInsertLine), values))
        return e;
    line.stored = true;
    line.dirty = false;
    m_seenLines.insert(line.harno, line);
    return {};
}

DbError SlipStore::postLine(int row, PostResult* result)
{
    if (result)
        *result = PostResult::Unchanged;
    // A row index out of range, or a clean line, is a no-op reported as Unchanged.
    if (row < 0 || row >= lines.size() || !lines.at(row).dirty)
        return {};
    SlipLine& line = lines[row];
    // Held elsewhere and not edited since: tried again by the save, not at every step.
    if (!m_retryHeld && line.stored) {
        const auto held = m_heldLines.constFind(line.harno);
        if (held != m_heldLines.constEnd() && sameLine(*held, line))
            return {};
    }
    if (line.heskod.trimmed().isEmpty()) {
        if (result)
            *result = PostResult::Cancelled;
        // An empty code cancels the edit. A new line is dropped. A stored line goes back to its
        // database values, and if the row is gone, readLine reports it as an error.
        if (!line.stored) {
            lines.removeAt(row);
            return {};
        }
        SlipLine stored;
        if (DbError e = readLine(line.harno, &stored))
            return e;
        line = stored;
        return {};
    }
    if (DbError e = m_session.dm().checkBooksWrite())
        return e;
    bool gone = false;
    if (DbError e = storeLine(line, &gone)) {
        // The row was deleted elsewhere, so it leaves the window and the caller sees Cancelled.
        if (gone) {
            lines.removeAt(row);
            if (result)
                *result = PostResult::Cancelled;
        }
        return e;
    }
    if (result)
        *result = PostResult::Stored;
    return {};
}

DbError SlipStore::postPending(bool retryHeld)
{
    m_retryHeld = retryHeld;
    // The guard resets m_retryHeld on every return, including an early return on the first failing
    // line.
    const auto restore = qScopeGuard([this] { m_retryHeld = false; });
    // row advances only when postLine kept the row. A removal slides the next line into the same
    // index. For example, with rows 0 to 2, if row 0 is removed, the old row 1 is posted next at
    // index 0.
    for (int row = 0; row < lines.size();) {
        const int before = int(lines.size());
        if (DbError e = postLine(row))
            return e;
        if (lines.size() == before)
            ++row;
    }
    return {};
}

DbError SlipStore::deleteLine(int row)
{
    if (row < 0 || row >= lines.size())
        return {};
    const SlipLine& line = lines.at(row);
    // Only a stored line touches the database. Its HARNO goes into m_deletedHarnos so
    // rewriteAfterReconnect can delete it again if the transaction is lost.
    if (line.stored) {
        if (DbError e = m_session.dm().checkBooksWrite())
            return e;
        if (DbError e = Query::run(m_session.dm().mainConnection(), QString::fromUtf8(kDeleteLine),
                                   {header.kayno(), line.harno}))
            return e;
        m_seenLines.remove(line.harno);
        m_deletedHarnos.insert(line.harno);
    }
    lines.removeAt(row);
    return {};
}

DbError SlipStore::recomputeTotals()
{
    // A line that could not be stored leaves the totals of what is stored; a line changed
    // elsewhere shows what is stored, and the totals follow it.
    const DbError posted = postPending();
    if (posted && posted.message != changedElsewhereMessage)
        return posted;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kTotals), {header.kayno()}))
        return q.error();
    Currency goods, vat, quantity, discount;
    int count = 0;
    // Only rows in TASHAR count. For example, lines of 3 × 10 and 2 × 5 give goods 40, quantity 5
    // and count 2, while a line held elsewhere adds nothing.
    while (q.next()) {
        const Currency miktar = Currency::fromVariant(q.value(0));
        goods += miktar * Currency::fromVariant(q.value(1));
        vat += Currency::fromVariant(q.value(2));
        quantity += miktar;
        discount += Currency::fromVariant(q.value(3));
        ++count;
    }
    totals = SlipArithmetic::totals(goods, vat, quantity, count, discount);
    // TUTAR follows the general total, so storeHeader writes the recomputed amount.
    header.set(QStringLiteral("TUTAR"), totals.general.toVariant());
    return posted;
}

SlipStore::Outcome SlipStore::checks(bool forPrint, const QuantityCheck& quantityCheck) const
{
    Outcome o;
    // Checks run in a fixed order: year, line amounts, empty slip, then the caller's quantity
    // check. Each refusal returns at once with done false.
    if (header.tarih().year() != m_session.workingYear.toInt()) {
        o.messages << wrongYearMessage;
        return o;
    }
    if (const QString refusal = lineAmountsRefusal(); !refusal.isEmpty()) {
        o.messages << refusal;
        return o;
    }
    if (totals.general <= Currency()) {
        o.messages << emptySlipMessage;
        // The service user may store an entry slip worth nothing, never one worth less.
        const bool serviceUserGoesOn =
            !forPrint && m_kind == SlipKind::Entry && m_session.user.isServiceUser() && totals.general == Currency();
        // Otherwise emptySlipMessage stays in messages, but the service user's zero entry slip
        // goes on to the quantity check and can still end with done true.
        if (!serviceUserGoesOn)
            return o;
    }
    if (quantityCheck) {
        const QString refusal = quantityCheck();
        if (!refusal.isEmpty()) {
            o.messages << refusal;
            return o;
        }
    }
    o.done = true;
    return o;
}

DbError SlipStore::issueRegistryNumbers()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    for (SlipLine& line : lines) {
        // Lines with no code are skipped, as are lines for which CodePlan::isConsumable1 holds and
        // lines that already have a SICIL, so running this again takes no second number.
        if (line.heskod.isEmpty() || CodePlan::isConsumable1(line.heskod) || line.sicil != 0)
            continue;
        DbError e;
        const auto sicil = Generators::next(db, QStringLiteral("GEN_SICIL"), &e);
        if (!sicil)
            return e;
        line.sicil = int(*sicil);
        // A stored clean line gets its number written at once, and the baseline is updated so the
        // later take does not see this store's own write as a change made elsewhere. Any other
        // line is marked dirty, and postPending(true) stores it with the number.
        if (line.stored && !line.dirty) {
            if (DbError u = Query::run(db, QString::fromUtf8(kSetRegistryNumber), {line.sicil, line.kayno, line.harno}))
                return u;
            if (m_seenLines.contains(line.harno))
                m_seenLines[line.harno].sicil = line.sicil;
        } else {
            line.dirty = true;
        }
    }
    return {};
}

DbError SlipStore::storeHeader()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    QStringList names;
    QVariantList values;
    // Only columns the header holds are written, and KAYNO is left out here because it is bound
    // last, as the WHERE value or as the final insert column.
    for (const QString& column : SlipHeader::columns()) {
        if (column == QLatin1String("KAYNO") || !header.values().contains(column))
            continue;
        names << column;
        values << header.value(column);
    }
    values << header.kayno();
    QString sql;
    if (m_headerStored) {
        if (DbError e = takeUnchangedHeader())
            return e;
        // For example, names FISNO and TUR give "UPDATE TISLEM SET FISNO = ?, TUR = ? WHERE KAYNO
        // = ?".
        sql = QStringLiteral("UPDATE TISLEM SET %1 = ? WHERE KAYNO = ?").arg(names.join(QStringLiteral(" = ?, ")));
    } else {
        QStringList marks;
        // The loop runs names.size() + 1 times, so there is one mark for each name plus one for
        // KAYNO. Two names give "(FISNO, TUR, KAYNO) VALUES (?, ?, ?)".
        for (int i = 0; i <= names.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO TISLEM (%1, KAYNO) VALUES (%2)")
                  .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    if (DbError e = Query::run(db, sql, values))
        return e;
    m_headerStored = true;
    return {};
}

DbError SlipStore::takeUnchangedHeader()
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kTakeHeader), {header.kayno()}))
        return q.error(); // held elsewhere
    if (q.rowsAffected() == 0)
        return DbError::plain(deletedElsewhereMessage);
    // The take query is closed before readHeader opens its own query on the same connection.
    q.close();
    SlipHeader stored;
    bool found = false;
    if (DbError e = readHeader(&stored, &found))
        return e;
    if (!found)
        return DbError::plain(deletedElsewhereMessage);
    // An empty baseline, as for a slip that was not committed before a reconnect, skips the
    // comparison.
    if (!m_seenHeader.values().isEmpty() && !sameHeader(m_seenHeader, stored)) {
        m_seenHeader = stored;
        m_refreshedHeader = stored;
        // The window's header, the baseline and the refreshed copy all become the stored row, so
        // storeSlip's restore shows it.
        header = stored;
        return DbError::plain(changedElsewhereMessage);
    }
    return {};
}

DbError SlipStore::storeSlip()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    // Snapshots everything the store changes, so that any failure brings the window back to what
    // it showed before the save.
    const SlipHeader headerBefore = header;
    const QList<SlipLine> linesBefore = lines;
    const int modeBefore = m_mode;
    const bool storedBefore = m_headerStored;
    const SlipHeader seenHeaderBefore = m_seenHeader;
    const QHash<int, SlipLine> seenLinesBefore = m_seenLines;
    m_refreshedLines.clear();
    m_refreshedHeader.reset();
    // restore first reapplies the snapshot, then the rows found changed or deleted elsewhere,
    // matched by HARNO against the restored lines. A line missing from the snapshot is skipped.
    auto restore = [&] {
        header = headerBefore;
        lines = linesBefore;
        m_mode = modeBefore;
        m_headerStored = storedBefore;
        m_seenHeader = seenHeaderBefore;
        m_seenLines = seenLinesBefore;
        // Rows another workstation changed meanwhile show what is stored.
        if (m_refreshedHeader) {
            header = *m_refreshedHeader;
            m_seenHeader = *m_refreshedHeader;
        }
        for (auto it = m_refreshedLines.cbegin(); it != m_refreshedLines.cend(); ++it) {
            const int row = rowOfHarno(it.key());
            if (row < 0)
                continue;
            if (it.value()) {
                lines[row] = *it.value();
                m_seenLines.insert(it.key(), *it.value());
            } else {
                lines.removeAt(row);
                m_seenLines.remove(it.key());
            }
        }
    };

    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (unit.error())
        return unit.error();
    std::function<DbError(const DbError&)> fail = [&](const DbError& e) {
        restore();
        return e;
    };

    // Only a new slip without FISNO is numbered. A slip stored before, or one that kept its number
    // across a reconnect, keeps it.
    if (m_mode == 0 && header.fisno() == 0) {
        DbError e;
        const SlipNumbering::Request request{m_kind, header.bkod(), header.kayno(),
                                             m_kind == SlipKind::Transfer ? header.text(QStringLiteral("GBKOD"))
                                                                          : QString()};
        const auto fisno = m_numbering.assign(request, &e);
        if (!fisno)
            return fail(e);
        header.set(QStringLiteral("FISNO"), *fisno);
        // From here a failure gives the number back; the slip is numbered afresh next time.
        fail = [&](const DbError& e) {
            restore();
            m_numbering.release(header.kayno());
            return e;
        };
    }
    // A pending line without code is cancelled, not stored.
    for (int row = int(lines.size()) - 1; row >= 0; --row) {
        if (lines.at(row).dirty && lines.at(row).heskod.trimmed().isEmpty()) {
            if (DbError e = postLine(row))
                return fail(e);
        }
    }
    // Numbers are issued before postPending(true), so the new SICIL values are written with the
    // lines.
    if (m_kind == SlipKind::Entry) {
        if (DbError e = issueRegistryNumbers())
            return fail(e);
    }
    // Posts every dirty line, held lines included, before the header, so a refusal on a line
    // leaves the header unwritten.
    if (DbError e = postPending(true))
        return fail(e);
    if (DbError e = storeHeader())
        return fail(e);
    if (m_extraStore) {
        if (DbError e = m_extraStore())
            return fail(e);
    }
    // What a later store compares the header with, as the database holds it now (the window's
    // extra rows may have written into it, as a transfer links its mirror).
    SlipHeader stored;
    bool found = false;
    if (DbError e = readHeader(&stored, &found))
        return fail(e);
    // Taken after m_extraStore, so a later store does not mistake this save's own writes for a
    // change made elsewhere.
    m_seenHeader = stored;
    // release keeps the transaction open for save to write the audit entry and commit. m_mode
    // becomes 1 only after every step has succeeded.
    unit.release();
    m_mode = 1;
    return {};
}

void SlipStore::setAudit(const QString& section, std::function<QString()> text)
{
    // An empty section falls back to the kind-based default in auditSection, and an empty function
    // falls back to the default text.
    m_auditSection = section;
    m_auditText = std::move(text);
}

QString SlipStore::auditSection() const
{
    if (!m_auditSection.isEmpty())
        return m_auditSection;
    return (m_kind == SlipKind::WriteOff || m_kind == SlipKind::Transfer) ? QStringLiteral("DÜŞÜM")
                                                                          : QStringLiteral("T.İŞLEM");
}

QString SlipStore::auditText() const
{
    if (m_auditText)
        return m_auditText();
    const QString lead = (m_kind == SlipKind::WriteOff || m_kind == SlipKind::Transfer) ? QStringLiteral(" Fiş No:")
                                                                                        : QStringLiteral("Fiş No:");
    // For example, FISNO 12 gives "Fiş No:12 Tar:<date> Açık:<ACIK>", with a leading space for
    // WriteOff and Transfer slips.
    return lead + QString::number(header.fisno()) + QStringLiteral(" Tar:") + dateText(header.tarih()) +
           QStringLiteral(" Açık:") + header.acik();
}

SlipStore::Outcome SlipStore::save(const QuantityCheck& quantityCheck)
{
    Outcome o;
    // recomputeTotals also posts pending lines, so an error from a line stops the save before any
    // check runs.
    if ((o.error = recomputeTotals()))
        return o;
    // Only a slip stored before can have been deleted elsewhere. A new slip skips the read.
    if (m_headerStored) {
        // A slip deleted elsewhere has no lines left either: say so before the checks do.
        SlipHeader stored;
        bool found = false;
        if ((o.error = readHeader(&stored, &found)))
            return o;
        if (!found) {
            o.error = DbError::plain(deletedElsewhereMessage);
            return o;
        }
    }
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if ((o.error = unit.error()))
        return o;
    o = checks(false, quantityCheck);
    if (!o.done)
        return o;
    o.done = false;
    // storeSlip has already restored the window, so on a changed row the totals are summed again
    // from the stored rows. That second result is not checked.
    if ((o.error = storeSlip())) {
        // Rows changed elsewhere show what is stored, and so do the totals.
        if (o.error.message == changedElsewhereMessage)
            recomputeTotals();
        return o;
    }
    // The audit entry is written inside the same unit, so it goes into the commit below with the
    // slip.
    AuditLog::writeAudit(m_session, auditText(), auditSection(),
                         m_openedMode == 0 ? AuditLog::Kind::New : AuditLog::Kind::Change);
    // The slip keeps its number's claim for as long as it exists. A failed commit keeps it too:
    // the slip stays in the open transaction, and F6 gives the number back.
    if ((o.error = unit.commit()))
        return o;
    o.done = true;
    return o;
}

SlipStore::Outcome SlipStore::printChecks(const QuantityCheck& quantityCheck)
{
    Outcome o;
    if ((o.error = recomputeTotals()))
        return o;
    // What the quantity check holds stays held for the print's store, or is let go on a refusal.
    SaveUnit unit(m_session.dm());
    if ((o.error = unit.error()))
        return o;
    o = checks(true, quantityCheck);
    if (o.done)
        unit.release();
    return o;
}

DbError SlipStore::cancel()
{
    // The key is read before reset clears the header, so the claim can still be released
    // afterwards.
    const int kayno = header.kayno();
    reset();
    DataModule& dm = m_session.dm();
    DbError e;
    if (dm.inTransaction())
        e = dm.rollback();
    // Only the claim of a slip that was never committed goes (a new or printed slip); an existing
    // slip opened for change keeps its number.
    m_numbering.release(kayno);
    return e;
}

DbError SlipStore::rewriteAfterReconnect()
{
    const int kayno = header.kayno();
    // KAYNO 0 means no slip is open, so there is nothing to rewrite.
    if (kayno == 0)
        return {};
    m_refreshedLines.clear();
    m_refreshedHeader.reset();
    m_heldLines.clear();
    SlipHeader stored;
    bool committed = false;
    if (DbError e = readHeader(&stored, &committed))
        return e;
    // Whether the header survived decides the path: a committed slip is updated at the next store,
    // and one that was not committed is inserted again.
    m_headerStored = committed;
    m_seenHeader = committed ? stored : SlipHeader();
    const SlipNumbering::Request request{m_kind, header.bkod(), kayno,
                                         m_kind == SlipKind::Transfer ? header.text(QStringLiteral("GBKOD"))
                                                                      : QString()};
    const bool claimed = !m_numbering.scopes(request).isEmpty();
    if (committed) {
        // The committed slip takes back the claim it still has, and the adopt result is not
        // checked.
        if (claimed)
            m_numbering.adopt(kayno, nullptr);
    } else {
        // Stored only in the lost transaction (printed, or its commit never came through): a new
        // slip again, stored whole at the save.
        m_mode = 0;
        // If the old number cannot be adopted, FISNO goes back to 0 so storeSlip numbers the slip
        // afresh.
        if (claimed && header.fisno() != 0 && !m_numbering.adopt(kayno, nullptr))
            header.set(QStringLiteral("FISNO"), 0);
    }

    QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kLines), {kayno}))
        return q.error();
    m_seenLines.clear();
    // The baseline is rebuilt from the lines that actually survived. The displayed lines keep the
    // values the user typed.
    while (q.next()) {
        const SlipLine line = lineFrom(q.raw());
        m_seenLines.insert(line.harno, line);
    }
    q.close();
    // Every line found in TASHAR, and every line with a code, is marked dirty, so the closing
    // recomputeTotals writes them all again. A line whose row was lost becomes unstored and is
    // inserted.
    for (SlipLine& line : lines) {
        const bool inBooks = line.harno != 0 && m_seenLines.contains(line.harno);
        line.stored = inBooks;
        if (inBooks || !line.heskod.trimmed().isEmpty())
            line.dirty = true;
    }
    // Lines the user deleted whose rows came back with the lost transaction are deleted again.
    // HARNOs already gone are skipped.
    for (int harno : std::as_const(m_deletedHarnos)) {
        if (!m_seenLines.contains(harno))
            continue;
        if (DbError e = Query::run(db, QString::fromUtf8(kDeleteLine), {kayno, harno}))
            return e;
        m_seenLines.remove(harno);
    }
    // Posts the dirty lines and sums the totals, so the window and TUTAR match the database again.
    return recomputeTotals();
}

SlipStore::DeleteOutcome SlipStore::deleteSlip(Session& session, int kayno, const QString& counterpart)
{
    DeleteOutcome o;
    QSqlDatabase db = session.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kSlipForDeletion), {kayno})) {
        o.error = q.error();
        return o;
    }
    if (!q.next()) {
        o.error = DbError::plain(QStringLiteral("slip %1 not found").arg(kayno));
        return o;
    }
    const int fisno = q.value(0).toInt();
    const QString tur = q.value(1).toString();
    const QDate tarih = q.value(2).toDate();
    q.close();

    DbError e;
    // For TUR G, the refusals are checked before any transaction opens, so a refused deletion
    // writes nothing.
    if (tur == QLatin1String("G")) {
        // Alone, a transfer's mirror would leave the transfer pointing at nothing and the goods
        // off both units' books.
        const int transfer = TransferMirror::transferOf(db, kayno, &e);
        if (e) {
            o.error = e;
            return o;
        }
        if (transfer > 0) {
            o.message = TransferMirror::mirrorDeletionMessage;
            return o;
        }
        const int inCustody = Query::scalar(db, QString::fromUtf8(kCustodyOfEntry), {kayno}, &e).toInt();
        if (e) {
            o.error = e;
            return o;
        }
        if (inCustody > 0) {
            o.message = inCustodyMessage;
            return o;
        }
    }

    // A transfer goes with its mirror entry, unless the receiving unit has used what it brought.
    int mirror = 0;
    if (tur == QLatin1String("B")) {
        mirror = TransferMirror::mirrorOf(db, kayno, &e);
        // usedAtReceiver is called only when mirrorOf succeeded and found a mirror. A mirror that
        // has been used refuses the deletion of both slips.
        const bool used = !e && mirror > 0 && TransferMirror::usedAtReceiver(db, mirror, &e);
        if (e) {
            o.error = e;
            return o;
        }
        if (used) {
            o.message = TransferMirror::usedMessage;
            return o;
        }
    }

    SaveUnit unit(session.dm(), SaveUnit::Writes::Books);
    if ((o.error = unit.error()))
        return o;
    SlipNumbering numbering(session);
    // The number claims go first, for the slip and then for its mirror, before any row is deleted,
    // all inside the same unit.
    if ((o.error = numbering.dropWithSlip(kayno)))
        return o;
    if (mirror > 0) {
        if ((o.error = numbering.dropWithSlip(mirror)) || (o.error = TransferMirror::remove(db, mirror)))
            return o;
    }
    const int details = Query::scalar(db, QString::fromUtf8(kHasDetails), {kayno}, &e).toInt();
    if (e) {
        o.error = e;
        return o;
    }
    // DUSUM rows are deleted first. Then the slip's HESKOD and ESICIL pairs are read from TASHAR,
    // which still holds the lines at this point.
    if (details > 0) {
        // Write-off and transfer details go with the slip, and each registry number the slip took
        // out goes back to the line it was taken from.
        if ((o.error = Query::run(db, QString::fromUtf8(kDeleteDetails), {kayno})))
            return o;
        QList<std::pair<QString, int>> taken;
        // The pairs are read in full and the query closed before the give-back updates run. Pairs
        // with an ESICIL of 0 or below are skipped.
        if (!q.exec(QString::fromUtf8(kTakenNumbers), {kayno})) {
            o.error = q.error();
            return o;
        }
        while (q.next())
            taken.append({q.value(0).toString(), q.value(1).toInt()});
        q.close();
        for (const auto& [heskod, esicil] : taken) {
            if (esicil <= 0)
                continue;
            if ((o.error = Query::run(db, QString::fromUtf8(kGiveBack), {kayno, heskod, esicil})))
                return o;
        }
    }
    // Lines go before the header. The audit entry and the commit come last, so a failure at any
    // step returns with nothing committed.
    if ((o.error = Query::run(db, QString::fromUtf8(kDeleteLines), {kayno})))
        return o;
    if ((o.error = Query::run(db, QString::fromUtf8(kDeleteHeader), {kayno})))
        return o;
    AuditLog::writeAudit(session,
                         QStringLiteral("Fiş No:") + QString::number(fisno) + QStringLiteral(" Tar:") +
                             dateText(tarih) + QStringLiteral(" Açık:") + counterpart,
                         QStringLiteral("T.İŞLEM"), AuditLog::Kind::Delete);
    if ((o.error = unit.commit()))
        return o;
    // A claim the main transaction could not see (a slip numbered after it began) goes now.
    numbering.release(kayno);
    o.deleted = true;
    return o;
}
