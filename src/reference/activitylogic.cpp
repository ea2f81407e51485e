/*
 * Inserts one activity row after checking that the trimmed name is not empty and not already
 * stored. The new key is the highest key plus one, taken inside a SaveUnit that is released only
 * on success.
 */
#include "reference/activitylogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kNameUsed = R"(SELECT COUNT(*) SAY FROM FAAL WHERE FAAL = ?)";
// An empty table yields 1; keys 3 and 7 yield 8.
const char* const kNextKey = R"(SELECT COALESCE(MAX(FTKOD), 0) + 1 YENINO FROM FAAL)";
const char* const kInsert = R"(INSERT INTO FAAL (FTKOD, FAAL) VALUES (?, ?))";
} // namespace

int ActivityLogic::add(const QString& typed)
{
    Messages& messages = m_session.messages();
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        messages.show(QStringLiteral("Dikkat! Faaliyet Giriniz.."));
        return 0;
    }
    SaveUnit unit(m_session.dm());
    DbError e;
    const int used = Query::scalar(unit.db(), QString::fromUtf8(kNameUsed), {name}, &e).toInt();
    // When the count fails, the refusal is skipped, the key and insert steps are skipped as well,
    // and the error text is shown below.
    if (!e && used > 0) {
        messages.show(QStringLiteral("Dikkat! Bu Faaliyet Kayıtlıdır.."));
        return 0;
    }
    int key = 0;
    if (!e)
        key = Query::scalar(unit.db(), QString::fromUtf8(kNextKey), {}, &e).toInt();
    if (!e)
        e = unit.run(kInsert, {key, name});
    if (e) {
        messages.show(e.text());
        return 0;
    }
    unit.release();
    return key;
}
