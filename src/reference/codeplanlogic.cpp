/*
 * Keeps the code plan rows that the list shows and rereads them on every search. enter() and
 * type() set which box searches and with what text, then search() builds the query from them, so
 * rows() changes only through these calls. The code box matches a prefix of HKOD and the name box
 * a substring of the upper-cased name. remove() asks, counts slip lines on the main connection,
 * then deletes and audits in a SaveUnit.
 */
#include "reference/codeplanlogic.h"

#include "data/auditlog.h"
#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/db/searchtext.h"
#include "platform/ui/messages.h"

#include <QLocale>

namespace {

const char* const kList = R"(
    SELECT HKOD, ACIK, KDV FROM HPLAN)";

const char* const kByCode = R"(
    WHERE HKOD STARTING WITH ?)";

// Names are compared upper-cased by the Turkish collation, so "ışık" finds "IŞIK".
const char* const kByName = R"(
    WHERE UPPER(ACIK COLLATE PXW_TURK) LIKE %1)";
const int kCodeLength = 21; // HPLAN.HKOD
const int kNameLength = 75; // HPLAN.ACIK

const char* const kOrder = R"(
    ORDER BY HKOD)";

// A code is in use when a slip line carries it or any code under it.
const char* const kUsedOnLines = R"(
    SELECT COUNT(*) FROM TASHAR WHERE HESKOD STARTING WITH ?)";

const char* const kDelete = R"(
    DELETE FROM HPLAN WHERE HKOD = ?)";

} // namespace

DbError CodePlanLogic::enter(Key key)
{
    m_key = key;
    m_text.clear();
    return search();
}

DbError CodePlanLogic::type(Key key, const QString& text)
{
    m_key = key;
    m_text = text.trimmed();
    return search();
}

DbError CodePlanLogic::search()
{
    QString sql = QString::fromUtf8(kList);
    QVariantList values;
    // Cleared first, so a text that cannot match or a failed query leaves an empty list rather
    // than the previous rows.
    m_rows.clear();
    // Empty text lists the whole plan in code order.
    if (!m_text.isEmpty()) {
        // Turkish rules map "i" to "İ", so "dikiş" becomes "DİKİŞ" and the bound value "%DİKİŞ%".
        const QString upper = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(m_text);
        // A text no code or name can hold lists nothing (see SearchText).
        if (!SearchText::canMatch(m_key == Key::Code ? m_text : upper, m_key == Key::Code ? kCodeLength : kNameLength))
            return {};
        if (m_key == Key::Code) {
            sql += QString::fromUtf8(kByCode);
            values << m_text;
        } else {
            sql += QString::fromUtf8(kByName).arg(SearchText::pattern(kNameLength));
            values << QLatin1Char('%') + upper + QLatin1Char('%');
        }
    }
    sql += QString::fromUtf8(kOrder);
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    while (q.next())
        m_rows.append({q.text(0), q.text(1), q.value(2).toDouble()});
    return {};
}

int CodePlanLogic::rowOf(const QString& code) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).code == code)
            return i;
    return -1;
}

QStringList CodePlanLogic::levels(const QString& code)
{
    return CodePlan::displayLevels(code);
}

bool CodePlanLogic::remove(const PlanRow& row)
{
    Messages& messages = m_session.messages();
    // An empty code returns without asking or showing anything.
    if (row.code.isEmpty())
        return false;
    if (messages.ask(QStringLiteral("DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?")) != Messages::Answer::Yes)
        return false;
    DbError error;
    const QVariant used =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kUsedOnLines), {row.code}, &error);
    if (error) {
        messages.show(error.text());
        return false;
    }
    if (used.toInt() > 0) {
        messages.show(QStringLiteral("Dikkat! Bu Kayıt Kullanılmıştır Silemezsiniz.."));
        return false;
    }
    SaveUnit unit(m_session.dm());
    if (DbError e = unit.run(kDelete, {row.code})) {
        messages.show(e.text());
        return false;
    }
    const QStringList l = levels(row.code);
    AuditLog::writeAudit(m_session,
                         QStringLiteral("Kodu:") + row.code + QStringLiteral(" Adı:") + row.name +
                             QStringLiteral(" Açık:") + QStringList(l.mid(1, 5)).join(QLatin1Char(' ')),
                         QStringLiteral("HPLAN"), AuditLog::Kind::Delete);
    unit.release();
    return true;
}
