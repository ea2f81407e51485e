/*
 * Serves the firm list window. loadChoices fills the province and activity choices. load builds
 * one query from the public filters and the chosen order, then refills the rows, and rowOf finds a
 * key among them. remove asks the user and counts the slips and offers that name the firm. Only
 * when there are none does it delete the firm in a save unit, write the audit row and commit. Any
 * database failure is shown and gives false.
 */
#include "reference/firmlistlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

#include <QStringList>

namespace {
// The left joins keep a firm listed even when its province, district or activity code has no
// matching row.
const char* const kFirms = R"(
    SELECT F.FKOD, F.FIRMA, F.TUR, F.YETKILI, I.ILADI, C.ILCE, FT.FAAL, F.TEL1
    FROM FIRMA F
    LEFT JOIN IL I ON (I.ILKOD = F.ILKOD)
    LEFT JOIN ILCE C ON (C.ILCEKOD = F.ILCEKOD)
    LEFT JOIN FAAL FT ON (FT.FTKOD = F.FTKOD))";
// The name and contact orders end on FKOD, so firms with the same name or contact always come in
// the same order. The place order sorts by province code, then by name.
const char* const kByName = R"( ORDER BY F.FIRMA COLLATE PXW_TURK, F.FKOD)";
const char* const kByContact = R"( ORDER BY F.YETKILI COLLATE PXW_TURK, F.FKOD)";
const char* const kByPlace = R"( ORDER BY F.ILKOD, F.FIRMA COLLATE PXW_TURK)";

const char* const kProvinces = R"(SELECT ILKOD, ILADI FROM IL ORDER BY ILADI COLLATE PXW_TURK)";
const char* const kActivities = R"(SELECT FTKOD, FAAL FROM FAAL ORDER BY FAAL COLLATE PXW_TURK)";

// Adds the firm's TISLEM rows (matched on KURKOD) to its TEKFIR rows as one count, SAY. It selects
// from the one-row system table so a single scalar comes back. Both placeholders take the same
// key.
const char* const kUsed = R"(
    SELECT (SELECT COUNT(*) FROM TISLEM WHERE KURKOD = ?)
         + (SELECT COUNT(*) FROM TEKFIR WHERE FKOD = ?) SAY
    FROM RDB$DATABASE)";
const char* const kDelete = R"(DELETE FROM FIRMA WHERE FKOD = ?)";

// The list is cleared first, so after a failed query it stays empty and only the error is
// returned.
DbError readList(QSqlDatabase db, const char* sql, QList<CodeName>& list)
{
    list.clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql)))
        return q.error();
    while (q.next())
        list << CodeName{q.text(0), q.text(1)};
    return {};
}
} // namespace

QString FirmListLogic::kindText(const QString& tur)
{
    return tur == QLatin1String("G")   ? QStringLiteral("Gerçek")
           : tur == QLatin1String("T") ? QStringLiteral("Tüzel")
           : tur == QLatin1String("K") ? QStringLiteral("Kamu Kurumu")
                                       : tur;
}

QString FirmListLogic::placeText(const QString& ilAdi, const QString& ilce)
{
    return ilce.isEmpty() ? ilAdi : ilce + QLatin1Char('/') + ilAdi;
}

DbError FirmListLogic::loadChoices()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    // When the provinces fail, the activities are not read and keep their earlier contents.
    if (DbError e = readList(db, kProvinces, m_provinces))
        return e;
    return readList(db, kActivities, m_activities);
}

DbError FirmListLogic::load()
{
    m_rows.clear();
    // Each filter adds one condition and one bound value in the same order, so the placeholders
    // line up. For example, kind "T" with activity 4 gives WHERE F.TUR = ? AND F.FTKOD = ? with
    // the values T and 4.
    QString sql = QString::fromUtf8(kFirms);
    QStringList conditions;
    QVariantList values;
    if (!kind.isEmpty()) {
        conditions << QStringLiteral("F.TUR = ?");
        values << kind;
    }
    if (!province.isEmpty()) {
        conditions << QStringLiteral("F.ILKOD = ?");
        values << province;
    }
    // Zero, or any value below one, means every activity.
    if (activity > 0) {
        conditions << QStringLiteral("F.FTKOD = ?");
        values << activity;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Any order other than Name and Contact uses the place order.
    sql += QString::fromUtf8(order == Order::Name ? kByName : order == Order::Contact ? kByContact : kByPlace);
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    while (q.next())
        m_rows << Row{q.value(0).toInt(), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.text(7)};
    return {};
}

// Linear search over the loaded rows. The windows turn the -1 into row 0 with std::max.
int FirmListLogic::rowOf(int fkod) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).fkod == fkod)
            return i;
    return -1;
}

bool FirmListLogic::remove(const Row& row)
{
    Messages& messages = m_session.messages();
    if (messages.ask(QStringLiteral("DİKKAT! Bu Firma Bilgileri Silinecektir.Onaylıyormusunuz")) !=
        Messages::Answer::Yes)
        return false;
    DbError e;
    // When the count query fails, e is set, the deletion is skipped and the error is shown below.
    const int used =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kUsed), {row.fkod, row.fkod}, &e).toInt();
    if (!e && used > 0) {
        messages.show(QStringLiteral("DİKKAT! Bu Firma Kullanılmıştır. Silemezsiniz.."));
        return false;
    }
    if (!e) {
        // The delete and the audit row share one save unit, so the single commit covers both. An
        // error in either returns before the commit is reached.
        SaveUnit unit(m_session.dm());
        e = unit.run(kDelete, {row.fkod});
        if (!e) {
            // The audit text for key 12 reads "Kodu:12 Adı:<firma> Açık:<yetkili>".
            AuditLog::writeAudit(m_session,
                                 QStringLiteral("Kodu:") + QString::number(row.fkod) + QStringLiteral(" Adı:") +
                                     row.firma + QStringLiteral(" Açık:") + row.yetkili,
                                 QStringLiteral("CARİ"), AuditLog::Kind::Delete);
            e = unit.commit();
        }
    }
    if (e) {
        messages.show(e.text());
        return false;
    }
    return true;
}
