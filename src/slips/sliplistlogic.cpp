/*
 * Backs the slip list window. The filters are kept as display texts, and statement() turns each
 * non-"Tümü" filter into an SQL condition with its value. refresh() runs the query and builds
 * Rows, mapping unit, kind and firm codes to names. opening() resets the filters and refreshes.
 * findSlipNumber() may switch the month and refresh; deleteCurrent() refreshes after a deletion.
 * Every refresh replaces the row list and puts current on the last row.
 */
#include "slips/sliplistlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/messages.h"
#include "reference/referencelookup.h"
#include "slips/sliplistprintout.h"
#include "slips/slipstore.h"

#include <QHash>

namespace {

// The list reads codes only; the names of units, kinds and firms come from small lookup tables
// read once per query, which on a big year is several times faster than joining them per slip.
const char* const kSelect = R"(SELECT T.KAYNO,T.FISNO,T.TARIH,T.TUR,T.CESKOD,T.KURKOD,T.BKOD,T.TUTAR,T.ILGNO,
T.BELTAR,T.BELSAY,T.GBKOD FROM TISLEM T
WHERE T.TUR<>'D' AND EXTRACT(YEAR FROM TARIH)=?)";
const char* const kKindNames = R"(SELECT CESKOD,CESIT FROM CESIT)";
const char* const kKinds = R"(SELECT CESIT FROM CESIT ORDER BY CESKOD)";
const char* const kKindCode = R"(SELECT CESKOD FROM CESIT WHERE CESIT=?)";
// ROWS 1 keeps only the first matching slip; if none matches, the scalar reads as 0.
const char* const kMonthOfSlip = R"(SELECT EXTRACT(MONTH FROM TARIH) AY FROM TISLEM WHERE TUR<>'D' AND FISNO=? ROWS 1)";

// Maps the first column to the second. A failed query yields an empty map, so names read as empty
// texts; a repeated code keeps its last name.
QHash<QString, QString> names(Session& s, const char* sql)
{
    QHash<QString, QString> map;
    Query q(s.dm().mainConnection());
    if (q.exec(QString::fromUtf8(sql)))
        while (q.next())
            map.insert(q.text(0), q.text(1));
    return map;
}

// The list always starts with all(), then holds the chosen column of each row in query order.
QStringList firstColumn(Session& s, const char* sql, int column = 0)
{
    QStringList list{SlipListLogic::all()};
    Query q(s.dm().mainConnection());
    if (q.exec(QString::fromUtf8(sql)))
        while (q.next())
            list << q.text(column);
    return list;
}

} // namespace

QString SlipListLogic::Row::counterpart() const
{
    // For an entry slip ("G"), CESKOD 8 shows the other unit (GBKOD); any other kind shows the
    // firm. Exit ("Ç") shows the slip's unit, and "B" shows the other unit; all other kinds give
    // an empty text.
    if (tur == QLatin1String("G"))
        return ceskod == 8 ? otherUnit : firma;
    if (tur == QStringLiteral("Ç"))
        return birim;
    if (tur == QLatin1String("B"))
        return otherUnit;
    return {};
}

QString SlipListLogic::Row::documentText() const
{
    const QString date = beltar.isValid() ? beltar.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    // An invalid BELTAR with BELSAY "12" gives " - 12"; an empty BELSAY gives the date alone.
    return belsay.isEmpty() ? date : date + QStringLiteral(" - ") + belsay;
}

QString SlipListLogic::Row::kindText() const
{
    if (tur == QLatin1String("G"))
        return QStringLiteral("Giriş Fişi");
    if (tur == QStringLiteral("Ç"))
        return QStringLiteral("Çıkış Fişi");
    if (tur == QLatin1String("B"))
        return QStringLiteral("Birime Devir");
    if (tur == QLatin1String("K"))
        return QStringLiteral("Kayıttan Düşüm");
    // An unknown kind code is shown as stored.
    return tur;
}

// statement() filters on the choice's first letter: "Giriş Fişi" becomes "G", "Kayıttan Düşüm"
// "K", "Birimler Arası" "B".
QStringList SlipListLogic::kindChoices()
{
    return {all(), QStringLiteral("Giriş Fişi"), QStringLiteral("Çıkış Fişi"), QStringLiteral("Kayıttan Düşüm"),
            QStringLiteral("Birimler Arası")};
}

QStringList SlipListLogic::monthChoices()
{
    // all() comes first, matching month 0.
    return QStringList{all()} + TurkishFormat::monthNames();
}

QStringList SlipListLogic::ceskodChoices() const
{
    return firstColumn(m_session, kKinds);
}

QStringList SlipListLogic::unitChoices() const
{
    QStringList list{all()};
    for (const CodeName& u : ReferenceLookup(m_session.dm().mainConnection()).units(ReferenceLookup::Order::Code))
        list << u.name;
    return list;
}

QStringList SlipListLogic::firmChoices() const
{
    QStringList list{all()};
    for (const CodeName& f : ReferenceLookup(m_session.dm().mainConnection()).firms(ReferenceLookup::Order::Name))
        list << f.name;
    return list;
}

QString SlipListLogic::codeFor(const char* sql, const QString& name) const
{
    // Returns the first column of the first row, read as text; empty when no row matches.
    return Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(sql), {name}).toString();
}

DbError SlipListLogic::opening(Mode m)
{
    mode = m;
    // A pending transaction is committed first. If the commit fails, the error returns before any
    // filter is reset.
    if (m_session.dm().inTransaction())
        if (DbError e = m_session.dm().commit())
            return e;
    kind = ceskod = firm = all();
    // A restricted user's unit is fixed to their own unit's name.
    unitLocked = m_session.user.restricted();
    unit =
        unitLocked ? ReferenceLookup(m_session.dm().mainConnection()).unitName(m_session.user.unitRestriction) : all();
    // Editing mode sets today's month only the first time it opens; later openings keep the last
    // month chosen.
    if (mode == Listing)
        month = 0;
    else if (!m_openedBefore)
        month = m_session.clock().today().month();
    m_openedBefore = true;
    return refresh();
}

// Fills *values in the order of the placeholders, starting with the working year. Each filter that
// is not all() appends its condition and value.
QString SlipListLogic::statement(QVariantList* values) const
{
    QString sql = QString::fromUtf8(kSelect);
    *values = {m_session.workingYear.toInt()};
    if (kind != all()) {
        sql += QStringLiteral(" AND T.TUR=?");
        *values << kind.left(1);
    }
    if (ceskod != all()) {
        // The kind's name is turned back into its code; a name with no code reads as 0.
        sql += QStringLiteral(" AND CESKOD=?");
        *values << codeFor(kKindCode, ceskod).toInt();
    }
    if (month > 0) {
        sql += QStringLiteral(" AND EXTRACT(MONTH FROM TARIH)=?");
        *values << month;
    }
    if (unit != all()) {
        sql += QStringLiteral(" AND T.BKOD=?");
        *values << (unitLocked ? m_session.user.unitRestriction
                               : ReferenceLookup(m_session.dm().mainConnection()).unitCode(unit));
    }
    if (firm != all()) {
        sql += QStringLiteral(" AND KURKOD=?");
        *values << ReferenceLookup(m_session.dm().mainConnection()).firmCode(firm);
    }
    return sql + QStringLiteral(" ORDER BY FISNO");
}

DbError SlipListLogic::refresh()
{
    // Cleared before the query, so a failed query leaves an empty list with no current row.
    m_rows.clear();
    current = -1;
    QVariantList values;
    const QString sql = statement(&values);
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    // The three lookup tables are read once per refresh, not per slip.
    const ReferenceLookup lookup(m_session.dm().mainConnection());
    const QHash<QString, QString> units = lookup.unitNames();
    const QHash<QString, QString> kinds = names(m_session, kKindNames);
    const QHash<QString, QString> firms = lookup.firmNames();
    while (q.next()) {
        Row r;
        r.kayno = q.value(0).toInt();
        r.fisno = q.value(1).toInt();
        r.tarih = q.value(2).toDate();
        r.tur = q.text(3);
        r.ceskod = q.value(4).toInt();
        r.cesit = kinds.value(q.text(4));
        r.firma = firms.value(q.text(5));
        r.birim = units.value(q.text(6));
        r.tutar = Currency::fromVariant(q.value(7));
        r.ilgno = q.value(8).toInt();
        r.beltar = q.value(9).toDate();
        r.belsay = q.text(10);
        r.gbkod = q.text(11);
        r.otherUnit = units.value(r.gbkod);
        m_rows << r;
    }
    // An empty result gives -1.
    current = int(m_rows.size()) - 1; // the cursor stands on the last row
    return {};
}

bool SlipListLogic::moveTo(int kayno)
{
    // Moves to the first row with that KAYNO. When none matches, current is left unchanged.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).kayno == kayno) {
            current = i;
            return true;
        }
    return false;
}

bool SlipListLogic::findSlipNumber(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are allowed; anything else that is not a whole number is refused.
    const int fisno = text.trimmed().toInt(&ok);
    if (!ok) {
        m_session.messages().show(QStringLiteral("HATALI GİRİŞ"));
        return false;
    }
    auto moveToNumber = [this, fisno] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).fisno == fisno) {
                current = i;
                return true;
            }
        return false;
    };
    if (moveToNumber())
        return true;
    // With every month shown, a number that is not listed is not in the list at all.
    if (month == 0)
        return false;
    // Not in the chosen month: switch to the slip's month (0 when there is no such slip).
    const int found = Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kMonthOfSlip), {fisno}).toInt();
    // The same month means the slip exists but other filters hide it. A found value of 0 switches
    // the month filter to "Tümü".
    if (found == month)
        return false;
    month = found;
    refresh();
    return moveToNumber();
}

bool SlipListLogic::deleteCurrent()
{
    const Row* row = currentRow();
    if (!row)
        return false;
    Messages& messages = m_session.messages();
    if (messages.ask(SlipStore::deleteQuestion) != Messages::Answer::Yes)
        return false;
    // The store gets the slip's counterpart name along with its KAYNO.
    const SlipStore::DeleteOutcome outcome = SlipStore::deleteSlip(m_session, row->kayno, row->counterpart());
    // The outcome's message and its error text are shown independently, so both can appear.
    if (!outcome.message.isEmpty())
        messages.show(outcome.message);
    if (outcome.error)
        messages.show(SlipStore::messageOf(outcome.error));
    if (!outcome.deleted)
        return false;
    // refresh() clears m_rows, so row is not used after this point.
    refresh();
    return true;
}

DbError SlipListLogic::leave()
{
    return m_session.dm().commit();
}

QString SlipListLogic::exportTitle()
{
    // Padded with 27 leading spaces.
    return QString(27, QLatin1Char(' ')) + QStringLiteral("TAŞINIR MAL HAREKETLERİ ");
}

ExportDescription& SlipListLogic::exportDescription()
{
    // Only these fields are set on each call; anything else stored in m_export stays between
    // exports.
    m_export.title1 = exportTitle();
    m_export.borders = true;
    m_export.columnKinds = QStringLiteral("HHHHHHE");
    m_export.fileName = QStringLiteral("ZemuExcel.xls");
    return m_export;
}

PageModel SlipListLogic::printout() const
{
    return SlipListPrintout::render(m_rows);
}

QString SlipListLogic::notOpenableMessage(QChar kind)
{
    // "K" and "B" have their own messages; any other kind gets the general one.
    if (kind == u'K')
        return QStringLiteral("DİKKAT! Kayıttan düşüm fişleri bu sürümde açılamaz.");
    if (kind == u'B')
        return QStringLiteral("DİKKAT! Birimler arası devir fişleri bu sürümde açılamaz.");
    return QStringLiteral("DİKKAT! Bu fiş bu sürümde açılamaz.");
}
