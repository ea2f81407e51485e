/*
 * Turns the filter fields into a parameterised SELECT on the audit table and keeps the result as
 * rows. statement adds one condition per active filter, and its value, in the same order as the
 * placeholders. refresh runs the statement on the main connection. userChoices and sectionChoices
 * list the distinct values in the log behind the "all" entry.
 */
#include "app/auditviewerlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"

namespace {
const char* const kSelect = "SELECT TARIH,SAAT,USR,ADSOY,ACIK,BOLUM,TUR,KAYNO1 FROM IZLEM";
const char* const kUsers = "SELECT DISTINCT USR FROM IZLEM ORDER BY USR";
const char* const kSections = "SELECT DISTINCT BOLUM FROM IZLEM ORDER BY BOLUM";
const int kTextLength = 150; // IZLEM.ACIK
// Indexed by the ordering field, in the same order that orderings() lists.
const char* const kOrders[] = {" ORDER BY TARIH,SAAT", " ORDER BY USR,TARIH,SAAT", " ORDER BY KAYNO1"};
} // namespace

AuditViewerLogic::AuditViewerLogic(Session& session) : date(session.clock().today()), m_session(session) {}

QString AuditViewerLogic::Row::kindText() const
{
    if (kind == QLatin1String("Y"))
        return QStringLiteral("Yeni Kayıt");
    if (kind == QLatin1String("D"))
        return QStringLiteral("Değişiklik");
    if (kind == QLatin1String("S"))
        return QStringLiteral("Silme");
    return kind;
}

QStringList AuditViewerLogic::kinds()
{
    return {all(), QStringLiteral("Yeni kayıt"), QStringLiteral("Değişiklik"), QStringLiteral("Silme")};
}

QStringList AuditViewerLogic::orderings()
{
    return {QStringLiteral("Tarih"), QStringLiteral("Kullanıcı"), QStringLiteral("Kayıt No")};
}

// A failed query is not reported; the list then holds only the "all" entry.
static QStringList distinctValues(Session& s, const char* sql)
{
    QStringList list{AuditViewerLogic::all()};
    Query q(s.dm().mainConnection());
    if (q.exec(QString::fromLatin1(sql)))
        while (q.next())
            list << q.text(0);
    return list;
}

QStringList AuditViewerLogic::userChoices() const
{
    return distinctValues(m_session, kUsers);
}

QStringList AuditViewerLogic::sectionChoices() const
{
    return distinctValues(m_session, kSections);
}

QString AuditViewerLogic::statement(QVariantList* values) const
{
    QStringList conditions;
    values->clear();
    if (date.isValid()) {
        conditions << (devam ? QStringLiteral("TARIH>=?") : QStringLiteral("TARIH=?"));
        *values << date;
    }
    if (user != all()) {
        conditions << QStringLiteral("USR=?");
        *values << user;
    }
    if (kind != all()) {
        conditions << QStringLiteral("TUR=?");
        *values << kind.left(1);
    }
    if (section != all()) {
        conditions << QStringLiteral("BOLUM=?");
        *values << section;
    }
    if (!text.isEmpty()) {
        conditions << QStringLiteral("ACIK LIKE ") + SearchText::pattern(kTextLength);
        *values << QStringLiteral("%") + text + QStringLiteral("%");
    }
    QString sql = QString::fromLatin1(kSelect);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // qBound keeps an out-of-range ordering inside the table: 5 gives ORDER BY KAYNO1, and -1
    // gives ORDER BY TARIH,SAAT.
    return sql + QString::fromLatin1(kOrders[qBound(0, ordering, 2)]);
}

DbError AuditViewerLogic::refresh()
{
    m_rows.clear();
    // When the search text cannot match a field of this length, no query runs and the result is
    // empty, with no error.
    if (!SearchText::canMatch(text, kTextLength))
        return {};
    QVariantList values;
    const QString sql = statement(&values);
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    while (q.next()) {
        Row r;
        r.date = q.value(0).toDate();
        r.time = q.value(1).toTime();
        r.user = q.text(2);
        r.fullName = q.text(3);
        r.text = q.text(4);
        r.section = q.text(5);
        r.kind = q.text(6);
        r.recordNo = q.value(7).toInt();
        m_rows << r;
    }
    return {};
}
