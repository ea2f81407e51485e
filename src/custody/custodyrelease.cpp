/*
 * Reads a document's lines for the release list and writes releases into ZIMHAR and the document
 * header. Each of the three write methods first refuses when the officer name is blank, handing
 * back the refusal in the Outcome before any SaveUnit opens. It then runs its writes in one
 * SaveUnit and reaches commit only when every earlier step succeeded. releaseDurables moves rows
 * onto a release document by rewriting their KAYNO, while releaseVehicle updates its one line
 * where it stands. auditText builds the audit text for the durable and correction paths.
 */
#include "custody/custodyrelease.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/report/turkishformat.h"

namespace {

// The LEFT JOIN keeps a line whose HESKOD has no HPLAN row, with a null name, so every stored line
// of the document appears, in HARNO order.
const char* const kRows = R"(
    SELECT Z.HARNO, Z.HESKOD, H.ACIK, Z.SICIL, Z.ESICIL, Z.MIKTAR, Z.ZACIK
    FROM ZIMHAR Z LEFT JOIN HPLAN H ON H.HKOD = Z.HESKOD
    WHERE Z.KAYNO = ? ORDER BY Z.HARNO)";

// KAYNO becomes the release document's number, the registry number goes to ESICIL and SICIL is
// cleared; the WHERE picks the line by old document, line number and code.
const char* const kReleaseLine = R"(
    UPDATE ZIMHAR SET KAYNO = ?, ZACIK = ?, ESICIL = ?, SICIL = 0
    WHERE KAYNO = ? AND HARNO = ? AND HESKOD = ?)";

// The vehicle line stays on its document; only its numbers and condition change.
const char* const kReleaseVehicleLine = R"(
    UPDATE ZIMHAR SET ESICIL = ?, SICIL = ?, ZACIK = ?
    WHERE KAYNO = ? AND HARNO = ?)";

// A typed null QVariant writes NULL into the column, and any non-empty text passes through
// unchanged.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

const QString CustodyRelease::officerMissingMessage = QStringLiteral("Yetkili Adını Girmelisiniz..");

DbError CustodyRelease::rows(const CustodyHeader& header, QList<Row>* rows) const
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kRows), {header.kayno}))
        return q.error();
    QList<Row> result;
    while (q.next()) {
        Row r;
        r.harno = q.value(0).toInt();
        r.heskod = q.text(1).trimmed();
        r.name = q.text(2);
        // On a release document SICIL is already 0 and the number sits in ESICIL (column 4), so
        // the kept number is read; on an assignment the live SICIL (column 3) is read.
        r.sicil = header.released() ? q.value(4).toLongLong() : q.value(3).toLongLong();
        r.miktar = Currency::fromVariant(q.value(5));
        // The condition column starts empty for a new release.
        r.zacik = header.released() ? q.text(6) : QString();
        result << r;
    }
    *rows = result;
    return {};
}

CustodyStore::Outcome CustodyRelease::releaseDurables(const CustodyHeader& header, const QList<Row>& rows, bool partial,
                                                      int* newKayno)
{
    CustodyStore::Outcome o;
    if (header.zdadsoy.trimmed().isEmpty()) {
        o.refusal = officerMissingMessage;
        return o;
    }
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (unit.error()) {
        o.error = unit.error();
        return o;
    }
    // Without partial, release.kayno stays header.kayno, so writeHeader rewrites the assignment
    // itself as the release and each UPDATE sets KAYNO to its own value.
    CustodyHeader release = header;
    release.dur = QStringLiteral("A");
    if (partial) {
        // On failure next reports through o.error, which is returned as is; the new document keeps
        // the same fisno as the assignment.
        const std::optional<qint64> kayno = Generators::next(unit.db(), QStringLiteral("GEN_ZKAYNO"), &o.error);
        if (!kayno)
            return o;
        release.kayno = int(*kayno);
    }
    // The new release document is written first, so that the moved lines always have a header.
    if ((o.error = CustodyStore::writeHeader(unit, release)))
        return o;
    for (const Row& r : rows) {
        // Rows without a code are skipped and stay on the assignment.
        if (r.heskod.isEmpty())
            continue;
        if ((o.error = unit.run(kReleaseLine,
                                {release.kayno, textOrNull(r.zacik), r.sicil, header.kayno, r.harno, r.heskod})))
            return o;
    }
    // The audit row is written before commit and names the document by fisno, not by the new
    // record number.
    AuditLog::writeAudit(m_session, auditText(release), QStringLiteral("ZIMMETDUS"), AuditLog::Kind::Change);
    if ((o.error = unit.commit()))
        return o;
    // The new record number is passed out only after a successful commit; for a full release it
    // equals header.kayno.
    if (newKayno)
        *newKayno = release.kayno;
    o.done = true;
    return o;
}

CustodyStore::Outcome CustodyRelease::correctRelease(const CustodyHeader& header)
{
    CustodyStore::Outcome o;
    if (header.zdadsoy.trimmed().isEmpty()) {
        o.refusal = officerMissingMessage;
        return o;
    }
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if ((o.error = unit.error()))
        return o;
    // The header is written exactly as given and no line is touched, so a corrected release keeps
    // its lines and numbers.
    if ((o.error = CustodyStore::writeHeader(unit, header)))
        return o;
    AuditLog::writeAudit(m_session, auditText(header), QStringLiteral("ZIMMETDUS"), AuditLog::Kind::Change);
    if ((o.error = unit.commit()))
        return o;
    o.done = true;
    return o;
}

CustodyStore::Outcome CustodyRelease::releaseVehicle(const CustodyHeader& header, const CustodyLine& line,
                                                     bool newRelease)
{
    CustodyStore::Outcome o;
    if (header.zdadsoy.trimmed().isEmpty()) {
        o.refusal = officerMissingMessage;
        return o;
    }
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if ((o.error = unit.error()))
        return o;
    CustodyHeader release = header;
    release.dur = QStringLiteral("A");
    // A line with harno 0, the blank line the logic adds to a document without lines, skips the
    // UPDATE and only the header is written.
    if (line.harno > 0) {
        // Example: a new release with SICIL 1234 stores ESICIL 1234 and SICIL 0; a release already
        // saved rewrites its ESICIL with itself, and SICIL stays 0.
        const qint64 kept = newRelease ? line.sicil : line.esicil;
        if ((o.error = unit.run(kReleaseVehicleLine, {kept, 0, textOrNull(line.zacik), header.kayno, line.harno})))
            return o;
    }
    if ((o.error = CustodyStore::writeHeader(unit, release)))
        return o;
    if ((o.error = unit.commit()))
        return o;
    o.done = true;
    return o;
}

QString CustodyRelease::auditText(const CustodyHeader& h)
{
    // The text is cut to AuditLog::maxText characters, so a long description loses its tail.
    return (QStringLiteral("Telim Eden Tc:") + h.tckno + QStringLiteral(" Düsüm Yapan:") + h.zdadsoy +
            QStringLiteral(" Fiş No:") + QString::number(h.fisno) + QStringLiteral(" Tar:") +
            TurkishFormat::date(h.tarih) + QStringLiteral(" Açık:") + h.acik)
        .left(AuditLog::maxText);
}
