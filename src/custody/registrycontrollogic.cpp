/*
 * Loads and edits the data behind the registry control window. load() fills the unit choices and
 * pins the unit for a restricted user. refresh() lists the account codes found on TASHAR lines,
 * filtered by code prefix, name part and unit. readLines() fills the entry, exit and custody lists
 * for one of those codes. correct() rewrites one line's number inside the session transaction,
 * which commit() or rollback() later ends. Both refresh() and readLines() clear their lists before
 * querying.
 */
#include "custody/registrycontrollogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "reference/referencelookup.h"
#include "reports/stockfigures.h"

#include <QLocale>

namespace {

// The columns are read by position in readLines(). The kind filter, the unit condition and the
// ordering are appended to this text.
const char* const kSlipLines = R"(
    SELECT T.TUR, TH.SICIL, B.BIRIM, TH.KAYNO, TH.HARNO, T.FISNO, T.TARIH, TH.HESKOD, TH.OLCU, TH.MIKTAR, TH.BFIYAT
    FROM TASHAR TH
    LEFT JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD)";
// The single ? is bound to the code pattern; a unit condition adds a second one.
const char* const kEntryKinds = " WHERE (T.TUR = 'G' OR T.TUR = 'D') AND TH.HESKOD LIKE ?";
const char* const kExitKinds = " WHERE (T.TUR = 'Ç' OR T.TUR = 'B' OR T.TUR = 'K') AND TH.HESKOD LIKE ?";

// Only custody lines that carry a registry number above zero are read; an optional unit condition
// on Z.BKOD is appended after this WHERE.
const char* const kCustodyLines = R"(
    SELECT Z.TUR, Z.DUR, ZH.SICIL, B.BIRIM, ZH.KAYNO, ZH.HARNO, Z.FISNO, Z.TARIH, ZH.HESKOD, ZH.MIKTAR
    FROM ZIMHAR ZH
    LEFT JOIN ZIMMET Z ON Z.KAYNO = ZH.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    WHERE ZH.SICIL > 0 AND ZH.HESKOD LIKE ?)";

// Each statement addresses exactly one line, by its slip record (KAYNO) and line number (HARNO).
const char* const kCorrectLine = "UPDATE TASHAR SET SICIL = ? WHERE KAYNO = ? AND HARNO = ?";
const char* const kCorrectCustody = "UPDATE ZIMHAR SET SICIL = ? WHERE KAYNO = ? AND HARNO = ?";

QString slipState(const QString& tur)
{
    static const QHash<QString, QString> states{{QStringLiteral("G"), QStringLiteral("Giriş")},
                                                {QStringLiteral("D"), QStringLiteral("Devir")},
                                                {QStringLiteral("Ç"), QStringLiteral("Çıkış")},
                                                {QStringLiteral("B"), QStringLiteral("B.Transfer")},
                                                {QStringLiteral("K"), QStringLiteral("Düşüm")}};
    // A kind letter not in the table is shown as it is.
    return states.value(tur, tur);
}

} // namespace

const QString RegistryControlLogic::caption = QStringLiteral("DAYANIKLI TAŞINIR SİCİL KONTROL");

RegistryControlLogic::RegistryControlLogic(Session& session) : m_session(session) {}

QStringList RegistryControlLogic::orders()
{
    return {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı")};
}

// On a lookup error this returns before the unit choices change.
DbError RegistryControlLogic::load()
{
    DbError error;
    const QList<CodeName> units =
        ReferenceLookup(m_session.dm().mainConnection()).units(ReferenceLookup::Order::Code, &error);
    if (error)
        return error;
    // "TÜMÜ" always comes first, followed by the unit names in code order.
    m_unitChoices = QStringList{allUnits()};
    for (const CodeName& u : units)
        m_unitChoices << u.name;
    // A restricted user's unit is fixed to the restriction. The shown text falls back to the bare
    // code when no unit has that code, and chooseUnit() ignores such users.
    if (m_session.user.restricted()) {
        m_unitCode = m_session.user.unitRestriction;
        m_unitText = m_unitCode;
        for (const CodeName& u : units)
            if (u.code == m_unitCode)
                m_unitText = u.name;
    } else if (!m_unitChoices.contains(m_unitText)) {
        // An earlier choice that is no longer offered falls back to all units.
        chooseUnit(allUnits());
    }
    return {};
}

// The unit is reset to all first, so an empty text, "TÜMÜ", an unknown name or a failed lookup all
// end at all units. The lookup error is not reported.
void RegistryControlLogic::chooseUnit(const QString& text)
{
    if (m_session.user.restricted())
        return;
    m_unitText = allUnits();
    m_unitCode.clear();
    if (text.isEmpty() || text == allUnits())
        return;
    DbError error;
    const QString code = ReferenceLookup(m_session.dm().mainConnection()).unitCode(text, &error);
    if (!code.isEmpty()) {
        m_unitText = text;
        m_unitCode = code;
    }
}

DbError RegistryControlLogic::refresh()
{
    // TISLEM is joined only when filtering by unit, because only T.BKOD needs it.
    QString sql = QStringLiteral("SELECT TH.HESKOD, H.ACIK FROM TASHAR TH");
    QVariantList values;
    if (!m_unitCode.isEmpty())
        sql += QStringLiteral(" LEFT JOIN TISLEM T ON T.KAYNO = TH.KAYNO");
    // Codes starting with 150 are always left out.
    sql += QStringLiteral(" LEFT JOIN HPLAN H ON H.HKOD = TH.HESKOD WHERE TH.HESKOD NOT STARTING WITH '150'");
    if (!codePrefix.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TH.HESKOD STARTING WITH ?");
        values << codePrefix.trimmed();
    }
    if (!namePart.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + StockFigures::nameCondition(QStringLiteral("H.ACIK"));
        values << StockFigures::namePattern(namePart);
    }
    if (!m_unitCode.isEmpty()) {
        sql += QStringLiteral(" AND T.BKOD = ?");
        values << m_unitCode;
    }
    sql += QStringLiteral(" GROUP BY TH.HESKOD, H.ACIK");
    // The outer select sorts the grouped rows. Order 1 sorts by name with Turkish collation and
    // then by code; any other value sorts by code alone.
    sql = QStringLiteral("SELECT HESKOD, ACIK FROM (") + sql + QLatin1Char(')') +
          (order == 1 ? QStringLiteral(" ORDER BY ACIK COLLATE PXW_TURK, HESKOD") : QStringLiteral(" ORDER BY HESKOD"));
    // The lists are cleared before the check below, so a filter that cannot match shows empty
    // lists without running a query.
    m_items.clear();
    m_entries.clear();
    m_exits.clear();
    m_custody.clear();
    if (!StockFigures::typedPartsCanMatch(codePrefix, namePart))
        return {};
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    while (q.next())
        m_items.append(Item{q.text(0), q.text(1)});
    return {};
}

// An index out of range, such as -1 when no item is current, leaves all three lists empty and
// returns no error.
DbError RegistryControlLogic::readLines(int item)
{
    m_entries.clear();
    m_exits.clear();
    m_custody.clear();
    if (item < 0 || item >= m_items.size())
        return {};
    // A full-length code is itself; a shorter one takes the codes under it.
    const QString code = m_items.at(item).code;
    // For example, a code "255.01" becomes the pattern "255.01%" and so also matches "255.01.03".
    const QString pattern = code.size() > 17 ? code : code + QLatin1Char('%');
    QString unitCondition;
    // The values are bound in the order pattern, then unit, matching the ? marks. The same list
    // serves all three queries.
    QVariantList values{pattern};
    if (!m_unitCode.isEmpty()) {
        unitCondition = QStringLiteral(" AND T.BKOD = ?");
        values << m_unitCode;
    }
    const QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    for (List list : {List::Entries, List::Exits}) {
        const QString sql = QString::fromUtf8(kSlipLines) +
                            QString::fromUtf8(list == List::Entries ? kEntryKinds : kExitKinds) + unitCondition +
                            QStringLiteral(" ORDER BY T.TARIH, TH.KAYNO, TH.HARNO");
        if (!q.exec(sql, values))
            return q.error();
        QList<Line>& lines = list == List::Entries ? m_entries : m_exits;
        while (q.next()) {
            Line l;
            l.state = slipState(q.text(0));
            l.sicil = q.value(1).toInt();
            l.unitName = q.text(2);
            l.kayno = q.value(3).toInt();
            l.harno = q.value(4).toInt();
            l.fisno = q.value(5).toInt();
            l.date = q.value(6).toDate();
            l.code = q.text(7);
            l.measure = q.text(8);
            l.quantity = Currency::fromVariant(q.value(9));
            l.price = Currency::fromVariant(q.value(10));
            lines.append(l);
        }
    }
    QString custodySql = QString::fromUtf8(kCustodyLines);
    if (!m_unitCode.isEmpty())
        custodySql += QStringLiteral(" AND Z.BKOD = ?");
    custodySql += QStringLiteral(" ORDER BY Z.TARIH, ZH.KAYNO, ZH.HARNO");
    if (!q.exec(custodySql, values))
        return q.error();
    while (q.next()) {
        Line l;
        // Kind letters D and T get names; any other letter is shown raw, as is the state below.
        l.kind = q.text(0) == QLatin1String("D")   ? QStringLiteral("Demirbaş")
                 : q.text(0) == QLatin1String("T") ? QStringLiteral("Taşıtlar")
                                                   : q.text(0);
        l.state = q.text(1) == QLatin1String("Z")   ? QStringLiteral("Zimmet")
                  : q.text(1) == QLatin1String("A") ? QStringLiteral("İptal")
                                                    : q.text(1);
        l.sicil = q.value(2).toInt();
        l.unitName = q.text(3);
        l.kayno = q.value(4).toInt();
        l.harno = q.value(5).toInt();
        l.fisno = q.value(6).toInt();
        l.date = q.value(7).toDate();
        l.code = q.text(8);
        l.quantity = Currency::fromVariant(q.value(9));
        m_custody.append(l);
    }
    return {};
}

const QList<RegistryControlLogic::Line>& RegistryControlLogic::lines(List list) const
{
    switch (list) {
    case List::Entries:
        return m_entries;
    case List::Exits:
        return m_exits;
    case List::Custody:
        break;
    }
    // Custody is returned after the switch, so every path returns a list.
    return m_custody;
}

// A row out of range is a no-op that returns no error, and the number is written without any
// check.
DbError RegistryControlLogic::correct(List list, int row, int sicil)
{
    QList<Line>& lines = list == List::Entries ? m_entries : list == List::Exits ? m_exits : m_custody;
    if (row < 0 || row >= lines.size())
        return {};
    Line& line = lines[row];
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (DbError e = unit.run(list == List::Custody ? kCorrectCustody : kCorrectLine, {sicil, line.kayno, line.harno}))
        return e;
    unit.release(); // kept in the session transaction until "Kayıt" or "Vazgeç"
    // The in-memory line changes only after the write succeeded, so the grid matches what the open
    // transaction holds.
    line.sicil = sicil;
    return {};
}

// commit() and rollback() end the whole session transaction, not just the corrections made here.
DbError RegistryControlLogic::commit()
{
    return m_session.dm().commit();
}

DbError RegistryControlLogic::rollback()
{
    return m_session.dm().rollback();
}
