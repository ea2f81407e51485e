/*
 * Validates and inserts a new HPLAN code under a main code. open resets the name and rate and
 * lists the codes beginning with the main code. setCode trims the typed code and relists them
 * while it is short. save checks the code against the main code, the name and the existing rows
 * before inserting through a SaveUnit.
 */
#include "reference/itemcodeaddlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {

const char* const kBeginningWith = R"(
    SELECT HKOD, ACIK FROM HPLAN WHERE HKOD STARTING WITH ? ORDER BY HKOD DESC)";

const char* const kCodeCount = R"(
    SELECT COUNT(*) FROM HPLAN WHERE HKOD = ?)";

const char* const kInsert = R"(
    INSERT INTO HPLAN (HKOD, ACIK, KDV, TUR) VALUES (?, ?, ?, ''))";

} // namespace

void ItemCodeAddLogic::open(const QString& mainCode, const QString& mainName)
{
    m_mainCode = mainCode.trimmed();
    m_mainName = mainName;
    name.clear();
    vatRate = defaultVatRate;
    if (DbError e = setCode(m_mainCode))
        m_session.messages().show(e.text());
}

DbError ItemCodeAddLogic::setCode(const QString& code)
{
    m_code = code.trimmed();
    m_existing.clear();
    // Long codes get no list; m_existing stays empty and no query runs.
    if (m_code.size() >= listedBelow)
        return {};
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kBeginningWith), {m_code}))
        return q.error();
    while (q.next())
        m_existing.append({q.text(0), q.text(1), 0});
    return {};
}

bool ItemCodeAddLogic::save()
{
    Messages& messages = m_session.messages();
    name = name.trimmed();
    // Checks run in order: same as the main code, a wrong prefix, an empty name, then a duplicate.
    // With main code "255.01", "255.01" and "255.02" are refused, while "255.01.05" goes on.
    if (m_code == m_mainCode) {
        messages.show(QStringLiteral("Dikkat! Ana Hesap Kodu İle Aynı Kodu Giremezsiniz.."));
        return false;
    }
    if (!m_code.startsWith(m_mainCode)) {
        messages.show(QStringLiteral("Dikkat! Ana Hesap Kodu İle Uyuşmazlık Var.."));
        return false;
    }
    if (name.isEmpty()) {
        messages.show(QStringLiteral("Dikkat! Hesap Adını Giriniz.."));
        return false;
    }
    DbError error;
    const QVariant count =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kCodeCount), {m_code}, &error);
    if (error) {
        messages.show(error.text());
        return false;
    }
    // Any existing row with exactly this code refuses the insert.
    if (count.toInt() > 0) {
        messages.show(QStringLiteral("Dikkat! Bu Hesap Daha Önceden Tanımlanmıştır.."));
        return false;
    }
    SaveUnit unit(m_session.dm());
    if (DbError e = unit.run(kInsert, {m_code, name, vatRate})) {
        messages.show(e.text());
        return false;
    }
    // release is reached only after the insert succeeded; on an error the unit is left unreleased.
    unit.release();
    return true;
}
