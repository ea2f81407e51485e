/*
 * Reads, saves and deletes custody documents, with header rows in ZIMMET and lines in ZIMHAR,
 * through fixed SQL statements. A save runs inside one SaveUnit in this order: drop lines without
 * a code, refuse quantities not above 0, compare the stored row versions with those taken at load,
 * lock and recount every item whose held quantity rises, then delete, update and insert lines and
 * write the header. Both load and save end with readVersions, so the document in memory carries
 * the versions the next save compares against. Outcome keeps refusals, which name a window row,
 * apart from database errors.
 */
#include "custody/custodystore.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/report/turkishformat.h"
#include "reference/referencelookup.h"
#include "slips/slipstore.h"

#include <QHash>
#include <QSet>

namespace {

// Column order matches loadHeader's reads by index 0 to 17, so a column added here means
// renumbering those reads.
const char* const kHeader = R"(
    SELECT KAYNO, FISNO, TUR, DUR, TARIH, ILKOD, ILCEKD, BKOD, BDKOD, TCKNO, VADSOY, VGOR,
           TKADSOY, TKGOR, ACIK, ZDTAR, ZDADSOY, ZDGOR
    FROM ZIMMET WHERE KAYNO = ?)";

// The LEFT JOIN still loads a line whose code has no HPLAN row, with an empty name; ordering by
// HARNO keeps lines in number order.
const char* const kLines = R"(
    SELECT Z.HARNO, Z.HESKOD, H.ACIK AS HESADI, Z.SICIL, Z.ESICIL, Z.MIKTAR, Z.ACIK, Z.MARKA, Z.MODEL,
           Z.SASE, Z.MOTOR, Z.PLAKA, Z.DIGER, Z.ZACIK
    FROM ZIMHAR Z LEFT JOIN HPLAN H ON H.HKOD = Z.HESKOD
    WHERE Z.KAYNO = ? ORDER BY Z.HARNO)";

// Column order HARNO, HESKOD, SICIL, MIKTAR is read by index in both checkAvailability and the
// deletion pass of save.
const char* const kStoredLines = R"(
    SELECT HARNO, HESKOD, SICIL, MIKTAR FROM ZIMHAR WHERE KAYNO = ?)";

// The first two parameters are KAYNO and HARNO, then the twelve values of lineValues in their
// order.
const char* const kInsertLine = R"(
    INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL, ESICIL, MIKTAR, ACIK, MARKA, MODEL, SASE, MOTOR, PLAKA,
                        DIGER, ZACIK, GHARNO)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0))";

// The twelve values of lineValues fill the SET list, then KAYNO and HARNO select the row.
const char* const kUpdateLine = R"(
    UPDATE ZIMHAR SET HESKOD = ?, SICIL = ?, ESICIL = ?, MIKTAR = ?, ACIK = ?, MARKA = ?, MODEL = ?, SASE = ?,
                      MOTOR = ?, PLAKA = ?, DIGER = ?, ZACIK = ?
    WHERE KAYNO = ? AND HARNO = ?)";

const char* const kDeleteLine = R"(
    DELETE FROM ZIMHAR WHERE KAYNO = ? AND HARNO = ?)";

// One statement inserts or updates by KAYNO, so writeHeader serves new and stored documents alike;
// parameter order must follow writeHeader's list, with DUR last.
const char* const kWriteHeader = R"(
    UPDATE OR INSERT INTO ZIMMET (KAYNO, FISNO, TUR, TARIH, ILKOD, ILCEKD, BKOD, BDKOD, TCKNO, VADSOY, VGOR,
                                  ACIK, TKADSOY, TKGOR, ZDTAR, ZDADSOY, ZDGOR, DUR)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
    MATCHING (KAYNO))";

// Run before kDeleteHeader in remove, so no line is left without its header.
const char* const kDeleteLines = R"(
    DELETE FROM ZIMHAR WHERE KAYNO = ?)";

const char* const kDeleteHeader = R"(
    DELETE FROM ZIMMET WHERE KAYNO = ?)";

// The three figures of one registry line, each through the registry-number indexes.
const char* const kAvailable = R"(
    SELECT
      (SELECT COALESCE(SUM(H.MIKTAR), 0) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
       WHERE H.SICIL = ? AND H.HESKOD = ? AND T.BKOD = ? AND T.TUR IN ('G', 'D')),
      (SELECT COALESCE(SUM(H.MIKTAR), 0) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
       WHERE H.SICIL = ? AND H.HESKOD = ? AND T.BKOD = ? AND T.TUR IN ('K', 'B')),
      (SELECT COALESCE(SUM(Z.MIKTAR), 0) FROM ZIMHAR Z
       WHERE Z.SICIL = ? AND Z.HESKOD = ? AND Z.KAYNO <> ?)
    FROM RDB$DATABASE)";

// Marks the unit's entry lines of the item: one transaction at a time holds them.
const char* const kMarkEntryLines = R"(
    UPDATE TASHAR H SET H.SICIL = H.SICIL
    WHERE H.SICIL = ? AND H.HESKOD = ?
      AND EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = H.KAYNO AND T.BKOD = ? AND T.TUR IN ('G', 'D')))";

// Takes the earliest entry or opening line of the item by date, then record number, in any unit,
// since there is no unit filter.
const char* const kEntryYear = R"(
    SELECT FIRST 1 EXTRACT(YEAR FROM T.TARIH) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE H.SICIL = ? AND H.HESKOD = ? AND T.TUR IN ('G', 'D')
    ORDER BY T.TARIH, T.KAYNO)";

// An empty text is written as a typed NULL string rather than an empty one.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// An invalid date, such as an unset release date, is written as a typed NULL date.
QVariant dateOrNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

// Order matches the SET list of kUpdateLine and the columns after HARNO in kInsertLine; only the
// code is trimmed.
QVariantList lineValues(const CustodyLine& l)
{
    return {l.heskod.trimmed(),
            l.sicil,
            l.esicil,
            l.miktar.toVariant(),
            textOrNull(l.acik),
            textOrNull(l.marka),
            textOrNull(l.model),
            textOrNull(l.sase),
            textOrNull(l.motor),
            textOrNull(l.plaka),
            textOrNull(l.diger),
            textOrNull(l.zacik)};
}

// Code plus registry number: checkAvailability sums lines under this key, so two lines of one item
// are checked as one total.
struct ItemKey {
    QString code;
    qint64 sicil = 0;
    bool operator==(const ItemKey&) const = default;
};
// Needed for ItemKey as a QHash key; equal keys hash alike because both fields go in.
size_t qHash(const ItemKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.code, key.sicil);
}

} // namespace

// Used when another transaction holds the item's entry lines and the committed count still covers
// the requested quantity.
const QString CustodyStore::busyMessage =
    QStringLiteral("DİKKAT! Bu taşınır şu anda başka bir bilgisayarda zimmetleniyor. Zimmet kaydedilmedi.");

// For example, a line of 7 against 5 left reads "… Miktar: 7  Kalan: 5", both numbers in
// TurkishFormat::general.
QString CustodyStore::shortageMessage(const CustodyLine& line, Currency available)
{
    return QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.\n%1 Sicil No: %2  Miktar: %3  Kalan: %4")
        .arg(line.heskod.trimmed())
        .arg(line.sicil)
        .arg(TurkishFormat::general(line.miktar), TurkishFormat::general(available));
}

// *document is written only at the end, so on a generator or lookup failure the caller's document
// is unchanged.
DbError CustodyStore::prepareNew(const QString& tur, CustodyDocument* document) const
{
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    const std::optional<qint64> kayno = Generators::next(db, QStringLiteral("GEN_ZKAYNO"), &e);
    if (!kayno)
        return e;
    CustodyDocument d;
    d.header.kayno = int(*kayno);
    d.header.tur = tur;
    d.header.dur = QStringLiteral("Z");
    d.header.tarih = m_session.clock().today();
    d.header.ilkod = m_session.tanim.ilkod;
    d.header.ilcekd = m_session.tanim.ilcekd;
    // A restricted user always gets their own unit; every other user gets the settings row's
    // active unit.
    d.header.bkod = m_session.user.restricted() ? m_session.user.unitRestriction : m_session.tanim.akbkod;
    if (DbError e2 = applyUnitDefaults(&d.header))
        return e2;
    *document = d;
    return {};
}

// bdkod is first reset to 0; it stays 0 for vehicles, for an empty unit or for a unit with no
// sub-units, and writeHeader stores 0 as NULL.
DbError CustodyStore::applyUnitDefaults(CustodyHeader* header) const
{
    ReferenceLookup lookup(m_session.dm().mainConnection());
    DbError e;
    const CodeName officer = lookup.controlOfficial(header->bkod, &e);
    if (e)
        return e;
    header->tkadsoy = officer.code;
    header->tkgor = officer.name;
    header->bdkod = 0;
    if (!header->vehicle()) {
        const QList<CodeName> subUnits = lookup.subUnits(header->bkod, &e);
        if (e)
            return e;
        if (!header->bkod.isEmpty() && !subUnits.isEmpty())
            header->bdkod = subUnits.last().code.toInt();
    }
    return {};
}

// With no matching row, a plain message error is returned and *header is left unchanged; type,
// state and unit are trimmed.
DbError CustodyStore::loadHeader(QSqlDatabase db, int kayno, CustodyHeader* header)
{
    Query q(db);
    if (!q.exec(QString::fromUtf8(kHeader), {kayno}))
        return q.error();
    if (!q.next())
        return DbError::plain(QStringLiteral("DİKKAT! Zimmet fişi bulunamadı."));
    CustodyHeader h;
    h.kayno = q.value(0).toInt();
    h.fisno = q.value(1).toInt();
    h.tur = q.text(2).trimmed();
    h.dur = q.text(3).trimmed();
    h.tarih = q.value(4).toDate();
    h.ilkod = q.text(5);
    h.ilcekd = q.text(6);
    h.bkod = q.text(7).trimmed();
    h.bdkod = q.value(8).toInt();
    h.tckno = q.text(9);
    h.vadsoy = q.text(10);
    h.vgor = q.text(11);
    h.tkadsoy = q.text(12);
    h.tkgor = q.text(13);
    h.acik = q.text(14);
    h.zdtar = q.value(15).toDate();
    h.zdadsoy = q.text(16);
    h.zdgor = q.text(17);
    *header = h;
    return {};
}

// Header, lines and versions are read in turn; *document is replaced only when all three succeed.
DbError CustodyStore::load(int kayno, CustodyDocument* document) const
{
    QSqlDatabase db = m_session.dm().mainConnection();
    CustodyDocument d;
    if (DbError e = loadHeader(db, kayno, &d.header))
        return e;
    Query q(db);
    if (!q.exec(QString::fromUtf8(kLines), {kayno}))
        return q.error();
    while (q.next()) {
        CustodyLine l;
        l.harno = q.value(0).toInt();
        l.heskod = q.text(1).trimmed();
        l.name = q.text(2);
        l.sicil = q.value(3).toLongLong();
        l.esicil = q.value(4).toLongLong();
        l.miktar = Currency::fromVariant(q.value(5));
        l.acik = q.text(6);
        l.marka = q.text(7);
        l.model = q.text(8);
        l.sase = q.text(9);
        l.motor = q.text(10);
        l.plaka = q.text(11);
        l.diger = q.text(12);
        l.zacik = q.text(13);
        d.lines << l;
    }
    // Ends the lines cursor before readVersions runs its own queries on the same connection.
    q.close();
    if (DbError e = readVersions(db, &d))
        return e;
    *document = d;
    return {};
}

// Builds "HARNO:version" pairs in HARNO order joined by spaces, e.g. "12:3 15:1". save compares
// the whole string, so a line added, removed or rewritten elsewhere changes it.
DbError CustodyStore::lineVersions(QSqlDatabase db, int kayno, QString* versions)
{
    Query q(db);
    if (!q.exec(QStringLiteral("SELECT HARNO, RDB$RECORD_VERSION FROM ZIMHAR WHERE KAYNO = ? ORDER BY HARNO"), {kayno}))
        return q.error();
    QStringList list;
    while (q.next())
        list << q.text(0) + QLatin1Char(':') + q.text(1);
    *versions = list.join(QLatin1Char(' '));
    return {};
}

// Header version through RowVersion keyed by KAYNO, then the line version string.
DbError CustodyStore::readVersions(QSqlDatabase db, CustodyDocument* document)
{
    if (DbError e = document->version.read(db, {document->header.kayno}))
        return e;
    return lineVersions(db, document->header.kayno, &document->lineVersions);
}

// Parameters repeat for the three subqueries, the third taking exceptKayno instead of the unit, so
// custody held in any other document counts. Example: entries 10, write-offs 2, held elsewhere 3
// gives 5. On failure, error is set if given and nullopt is returned.
std::optional<Currency> CustodyStore::available(QSqlDatabase db, const QString& bkod, const QString& code, qint64 sicil,
                                                int exceptKayno, DbError* error)
{
    Query q(db);
    const QString c = code.trimmed();
    if (!q.exec(QString::fromUtf8(kAvailable), {sicil, c, bkod, sicil, c, bkod, sicil, c, exceptKayno}) || !q.next()) {
        if (error)
            *error = q.error();
        return std::nullopt;
    }
    return Currency::fromVariant(q.value(0)) - Currency::fromVariant(q.value(1)) - Currency::fromVariant(q.value(2));
}

// The refusal's line is a row of the kept lines; save maps it back to the window row.
CustodyStore::Outcome CustodyStore::checkAvailability(SaveUnit& unit, const CustodyDocument& document) const
{
    Outcome o;
    const CustodyHeader& h = document.header;
    // What the document already holds of each item in the database: only a raise is checked, so
    // that a document whose items were written off meanwhile can still be corrected.
    QHash<ItemKey, Currency> stored;
    {
        Query q(unit.db());
        if (!q.exec(QString::fromUtf8(kStoredLines), {h.kayno})) {
            o.error = q.error();
            return o;
        }
        while (q.next())
            stored[ItemKey{q.text(1).trimmed(), q.value(2).toLongLong()}] += Currency::fromVariant(q.value(3));
    }
    // order keeps items in first-appearance order and firstRow their first row, so a refusal names
    // the earliest row of the first failing item.
    QList<ItemKey> order;
    QHash<ItemKey, Currency> wanted;
    QHash<ItemKey, int> firstRow;
    for (int row = 0; row < document.lines.size(); ++row) {
        const CustodyLine& l = document.lines.at(row);
        // Lines without a registry number are not checked at all.
        if (l.sicil <= 0)
            continue;
        const ItemKey key{l.heskod.trimmed(), l.sicil};
        if (!wanted.contains(key)) {
            order << key;
            firstRow[key] = row;
        }
        // Lines of one item are summed, e.g. rows of 3 and 4 are checked as 7.
        wanted[key] += l.miktar;
    }
    for (const ItemKey& key : order) {
        // Only a raise over what is stored is checked: stored 5 and wanted 5 passes even if less
        // than 5 is available now.
        if (wanted.value(key) <= stored.value(key))
            continue;
        const int row = firstRow.value(key);
        // A copy of the first row with the total quantity, so the message shows the whole amount
        // asked for.
        CustodyLine shown = document.lines.at(row);
        shown.miktar = wanted.value(key);
        // The mark comes before the count, so the count runs only once this transaction holds the
        // item's entry lines.
        if (DbError e = unit.run(kMarkEntryLines, {key.sicil, key.code, h.bkod})) {
            if (!e.isLockConflict()) {
                o.error = e;
                return o;
            }
            // Someone else holds or has changed the item since this transaction began: count on
            // what is committed.
            DbError ce;
            // If the committed connection or its count fails, left stays empty and busyMessage is
            // shown.
            QSqlDatabase committed = m_session.dm().committedConnection(&ce);
            const std::optional<Currency> left =
                ce ? std::nullopt : available(committed, h.bkod, key.code, key.sicil, h.kayno, &ce);
            o.line = row;
            // A shortage in the committed figures is reported as such; otherwise the item is only
            // busy.
            o.refusal = left && *left < shown.miktar ? shortageMessage(shown, *left) : busyMessage;
            return o;
        }
        DbError e;
        // Counted in the same transaction after the mark, excluding this document's own lines.
        const std::optional<Currency> left = available(unit.db(), h.bkod, key.code, key.sicil, h.kayno, &e);
        if (!left) {
            o.error = e;
            return o;
        }
        if (*left < shown.miktar) {
            o.line = row;
            o.refusal = shortageMessage(shown, *left);
            return o;
        }
    }
    return o;
}

// bdkod of 0 or below and empty texts are written as NULL; fisno, tur and dur go in as they are.
DbError CustodyStore::writeHeader(SaveUnit& unit, const CustodyHeader& h)
{
    return unit.run(kWriteHeader,
                    {h.kayno, h.fisno, h.tur, dateOrNull(h.tarih), textOrNull(h.ilkod), textOrNull(h.ilcekd),
                     textOrNull(h.bkod), h.bdkod > 0 ? QVariant(h.bdkod) : QVariant(QMetaType(QMetaType::Int)),
                     textOrNull(h.tckno), textOrNull(h.vadsoy), textOrNull(h.vgor), textOrNull(h.acik),
                     textOrNull(h.tkadsoy), textOrNull(h.tkgor), dateOrNull(h.zdtar), textOrNull(h.zdadsoy),
                     textOrNull(h.zdgor), h.dur});
}

// Works on the copy d; the caller's document is replaced only after every step has succeeded.
CustodyStore::Outcome CustodyStore::save(CustodyDocument& document, bool isNew, bool audit, bool commit)
{
    Outcome o;
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (unit.error()) {
        o.error = unit.error();
        return o;
    }
    CustodyDocument d = document;
    QList<CustodyLine> kept;
    for (const CustodyLine& l : std::as_const(d.lines))
        if (l.hasCode())
            kept << l;
    d.lines = kept;

    // The row a refusal names is the row of the window's list, empty lines included.
    auto windowRow = [&](int keptRow) {
        int seen = -1;
        for (int row = 0; row < document.lines.size(); ++row)
            if (document.lines.at(row).hasCode() && ++seen == keptRow)
                return row;
        // Falls back to the kept row when the window list has fewer coded lines than expected.
        return keptRow;
    };

    // A quantity not above 0 would free what later documents may hand out.
    for (int row = 0; row < d.lines.size(); ++row) {
        // The first line with a refused quantity stops the save and names its window row.
        if (const QString refusal = SlipStore::quantityRefusal(d.lines.at(row).miktar); !refusal.isEmpty()) {
            o.refusal = refusal;
            o.line = windowRow(row);
            return o;
        }
    }
    // New documents and documents whose version was never read skip the comparison.
    if (!isNew && d.version.isRead()) {
        // The header is taken first: every save of the document writes it, so two saves of one
        // document follow each other.
        QString stored;
        DbError e = d.version.take(unit, {d.header.kayno});
        if (!e)
            e = lineVersions(unit.db(), d.header.kayno, &stored);
        // The three RowVersion messages become refusals for the window; any other error is
        // returned as an error.
        if (e.message == RowVersion::changedElsewhereMessage || e.message == RowVersion::deletedElsewhereMessage ||
            e.message == RowVersion::heldElsewhereMessage) {
            o.refusal = e.message;
            return o;
        }
        if ((o.error = e))
            return o;
        // The header may be unchanged while a line was edited elsewhere; a different line string
        // is refused the same way.
        if (stored != d.lineVersions) {
            o.refusal = RowVersion::changedElsewhereMessage;
            return o;
        }
    }
    // o is replaced by the check's outcome, and its row is mapped from the kept list to the window
    // list.
    o = checkAvailability(unit, d);
    if (o.error || !o.refusal.isEmpty()) {
        o.line = o.line >= 0 ? windowRow(o.line) : -1;
        return o;
    }
    // A document number is drawn only once, inside the save's transaction.
    if (d.header.fisno == 0) {
        const std::optional<qint64> fisno = Generators::next(unit.db(), QStringLiteral("GEN_ZFISNO"), &o.error);
        if (!fisno)
            return o;
        d.header.fisno = int(*fisno);
    }
    // Stored lines whose HARNO is not here are deleted, whether they were removed in the window or
    // dropped for lacking a code.
    QSet<int> present;
    for (const CustodyLine& l : std::as_const(d.lines))
        if (l.harno > 0)
            present << l.harno;
    {
        QList<int> gone;
        Query q(unit.db());
        if (!q.exec(QString::fromUtf8(kStoredLines), {d.header.kayno})) {
            o.error = q.error();
            return o;
        }
        while (q.next())
            if (!present.contains(q.value(0).toInt()))
                gone << q.value(0).toInt();
        // Closes the cursor before the deletes run on the same connection.
        q.close();
        for (int harno : gone)
            if ((o.error = unit.run(kDeleteLine, {d.header.kayno, harno})))
                return o;
    }
    // A line with a number is updated in place; a new one gets a number from GEN_ZHARNO, written
    // into d so the caller sees it after the save.
    for (CustodyLine& l : d.lines) {
        if (l.harno > 0) {
            QVariantList values = lineValues(l);
            values << d.header.kayno << l.harno;
            if ((o.error = unit.run(kUpdateLine, values)))
                return o;
            continue;
        }
        const std::optional<qint64> harno = Generators::next(unit.db(), QStringLiteral("GEN_ZHARNO"), &o.error);
        if (!harno)
            return o;
        l.harno = int(*harno);
        QVariantList values{d.header.kayno, l.harno};
        values << lineValues(l);
        if ((o.error = unit.run(kInsertLine, values)))
            return o;
    }
    // The header is written after the lines, and the versions are read back in the same
    // transaction, so they include this save's own writes.
    if ((o.error = writeHeader(unit, d.header)) || (o.error = readVersions(unit.db(), &d)))
        return o;
    if (audit)
        AuditLog::writeAudit(m_session, saveAuditText(d.header), auditModule(d.header),
                             isNew ? AuditLog::Kind::New : AuditLog::Kind::Change);
    // Without commit the unit is released, not committed, leaving the writes to the open
    // transaction.
    if (commit) {
        if ((o.error = unit.commit()))
            return o;
    } else {
        unit.release();
    }
    document = d;
    o.done = true;
    return o;
}

// Writes the audit row first, then deletes the lines, then the header, then commits; the audit
// text is cut to AuditLog::maxText.
CustodyStore::Outcome CustodyStore::remove(int kayno, const QString& auditText)
{
    Outcome o;
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (unit.error()) {
        o.error = unit.error();
        return o;
    }
    AuditLog::writeAudit(m_session, auditText.left(AuditLog::maxText), QStringLiteral("ZIMMET"),
                         AuditLog::Kind::Delete);
    if ((o.error = unit.run(kDeleteLines, {kayno})))
        return o;
    if ((o.error = unit.run(kDeleteHeader, {kayno})))
        return o;
    if ((o.error = unit.commit()))
        return o;
    o.done = true;
    return o;
}

// Example: code "A", entry year 2005, number 42 gives "A/05/42"; with no entry slip the year part
// is empty, giving "A//42".
QString CustodyStore::registryText(QSqlDatabase db, const QString& code, qint64 sicil)
{
    if (sicil <= 0)
        return {};
    const QVariant year = Query::scalar(db, QString::fromUtf8(kEntryYear), {sicil, code.trimmed()});
    const QString yy =
        year.isValid() && !year.isNull() ? QString::number(year.toInt() % 100).rightJustified(2, u'0') : QString();
    return code.trimmed() + QLatin1Char('/') + yy + QLatin1Char('/') + QString::number(sicil);
}

// The whole text is cut to AuditLog::maxText, so a long description loses its end.
QString CustodyStore::saveAuditText(const CustodyHeader& h)
{
    return (QStringLiteral("Telim Alan :") + h.vadsoy + QStringLiteral(" Fiş No:") + QString::number(h.fisno) +
            QStringLiteral(" Tar:") + TurkishFormat::date(h.tarih) + QStringLiteral(" Açık:") + h.acik)
        .left(AuditLog::maxText);
}

// Vehicle documents and durable documents are logged under separate modules.
QString CustodyStore::auditModule(const CustodyHeader& h)
{
    return h.vehicle() ? QStringLiteral("ZİMMET(T)") : QStringLiteral("ZİMMET(D)");
}
