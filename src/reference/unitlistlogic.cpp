/*
 * Loads the BIRIM list and guards its edits with the signed-in user's unit binding. It deletes a
 * unit only when nothing still names it. Each may* gate returns true for an unbound user and
 * otherwise shows its refusal. remove runs the gate, the question, the usage count and the two
 * deletes in that order, then writes the audit row and commits.
 */
#include "reference/unitlistlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kUnits = R"(SELECT BKOD, BIRIM, HADSOY, MKOD, MUHASEBE FROM BIRIM ORDER BY BKOD)";

// A unit stays while anything names it: a slip, a custody document or a request would otherwise
// point at a unit (and sub-units) that no longer exist.
const char* const kUnitUsed = R"(
    SELECT (SELECT COUNT(*) FROM TISLEM WHERE BKOD = ?)
         + (SELECT COUNT(*) FROM ZIMMET WHERE BKOD = ?)
         + (SELECT COUNT(*) FROM ISTEK WHERE BKOD = ?) SAY
    FROM RDB$DATABASE)";
const char* const kDeleteSubUnits = R"(DELETE FROM BIRDET WHERE BKOD = ?)";
const char* const kDeleteUnit = R"(DELETE FROM BIRIM WHERE BKOD = ?)";
} // namespace

DbError UnitListLogic::load()
{
    m_rows.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kUnits)))
        return q.error();
    // Each row keeps the five listed columns in SELECT order.
    while (q.next())
        m_rows << Row{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
    return {};
}

int UnitListLogic::rowOf(const QString& bkod) const
{
    // This is a linear search, and the first matching code wins.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).bkod == bkod)
            return i;
    return -1;
}

bool UnitListLogic::boundToUnit() const
{
    return m_session.user.restricted();
}

bool UnitListLogic::mayAdd()
{
    if (!boundToUnit())
        return true;
    m_session.messages().show(QStringLiteral("Ekleme yapma yetkiniz yoktur."));
    return false;
}

bool UnitListLogic::mayDelete()
{
    if (!boundToUnit())
        return true;
    m_session.messages().show(QStringLiteral("Silme yetkiniz yoktur."));
    return false;
}

bool UnitListLogic::mayChange(const QString& bkod)
{
    // For example, a user bound to "000005" passes for "000005" and is refused for any other code.
    if (!boundToUnit() || bkod == m_session.user.unitRestriction)
        return true;
    m_session.messages().show(QStringLiteral("Bu birim üzerinde değişiklik yetkiniz yoktur."));
    return false;
}

bool UnitListLogic::remove(const Row& row)
{
    Messages& messages = m_session.messages();
    if (!mayDelete())
        return false;
    if (messages.ask(QStringLiteral("DİKKAT! Bu Birim ve Şube Bilgileri Silinecektir.Onaylıyormusunuz")) !=
        Messages::Answer::Yes)
        return false;
    DbError e;
    const int used =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kUnitUsed), {row.bkod, row.bkod, row.bkod}, &e)
            .toInt();
    if (e) {
        messages.show(e.text());
        return false;
    }
    // Any count above zero refuses the delete. A failed count has already been shown and refused
    // above.
    if (used > 0) {
        messages.show(QStringLiteral("DİKKAT! Bu Birim Kullanılmıştır. Silemezsiniz.."));
        return false;
    }
    SaveUnit unit(m_session.dm());
    // Sub-units are deleted first, so no BIRDET row is left naming the deleted unit. A failure in
    // either delete skips the audit row and the commit.
    e = unit.run(kDeleteSubUnits, {row.bkod});
    if (!e)
        e = unit.run(kDeleteUnit, {row.bkod});
    if (!e) {
        AuditLog::writeAudit(m_session,
                             QStringLiteral("Kodu:") + row.bkod + QStringLiteral(" Adı:") + row.birim +
                                 QStringLiteral(" Açık:") + row.hadsoy,
                             QStringLiteral("BİRİM"), AuditLog::Kind::Delete);
        e = unit.commit();
    }
    if (e) {
        messages.show(e.text());
        return false;
    }
    return true;
}
