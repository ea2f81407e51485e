/*
 * Keeps one spending unit's sub-units in memory and writes each edit to the database as soon as it
 * is posted, without committing. commit and rollback hand the whole open transaction to the data
 * module. loadUnits and load fill the lists the windows show. post and remove write to the
 * database first and change m_rows only after that write succeeded, so the list follows what was
 * written. insert is shared by post and addNamed, and it takes each new code from the GEN_BDKOD
 * generator.
 */
#include "reference/subunitlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kUnits = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BKOD)";
const char* const kOwnUnit = R"(SELECT BKOD, BIRIM FROM BIRIM WHERE BKOD = ?)";
const char* const kSubUnits = R"(SELECT BDKOD, BIRDET FROM BIRDET WHERE BKOD = ? ORDER BY BDKOD)";
const char* const kInsert = R"(INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (?, ?, ?))";
const char* const kRename = R"(UPDATE BIRDET SET BIRDET = ? WHERE BDKOD = ?)";
const char* const kDelete = R"(DELETE FROM BIRDET WHERE BDKOD = ?)";
// Names are compared as stored and only within one unit, so the same name under another BKOD is
// allowed.
const char* const kNameUsed = R"(SELECT COUNT(*) SAY FROM BIRDET WHERE BIRDET = ? AND BKOD = ?)";
// Slips and custody documents keep the sub-unit the goods were given to.
const char* const kSubUnitUsed = R"(
    SELECT (SELECT COUNT(*) FROM TISLEM WHERE VERBDKOD = ?)
         + (SELECT COUNT(*) FROM ZIMMET WHERE BDKOD = ?) SAY
    FROM RDB$DATABASE)";
} // namespace

DbError SubUnitLogic::loadUnits()
{
    m_units.clear();
    Query q(m_session.dm().mainConnection());
    const bool bound = m_session.user.restricted();
    // A user bound to a unit reads only the row whose code equals unitRestriction. Any other user
    // gets every unit, ordered by code.
    if (!q.exec(QString::fromUtf8(bound ? kOwnUnit : kUnits),
                bound ? QVariantList{m_session.user.unitRestriction} : QVariantList{}))
        return q.error();
    while (q.next())
        m_units << CodeName{q.text(0), q.text(1)};
    return {};
}

DbError SubUnitLogic::load(const QString& bkod)
{
    // The code is kept before the query, so a failed load still leaves unit() set and the window
    // still shows the adding row for it.
    m_bkod = bkod;
    m_rows.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kSubUnits), {bkod}))
        return q.error();
    while (q.next())
        m_rows << Row{q.value(0).toInt(), q.text(1)};
    return {};
}

DbError SubUnitLogic::insert(const QString& bkod, const QString& name, int* bdkod)
{
    SaveUnit unit(m_session.dm());
    DbError e;
    // The generator's value is drawn before the insert. When it yields nothing and sets no error,
    // a plain error naming the generator is returned instead.
    const std::optional<qint64> next = Generators::next(unit.db(), QStringLiteral("GEN_BDKOD"), &e);
    if (!next)
        return e ? e : DbError::plain(QStringLiteral("GEN_BDKOD"));
    if (DbError ie = unit.run(kInsert, {int(*next), name, bkod}))
        return ie;
    // release is reached only after the insert succeeded. The new code is handed back only then,
    // so *bdkod stays untouched on any failure.
    unit.release();
    *bdkod = int(*next);
    return {};
}

bool SubUnitLogic::post(int row, const QString& typed)
{
    const QString name = typed.trimmed();
    // row may equal m_rows.size(), which is the adding row. A row beyond that, a name that is
    // blank after trimming, or no loaded unit is refused without a message.
    if (name.isEmpty() || m_bkod.isEmpty() || row < 0 || row > m_rows.size())
        return false;
    // An unchanged name writes nothing. For example, typing "  Depo " over a stored "Depo" trims
    // to the same text and returns true.
    if (row < m_rows.size() && m_rows.at(row).name == name)
        return true;
    DbError e;
    // The adding row inserts under the loaded unit and appends the new row with its generated
    // code.
    if (row == m_rows.size()) {
        int bdkod = 0;
        e = insert(m_bkod, name, &bdkod);
        if (!e)
            m_rows << Row{bdkod, name};
    } else {
        SaveUnit unit(m_session.dm());
        e = unit.run(kRename, {name, m_rows.at(row).bdkod});
        if (!e) {
            unit.release();
            m_rows[row].name = name;
        }
    }
    if (e) {
        m_session.messages().show(e.text());
        return false;
    }
    return true;
}

bool SubUnitLogic::remove(int row)
{
    Messages& messages = m_session.messages();
    if (row < 0 || row >= m_rows.size())
        return false;
    // The question comes before the usage check, so a used sub-unit is refused only after the user
    // has agreed.
    if (messages.ask(QStringLiteral("DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?")) != Messages::Answer::Yes)
        return false;
    const int bdkod = m_rows.at(row).bdkod;
    DbError e;
    const int used =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kSubUnitUsed), {bdkod, bdkod}, &e).toInt();
    // A failed usage query skips the delete and falls through to show its error.
    if (!e && used > 0) {
        messages.show(QStringLiteral("DİKKAT! Bu Şube Kullanılmıştır. Silemezsiniz.."));
        return false;
    }
    if (!e) {
        SaveUnit unit(m_session.dm());
        e = unit.run(kDelete, {bdkod});
        if (!e)
            unit.release();
    }
    if (e) {
        messages.show(e.text());
        return false;
    }
    // The row leaves the list only after the delete succeeded.
    m_rows.removeAt(row);
    return true;
}

DbError SubUnitLogic::commit()
{
    return m_session.dm().commit();
}

DbError SubUnitLogic::rollback()
{
    return m_session.dm().rollback();
}

int SubUnitLogic::addNamed(const QString& bkod, const QString& typed)
{
    Messages& messages = m_session.messages();
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        messages.show(QStringLiteral("Dikkat! Şube Adını Giriniz.."));
        return 0;
    }
    DbError e;
    // A name already used under the same unit is refused; another unit may still use it.
    const int used =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kNameUsed), {name, bkod}, &e).toInt();
    if (!e && used > 0) {
        messages.show(QStringLiteral("Dikkat! Bu Şube Kayıtlıdır.."));
        return 0;
    }
    // Unlike post, this path never touches m_rows and never commits. The caller's transaction
    // decides, and the loaded list stays as it was.
    int bdkod = 0;
    if (!e)
        e = insert(bkod, name, &bdkod);
    if (e) {
        messages.show(e.text());
        return 0;
    }
    return bdkod;
}
