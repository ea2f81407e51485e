/*
 * Loads the AMBAR table into a list of rows ordered by code and deletes a warehouse once the user
 * confirms and no TISLEM slip line names it. load always clears the list first, so after a query
 * error the list is empty. The window's table model reads rows() directly, so the window must
 * reload its model after every load.
 */
#include "reference/warehouselistlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kWarehouses = R"(SELECT AKOD, AMBAR, AADSOY, AGOR FROM AMBAR ORDER BY AKOD)";
const char* const kUsed = R"(SELECT COUNT(*) SAY FROM TISLEM WHERE AKOD = ?)";
const char* const kDelete = R"(DELETE FROM AMBAR WHERE AKOD = ?)";
} // namespace

DbError WarehouseListLogic::load()
{
    m_rows.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kWarehouses)))
        return q.error();
    while (q.next())
        m_rows << Row{q.text(0), q.text(1), q.text(2), q.text(3)};
    return {};
}

int WarehouseListLogic::rowOf(const QString& akod) const
{
    // A linear search over the loaded rows; the first row with the code wins, and an unknown or
    // empty code gives -1.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).akod == akod)
            return i;
    return -1;
}

bool WarehouseListLogic::remove(const Row& row)
{
    Messages& messages = m_session.messages();
    // The user is asked before the usage check, so the "used" message appears only after a Yes.
    if (messages.ask(QStringLiteral("DİKKAT! Bu Ambar Bilgileri Silinecektir.Onaylıyormusunuz")) !=
        Messages::Answer::Yes)
        return false;
    DbError e;
    const int used = Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kUsed), {row.akod}, &e).toInt();
    // A usage-count query error skips both the refusal and the delete and is shown at the end,
    // like a delete or commit error.
    if (!e && used > 0) {
        messages.show(QStringLiteral("DİKKAT! Bu Ambar Kullanılmıştır. Silemezsiniz.."));
        return false;
    }
    if (!e) {
        SaveUnit unit(m_session.dm());
        e = unit.run(kDelete, {row.akod});
        if (!e) {
            // The audit row is written in the same unit as the delete and is committed with it.
            AuditLog::writeAudit(m_session,
                                 QStringLiteral("Kodu:") + row.akod + QStringLiteral(" Adı:") + row.ambar +
                                     QStringLiteral(" Açık:") + row.aadsoy,
                                 QStringLiteral("AMBAR"), AuditLog::Kind::Delete);
            e = unit.commit();
        }
    }
    if (e) {
        messages.show(e.text());
        return false;
    }
    return true;
}
