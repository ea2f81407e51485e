/*
 * Drives the custody list. load() fills the unit and year choices, applies the user's unit
 * restriction and preselects the working year. chooseUnit() keeps the sub-unit choices in step
 * with the unit. whereClause() and orderClause() turn m_filter into SQL plus bound values, shared
 * by refresh(), rowsPerRow() and printRows(). refresh() replaces m_rows, which rowOfNumber(),
 * rowOfKayno() and remove() index into, and remove() refreshes again after deleting so those
 * indexes follow the database.
 */
#include "custody/custodylistlogic.h"

#include "custody/custodystore.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"
#include "platform/report/turkishformat.h"

namespace {

// These lengths go with the search text to SearchText::canMatch and SearchText::pattern in
// whereClause().
const int kReceiverLength = 25; // ZIMMET.VADSOY
const int kPlateLength = 10;    // ZIMHAR.PLAKA

// The documents with their calculated columns: the lines counted per document in one pass, and
// the first vehicle line ("253", "254") of each document joined by its key.
const char* const kDocuments = R"(
    SELECT Z.KAYNO, Z.FISNO, Z.TARIH, Z.ZDTAR, Z.ACIK, Z.TUR, Z.DUR, Z.BKOD, Z.VADSOY, B.BIRIM, D.BIRDET,
           COALESCE(L.SAY, 0), V.MARKA, V.MODEL, V.PLAKA
    FROM ZIMMET Z
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = Z.BDKOD
    LEFT JOIN (SELECT KAYNO, COUNT(*) AS SAY,
                      MIN(IIF(HESKOD LIKE '253%' OR HESKOD LIKE '254%', HARNO, NULL)) AS VHARNO
               FROM ZIMHAR GROUP BY KAYNO) L ON L.KAYNO = Z.KAYNO
    LEFT JOIN ZIMHAR V ON V.KAYNO = Z.KAYNO AND V.HARNO = L.VHARNO)";

// These are the same first eleven columns as kDocuments without the calculated ones; rowsPerRow()
// fills those with kLineCount and kFirstVehicle for each document.
const char* const kDocumentsPlain = R"(
    SELECT Z.KAYNO, Z.FISNO, Z.TARIH, Z.ZDTAR, Z.ACIK, Z.TUR, Z.DUR, Z.BKOD, Z.VADSOY, B.BIRIM, D.BIRDET
    FROM ZIMMET Z
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = Z.BDKOD)";

const char* const kLineCount = R"(
    SELECT COUNT(*) FROM ZIMHAR WHERE KAYNO = ?)";

// Ordering by HARNO and taking the first row picks the same line as MIN(HARNO) in kDocuments, so
// both paths show the same vehicle.
const char* const kFirstVehicle = R"(
    SELECT FIRST 1 MARKA, MODEL, PLAKA FROM ZIMHAR
    WHERE (HESKOD LIKE '253%' OR HESKOD LIKE '254%') AND KAYNO = ? ORDER BY HARNO)";

// This yields one row per line. The LEFT JOIN still gives a document without lines one row, with
// nulls in the line columns. A released document (DUR 'A') prints ESICIL in the SICIL column.
const char* const kPrintRows = R"(
    SELECT B.BIRIM, H.HESKOD, Z.KAYNO, Z.FISNO, Z.TARIH, Z.TUR, Z.DUR, Z.VADSOY, H.MIKTAR, HP.ACIK AS HESADI,
           IIF(Z.DUR = 'A', H.ESICIL, H.SICIL) AS SICIL, H.PLAKA
    FROM ZIMMET Z
    LEFT JOIN ZIMHAR H ON H.KAYNO = Z.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    LEFT JOIN HPLAN HP ON HP.HKOD = H.HESKOD
    LEFT JOIN BIRDET D ON D.BDKOD = Z.BDKOD)";

const char* const kUnits = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BKOD)";

// Only years that occur in the documents are listed; load() adds the working year when it is
// missing.
const char* const kYears = R"(
    SELECT DISTINCT EXTRACT(YEAR FROM TARIH) FROM ZIMMET WHERE TARIH IS NOT NULL ORDER BY 1)";

QString joinedVehicle(const QString& make, const QString& model, const QString& plate)
{
    // Each part is trimmed and then the whole, so empty outer parts leave no edge spaces: "", "X",
    // "P" gives "X P" and all empty gives "". An empty middle part still leaves two spaces inside.
    return (make.trimmed() + QLatin1Char(' ') + model.trimmed() + QLatin1Char(' ') + plate.trimmed()).trimmed();
}

// The document's own columns, the first eleven of both list statements.
CustodyListRow documentOf(const Query& q)
{
    // Indexes 0 to 10 follow the column order both list statements share; refresh() reads 11 to 14
    // itself.
    CustodyListRow r;
    r.kayno = q.value(0).toInt();
    r.fisno = q.value(1).toInt();
    r.tarih = q.value(2).toDate();
    r.zdtar = q.value(3).toDate();
    r.acik = q.text(4);
    // tur and dur are trimmed because they are compared with the single letters "T", "A" and "Z".
    r.tur = q.text(5).trimmed();
    r.dur = q.text(6).trimmed();
    r.bkod = q.text(7).trimmed();
    r.vadsoy = q.text(8);
    r.birim = q.text(9);
    r.birdet = q.text(10);
    return r;
}

} // namespace

const QString CustodyListLogic::deleteQuestion =
    QStringLiteral("DİKKAT! Bu Zimmet işlemleri Silinecektir.Onaylıyormusunuz");

QString CustodyListRow::kindText() const
{
    // Only "T" counts as a vehicle; any other value, including empty, shows as durables.
    return tur == QLatin1String("T") ? QStringLiteral("Taşıt, İş Makşnası") : QStringLiteral("Demirbaş,Makine");
}

QString CustodyListRow::description() const
{
    if (tur == QLatin1String("T"))
        return vehicleText;
    // A document that is not "T" shows its explanation followed by the sub-unit name.
    return acik + QLatin1Char(' ') + birdet;
}

QString CustodyListRow::detailText() const
{
    return lineCount == 0 ? QStringLiteral("Detayı Yok") : QString();
}

CustodyListLogic::CustodyListLogic(Session& session) : m_session(session) {}

QStringList CustodyListLogic::processes()
{
    return {QStringLiteral("Zimmet"), QStringLiteral("Düşüm")};
}

QStringList CustodyListLogic::kinds()
{
    return {all(), QStringLiteral("Demirbaş, Makine"), QStringLiteral("Taşıt, İş Makinesi")};
}

QStringList CustodyListLogic::orders()
{
    return {QStringLiteral("Fiş No"), QStringLiteral("Tarih"), QStringLiteral("Kime Verildiği"),
            QStringLiteral("Birimi")};
}

QString CustodyListLogic::title() const
{
    return m_filter.process == CustodyListFilter::Process::Release ? QStringLiteral("TAŞINIR MAL ZİMMET DÜŞÜM LİSTESİ")
                                                                   : QStringLiteral("TAŞINIR MAL ZİMMET LİSTESİ");
}

bool CustodyListLogic::unitLocked() const
{
    return m_session.user.restricted();
}

DbError CustodyListLogic::load()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kUnits)))
        return q.error();
    m_units.clear();
    while (q.next())
        m_units << CodeName{q.text(0).trimmed(), q.text(1)};
    if (!q.exec(QString::fromUtf8(kYears)))
        return q.error();
    m_years.clear();
    while (q.next())
        m_years << q.value(0).toInt();
    // A working year that is not numeric converts to 0 and is not added.
    const int working = m_session.workingYear.toInt();
    // For example, years 2021 and 2023 with working year 2024 become 2021, 2023, 2024, kept
    // sorted.
    if (working > 0 && !m_years.contains(working)) {
        m_years << working;
        std::sort(m_years.begin(), m_years.end());
    }
    // Year 0 is "Tümü", so load() turns that choice into the working year when there is one.
    if (m_filter.year == 0)
        m_filter.year = working;
    // A restricted user's unit always comes from the restriction, whatever the filter held.
    if (unitLocked())
        return chooseUnit(m_session.user.unitRestriction);
    return chooseUnit(m_filter.unitCode);
}

DbError CustodyListLogic::chooseUnit(const QString& bkod)
{
    // While the unit is locked, the bkod argument is ignored.
    m_filter.unitCode = unitLocked() ? m_session.user.unitRestriction : bkod;
    // The old sub-unit belongs to the previous unit, so it is cleared before the new list is read.
    m_filter.subUnit = 0;
    m_subUnits.clear();
    // An empty unit means all units, which have no sub-unit choices.
    if (m_filter.unitCode.isEmpty())
        return {};
    DbError e;
    m_subUnits = ReferenceLookup(m_session.dm().mainConnection()).subUnits(m_filter.unitCode, &e);
    return e;
}

QString CustodyListLogic::whereClause(QVariantList* values) const
{
    QStringList parts;
    // The process always adds a DUR condition, so the WHERE clause is never empty.
    parts << (m_filter.process == CustodyListFilter::Process::Release ? QStringLiteral("Z.DUR = 'A'")
                                                                      : QStringLiteral("Z.DUR = 'Z'"));
    // Kind 1 filters on "D" and kind 2 on "T"; 0 or any other value adds no condition.
    if (m_filter.kind == 1 || m_filter.kind == 2) {
        parts << QStringLiteral("Z.TUR = ?");
        *values << (m_filter.kind == 1 ? QStringLiteral("D") : QStringLiteral("T"));
    }
    if (!m_filter.unitCode.isEmpty()) {
        parts << QStringLiteral("Z.BKOD = ?");
        *values << m_filter.unitCode;
    }
    if (m_filter.month >= 1 && m_filter.month <= 12) {
        parts << QStringLiteral("EXTRACT(MONTH FROM Z.TARIH) = ?");
        *values << m_filter.month;
    }
    if (m_filter.year > 0) {
        parts << QStringLiteral("EXTRACT(YEAR FROM Z.TARIH) = ?");
        *values << m_filter.year;
    }
    // A receiver or plate no document can hold selects none, without the text (see SearchText).
    if (!SearchText::canMatch(m_filter.receiver, kReceiverLength) ||
        !SearchText::canMatch(m_filter.plate, kPlateLength))
        parts << QStringLiteral("1 = 0");
    else {
        if (!m_filter.receiver.isEmpty()) {
            // The value is wrapped in %, so "ali" matches any receiver containing it.
            parts << QStringLiteral("Z.VADSOY LIKE ") + SearchText::pattern(kReceiverLength);
            *values << QLatin1Char('%') + m_filter.receiver + QLatin1Char('%');
        }
        if (!m_filter.plate.isEmpty()) {
            // EXISTS keeps one row per document however many of its lines match the plate.
            parts << QStringLiteral("EXISTS (SELECT 1 FROM ZIMHAR P WHERE P.KAYNO = Z.KAYNO AND P.PLAKA LIKE %1)")
                         .arg(SearchText::pattern(kPlateLength));
            *values << QLatin1Char('%') + m_filter.plate + QLatin1Char('%');
        }
    }
    // The sub-unit is applied only together with a unit, matching chooseUnit() clearing it.
    if (!m_filter.unitCode.isEmpty() && m_filter.subUnit > 0) {
        parts << QStringLiteral("Z.BDKOD = ?");
        *values << m_filter.subUnit;
    }
    // Each condition and its value are appended together, so the values follow the order of the ?
    // marks.
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString CustodyListLogic::orderClause() const
{
    // Every order ends with Z.KAYNO, so equal keys come in a fixed order and each document stays
    // one block. Date uses ZDTAR for releases, matching shownDate().
    switch (m_filter.order) {
    case CustodyListFilter::Order::Number:
        return QStringLiteral(" ORDER BY Z.FISNO, Z.KAYNO");
    case CustodyListFilter::Order::Date:
        return m_filter.process == CustodyListFilter::Process::Release ? QStringLiteral(" ORDER BY Z.ZDTAR, Z.KAYNO")
                                                                       : QStringLiteral(" ORDER BY Z.TARIH, Z.KAYNO");
    case CustodyListFilter::Order::Receiver:
        return QStringLiteral(" ORDER BY Z.VADSOY, Z.KAYNO");
    case CustodyListFilter::Order::Unit:
        return QStringLiteral(" ORDER BY B.BIRIM, Z.KAYNO");
    }
    // This is reached only for an Order value outside the enum, which gives no ORDER BY.
    return {};
}

DbError CustodyListLogic::refresh()
{
    QVariantList values;
    const QString sql = QString::fromUtf8(kDocuments) + whereClause(&values) + orderClause();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    QList<CustodyListRow> rows;
    while (q.next()) {
        CustodyListRow r = documentOf(q);
        // Columns 11 to 14 exist only in kDocuments, not in kDocumentsPlain.
        r.lineCount = q.value(11).toInt();
        if (r.tur == QLatin1String("T"))
            r.vehicleText = joinedVehicle(q.text(12), q.text(13), q.text(14));
        rows << r;
    }
    // m_rows is replaced only after the whole read succeeds, so a failed query leaves the previous
    // rows.
    m_rows = rows;
    return {};
}

DbError CustodyListLogic::rowsPerRow(QList<CustodyListRow>* result) const
{
    QVariantList values;
    const QString sql = QString::fromUtf8(kDocumentsPlain) + whereClause(&values) + orderClause();
    QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    if (!q.exec(sql, values))
        return q.error();
    QList<CustodyListRow> rows;
    while (q.next()) {
        CustodyListRow r = documentOf(q);
        rows << r;
    }
    // Each document costs one count query and, for "T", one vehicle query. The first error returns
    // without touching *result.
    for (CustodyListRow& r : rows) {
        DbError e;
        r.lineCount = Query::scalar(db, QString::fromUtf8(kLineCount), {r.kayno}, &e).toInt();
        if (e)
            return e;
        if (r.tur != QLatin1String("T"))
            continue;
        Query v(db);
        if (!v.exec(QString::fromUtf8(kFirstVehicle), {r.kayno}))
            return v.error();
        if (v.next())
            r.vehicleText = joinedVehicle(v.text(0), v.text(1), v.text(2));
    }
    *result = rows;
    return {};
}

// The first row with that number wins; -1 means none.
int CustodyListLogic::rowOfNumber(int fisno) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).fisno == fisno)
            return i;
    return -1;
}

int CustodyListLogic::rowOfKayno(int kayno) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).kayno == kayno)
            return i;
    return -1;
}

QString CustodyListLogic::deleteAuditText(const CustodyListRow& row) const
{
    // The receiver, plate, process and kind come from the current filter, not from the row.
    return QStringLiteral("Fiş No:") + QString::number(row.fisno) + QStringLiteral(" Tar:") +
           TurkishFormat::date(row.tarih) + QStringLiteral(" Kime Ver.:") + m_filter.receiver +
           QStringLiteral(" İslem:") + processes().value(int(m_filter.process)) + QStringLiteral("Zim.Türü:") +
           kinds().value(m_filter.kind) + QStringLiteral(" Plaka:") + m_filter.plate;
}

DbError CustodyListLogic::remove(int row)
{
    // An index outside m_rows is ignored without error.
    if (row < 0 || row >= m_rows.size())
        return {};
    // The row is copied because refresh() replaces m_rows.
    const CustodyListRow r = m_rows.at(row);
    const CustodyStore::Outcome o = CustodyStore(m_session).remove(r.kayno, deleteAuditText(r));
    if (o.error)
        return o.error;
    // Refreshing keeps m_rows matching the database after the delete.
    return refresh();
}

DbError CustodyListLogic::printRows(bool byReceiver, MemoryRowSource* rows) const
{
    QVariantList values;
    // Receiver order ignores the chosen order. Otherwise H.HARNO follows the list order so each
    // document's lines print in line order.
    const QString sql = QString::fromUtf8(kPrintRows) + whereClause(&values) +
                        (byReceiver ? QStringLiteral(" ORDER BY Z.VADSOY, Z.KAYNO, H.HARNO")
                                    : orderClause() + QStringLiteral(", H.HARNO"));
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    MemoryRowSource result({QStringLiteral("BIRIM"), QStringLiteral("HESKOD"), QStringLiteral("KAYNO"),
                            QStringLiteral("FISNO"), QStringLiteral("TARIH"), QStringLiteral("TUR"),
                            QStringLiteral("DUR"), QStringLiteral("VADSOY"), QStringLiteral("MIKTAR"),
                            QStringLiteral("HESADI"), QStringLiteral("SICIL"), QStringLiteral("PLAKA")});
    while (q.next()) {
        QVariantList row;
        // HESKOD, TUR and DUR (columns 1, 5, 6) are trimmed; the other columns are passed as read.
        for (int i = 0; i < 12; ++i)
            row << (i == 1 || i == 5 || i == 6 ? QVariant(q.text(i).trimmed()) : q.value(i));
        result.addRow(row);
    }
    *rows = result;
    return {};
}
