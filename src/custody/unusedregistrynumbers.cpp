#include "custody/unusedregistrynumbers.h"

#include "platform/db/query.h"

namespace {

// Lines without a number (null, 0) cannot open a gap; reading only the numbered ones, through
// the registry index, gives the walk the same values it would skip past.
const char* const kNumbers = R"(
    SELECT SICIL FROM TASHAR WHERE SICIL > 0 ORDER BY SICIL)";

} // namespace

namespace UnusedRegistryNumbers {

QList<int> walk(const QList<QVariant>& ascending)
{
    QList<int> unused;
    qint64 expected = 1;
    for (const QVariant& value : ascending) {
        if (value.isNull())
            continue;
        const qint64 v = value.toLongLong();
        if (v == expected) {
            ++expected;
        } else if (v > expected) {
            for (qint64 n = expected; n < v; ++n)
                unused << int(n);
            expected = v + 1;
        }
        // Anything below the expected number (0, a negative number, a repeat) changes nothing.
    }
    return unused;
}

DbError read(QSqlDatabase db, QList<int>* unused)
{
    Query q(db);
    if (!q.exec(QString::fromUtf8(kNumbers)))
        return q.error();
    QList<QVariant> values;
    while (q.next())
        values << q.value(0);
    *unused = walk(values);
    return {};
}

} // namespace UnusedRegistryNumbers
