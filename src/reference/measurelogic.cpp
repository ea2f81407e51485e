/*
 * Keeps the measure list read from the OLCU table and applies each add, rename or delete through a
 * SaveUnit at once, then reloads the list. The writes wait in the session's transaction until save
 * commits or cancel rolls back through the data module. Rename and delete first count TASHAR lines
 * using the measure and refuse when any do; rights matter only while logins are in force.
 */
#include "reference/measurelogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {

const char* const kList = R"(
    SELECT OLCU FROM OLCU ORDER BY OLCU)";

const char* const kUses = R"(
    SELECT COUNT(*) FROM TASHAR WHERE OLCU = ?)";

const char* const kInsert = R"(
    INSERT INTO OLCU (OLCU) VALUES (?))";

const char* const kRename = R"(
    UPDATE OLCU SET OLCU = ? WHERE OLCU = ?)";

const char* const kDelete = R"(
    DELETE FROM OLCU WHERE OLCU = ?)";

} // namespace

DbError MeasureLogic::open()
{
    // Cleared first, so a failed query leaves the list empty rather than stale.
    m_measures.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kList)))
        return q.error();
    while (q.next())
        m_measures << q.text(0);
    return {};
}

bool MeasureLogic::canSave() const
{
    if (!m_session.tanim.loginsInForce())
        return true;
    return m_session.rights.canAdd(rightsSection) && m_session.rights.canChange(rightsSection);
}

bool MeasureLogic::canDelete() const
{
    return !m_session.tanim.loginsInForce() || m_session.rights.canDelete(rightsSection);
}

std::optional<int> MeasureLogic::uses(const QString& measure)
{
    DbError error;
    const QVariant count = Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kUses), {measure}, &error);
    if (error) {
        m_session.messages().show(error.text());
        return std::nullopt;
    }
    return count.toInt();
}

bool MeasureLogic::write(const char* sql, const QVariantList& values)
{
    SaveUnit unit(m_session.dm());
    if (DbError e = unit.run(sql, values)) {
        m_session.messages().show(e.text());
        return false;
    }
    unit.release();
    // The reload counts too: a write that succeeded but whose list could not be read again reports
    // false.
    return !open();
}

bool MeasureLogic::add(const QString& measure)
{
    const QString name = measure.trimmed();
    // An overlong name is refused without a message, e.g. a seven-letter name against maxLength 6.
    if (name.isEmpty() || name.size() > maxLength)
        return false;
    return write(kInsert, {name});
}

bool MeasureLogic::rename(const QString& measure, const QString& newName)
{
    const QString name = newName.trimmed();
    // Only the new name is trimmed, so "KOLİ " for "KOLİ" is a no-op that returns true.
    if (name == measure)
        return true;
    // Usage is checked before the new name, so a used measure gets its message even when the new
    // name is blank.
    const std::optional<int> count = uses(measure);
    if (!count)
        return false;
    if (*count > 0) {
        m_session.messages().show(QStringLiteral("DİKKAT! Bu Kayıt Kullanılmıştır. Değişiklik Yapamazsınız."));
        return false;
    }
    if (name.isEmpty() || name.size() > maxLength)
        return false;
    return write(kRename, {name, measure});
}

bool MeasureLogic::remove(const QString& measure)
{
    if (!canDelete() || measure.isEmpty())
        return false;
    // The question comes before the usage count, so a used measure is refused only after a Yes.
    if (m_session.messages().ask(QStringLiteral("DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?")) !=
        Messages::Answer::Yes)
        return false;
    const std::optional<int> count = uses(measure);
    if (!count)
        return false;
    if (*count > 0) {
        m_session.messages().show(QStringLiteral("Dikkat! Bu Kayıt Kullanılmıştır Silemezsiniz.."));
        return false;
    }
    return write(kDelete, {measure});
}

bool MeasureLogic::save()
{
    if (!canSave())
        return false;
    if (DbError e = m_session.dm().commit()) {
        m_session.messages().show(e.text());
        return false;
    }
    return true;
}

void MeasureLogic::cancel()
{
    if (DbError e = m_session.dm().rollback())
        m_session.messages().show(e.text());
}
