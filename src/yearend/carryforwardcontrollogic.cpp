/*
 * Checks next year's opening figures against what this year's books carry forward. A separate
 * connection, named afresh on each reconnect, reaches the next year's file. query() computes this
 * year's rows from the main connection through CarriedStock, filtered by kind, unit, code prefix
 * and name part, and attaches next year's quantity, price and rate by a shared key.
 * checkQuantities() then walks the rows from m_current and reports each one whose carried quantity
 * differs from next year's. activate() runs reconnect, unitChoices and query in that order, and
 * setUnit relies on the unit list unitChoices fills.
 */
#include "yearend/carryforwardcontrollogic.h"

#include "data/databasecreator.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/messages.h"
#include "yearend/carriedstock.h"

#include <QFile>
#include <QLocale>
#include <QUuid>
#include <algorithm>

namespace {

// Widths passed to SearchText::canMatch, which lets query() return no rows when a prefix or name
// part could never fit the column.
const int kCodeLength = 25; // TASHAR.HESKOD
const int kNameLength = 75; // HPLAN.ACIK

// The consumables groups of the working year (their figures come from the year-end's rule).
const char* const kGroups = R"(
    SELECT T.BKOD, H.HESKOD, P.ACIK, 0 SICIL, H.OLCU, H.BFIYAT, H.KDVOR
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE %1
    GROUP BY T.BKOD, H.HESKOD, P.ACIK, H.OLCU, H.BFIYAT, H.KDVOR)";

// Uses the same entry filter as the year-end's consumables count (positive 'G' lines of '150'
// codes), so each group listed here has a row in CarriedStock::consumables.
const char* const kConsumables = "T.TUR = 'G' AND H.MIKTAR > 0 AND H.HESKOD STARTING WITH '150'";
// The durable kinds narrow the year-end's durable lines (numbered lines of entry and carried-over
// slips) by code.
const char* const kDurables = "(H.HESKOD STARTING WITH '255' OR H.HESKOD STARTING WITH '253') AND H.HESKOD NOT "
                              "STARTING WITH '253.02.04'";
// Contains an OR, so query() puts it in parentheses before joining the conditions with AND.
const char* const kVehicles = "H.HESKOD STARTING WITH '254' OR H.HESKOD STARTING WITH '253.02.04'";

// The next year's consumables opening slips and carried-over durable slips.
const char* const kNextConsumables = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4))),
           SUM(CAST(H.BFIYAT AS NUMERIC(18,4))), SUM(CAST(H.KDVOR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND T.FISNO = 1
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";
// Next year's opening consumables are 'G' slips numbered 1, and its carried durables are 'D'
// slips, grouped by registry number as well. Price and rate are summed over a group's lines, so a
// one-line group shows its own price and rate.
const char* const kNextDurables = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4))),
           SUM(CAST(H.BFIYAT AS NUMERIC(18,4))), SUM(CAST(H.KDVOR AS NUMERIC(18,4))), H.SICIL
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'D'
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, H.SICIL)";

const char* const kUnits = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BKOD)";
const char* const kPlanCodes = R"(SELECT HKOD FROM HPLAN)";

} // namespace

CarryForwardControlLogic::CarryForwardControlLogic(Session& session) : m_session(session) {}

CarryForwardControlLogic::~CarryForwardControlLogic()
{
    close();
}

QStringList CarryForwardControlLogic::kindNames()
{
    return {QStringLiteral("Tüketim Malzemesi"), QStringLiteral("Demirbaşlar"),
            QStringLiteral("Taşıt ve İş Makinaları"), QStringLiteral("Demirbaş, Taşıt ve İş Makinaları")};
}

QStringList CarryForwardControlLogic::orderNames()
{
    return {QStringLiteral("Sicil No"), QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),
            QStringLiteral("Birim Kodu")};
}

// Working year plus one. A working year that is not a number gives "1", since toInt returns 0.
QString CarryForwardControlLogic::nextYear() const
{
    return QString::number(m_session.workingYear.toInt() + 1);
}

QStringList CarryForwardControlLogic::nextYearCaptions() const
{
    return {nextYear() + QStringLiteral(" Mikt."), nextYear() + QStringLiteral(" Fiyatı"),
            nextYear() + QStringLiteral(" K.Or.")};
}

// Unless a location was set, the next year's file sits in the current file's folder under
// DatabaseCreator's name for next year. The last '/' or '\' keeps the folder along with its
// separator. A path with neither gives -1, so left(0) is empty and only the file name remains.
DbLocation CarryForwardControlLogic::nextLocation() const
{
    if (m_nextSet)
        return m_next;
    DbLocation next = m_session.dm().location();
    const qsizetype slash = std::max(next.path.lastIndexOf(QLatin1Char('/')), next.path.lastIndexOf(QLatin1Char('\\')));
    next.path = next.path.left(slash + 1) + DatabaseCreator::fileName(nextYear());
    return next;
}

// Once set, this location replaces the derived one for every later reconnect.
void CarryForwardControlLogic::setNextLocation(const DbLocation& location)
{
    m_next = location;
    m_nextSet = true;
}

// Resets the kind to consumables and reloads the units before querying. The query runs even if the
// next-year file did not open, in which case next year's figures are empty. Returns whether that
// file is open.
bool CarryForwardControlLogic::activate()
{
    reconnect();
    kind = Kind::Consumables;
    unitChoices();
    if (DbError e = query())
        m_session.messages().show(QStringLiteral("BİR HATA OLUŞTU: ") + e.text());
    return m_open;
}

// A new UUID-based name each time means no name still registered from an earlier connection is
// reused, and close() releases the old one first. A failed open shows a message and leaves m_open
// false.
bool CarryForwardControlLogic::reconnect()
{
    close();
    m_connection = QStringLiteral("zentaro-nextcontrol-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    // The embedded engine is not asked for a file that is not there.
    const DbLocation next = nextLocation();
    if (next.embedded() && !QFile::exists(next.path))
        error = DbError::plain(QStringLiteral("no file"));
    else
        openConnection(next, m_connection, &error);
    m_open = !error;
    if (!m_open)
        m_session.messages().show(QStringLiteral("Veritabanı açılamadı"));
    return m_open;
}

// m_open is cleared before the name check, so readNext reads nothing after a close. Only a name
// that is still registered gets closed.
void CarryForwardControlLogic::close()
{
    m_open = false;
    if (!m_connection.isEmpty() && QSqlDatabase::contains(m_connection))
        closeConnection(m_connection);
}

// Rebuilds the unit list on each call, with allUnits() as the first name. If the units cannot be
// read, only that first entry is returned and no error is shown.
QStringList CarryForwardControlLogic::unitChoices()
{
    m_units.clear();
    QStringList names{allUnits()};
    Query q(m_session.dm().mainConnection());
    if (q.exec(QString::fromUtf8(kUnits)))
        while (q.next()) {
            m_units.append({q.text(0), q.text(1)});
            names << q.text(1);
        }
    return names;
}

// Maps a shown name back to its code. The first unit with that name wins, and a name matching no
// unit leaves the code empty, which drops the unit filter from query().
void CarryForwardControlLogic::setUnit(const QString& choice)
{
    m_unitCode.clear();
    for (const auto& [code, name] : std::as_const(m_units))
        if (name == choice) {
            m_unitCode = code;
            break;
        }
}

// Keys must match those query() builds: consumablesKey's order (unit, code, measure, price, rate),
// and for durables the same with registry number last. Columns 5 to 7 fill the three figures as
// quantity, price and rate. When the file is not open, the figures are empty and no error is
// returned.
DbError CarryForwardControlLogic::readNext(QHash<QString, std::array<Currency, 3>>* figures)
{
    figures->clear();
    if (!m_open)
        return {};
    const bool consumables = kind == Kind::Consumables;
    Query q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QString::fromUtf8(consumables ? kNextConsumables : kNextDurables)))
        return q.error();
    while (q.next()) {
        const QString k =
            consumables
                ? CarriedStock::matchKey({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)})
                : CarriedStock::matchKey({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(8)});
        figures->insert(k, {Currency::fromVariant(q.value(5)), Currency::fromVariant(q.value(6)),
                            Currency::fromVariant(q.value(7))});
    }
    return {};
}

// Clears the rows and restarts checkQuantities at the first row. Conditions and values are
// appended in the same order (unit, then code, then name), so each value binds to its own ?.
DbError CarryForwardControlLogic::query()
{
    m_rows.clear();
    m_current = 0;
    const QSqlDatabase db = m_session.dm().mainConnection();
    const bool consumables = kind == Kind::Consumables;
    QStringList conditions;
    QVariantList values;
    if (consumables)
        conditions << QString::fromLatin1(kConsumables);
    else if (kind == Kind::Durables)
        conditions << QString::fromLatin1(kDurables);
    else if (kind == Kind::Vehicles)
        conditions << QStringLiteral("(%1)").arg(QString::fromLatin1(kVehicles));
    if (!m_unitCode.isEmpty()) {
        conditions << QStringLiteral("T.BKOD = ?");
        values << m_unitCode;
    }
    // A code prefix or name part no code or name can hold lists nothing (see SearchText).
    const QString upperName = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(namePart.trimmed());
    if (!SearchText::canMatch(codePrefix.trimmed(), kCodeLength) || !SearchText::canMatch(upperName, kNameLength))
        return {};
    if (!codePrefix.trimmed().isEmpty()) {
        conditions << QStringLiteral("H.HESKOD STARTING WITH ?");
        values << codePrefix.trimmed();
    }
    if (!namePart.trimmed().isEmpty()) {
        conditions << QStringLiteral("UPPER(P.ACIK COLLATE PXW_TURK) LIKE ") + SearchText::pattern(kNameLength);
        values << QLatin1Char('%') + upperName + QLatin1Char('%');
    }
    // Column names of the consumables groups; the durable lines are ordered by their own columns,
    // and a group's lines come one after the other.
    const QString sicil = consumables ? QStringLiteral("SICIL") : QStringLiteral("H.SICIL");
    const QString heskod = consumables ? QStringLiteral("HESKOD") : QStringLiteral("H.HESKOD");
    const QString bkod = consumables ? QStringLiteral("BKOD") : QStringLiteral("T.BKOD");
    const QString acik = consumables ? QStringLiteral("ACIK") : QStringLiteral("P.ACIK");
    QString orderBy;
    // Registry order over consumables sorts on kGroups' constant 0 SICIL, so in effect it sorts by
    // code and then unit.
    switch (order) {
    case Order::Registry:
        orderBy = QStringList{sicil, heskod, bkod}.join(QStringLiteral(", "));
        break;
    case Order::Code:
        orderBy = QStringList{heskod, sicil, bkod}.join(QStringLiteral(", "));
        break;
    case Order::Name:
        orderBy =
            QStringList{bkod, acik + QStringLiteral(" COLLATE PXW_TURK"), heskod, sicil}.join(QStringLiteral(", "));
        break;
    case Order::Unit:
        orderBy = QStringList{bkod, heskod, sicil}.join(QStringLiteral(", "));
        break;
    }
    orderBy += consumables ? QStringLiteral(", OLCU, BFIYAT, KDVOR") : QStringLiteral(", H.OLCU, H.BFIYAT, H.KDVOR");

    QHash<QString, std::array<Currency, 3>> next;
    if (DbError e = readNext(&next))
        return e;
    // A plan code such as 255.01.02 adds 255 and 255.01 as parents. A code beginning with a dot
    // ends the loop at once.
    QSet<QString> parents;
    {
        Query q(db);
        if (!q.exec(QString::fromUtf8(kPlanCodes)))
            return q.error();
        while (q.next()) {
            const QString code = q.text(0);
            for (qsizetype dot = code.indexOf(QLatin1Char('.')); dot > 0; dot = code.indexOf(QLatin1Char('.'), dot + 1))
                parents.insert(code.left(dot));
        }
    }
    QHash<QString, QString> unitNames;
    for (const auto& [code, name] : std::as_const(m_units))
        unitNames.insert(code, name);

    // Every row is counted as the year-end counts it (CarriedStock): a consumables group with its
    // entries and what exit, write-off and transfer slips took out of it; a durable group with
    // its numbered lines, each less what left its number in its unit. The next year's figures
    // come from the group's key.
    QList<std::pair<CarryForwardControlRow, QString>> groups; // row, key of the next year's figures
    if (consumables) {
        QList<ConsumablesStockRow> stock;
        if (DbError e = CarriedStock::consumables(db, &stock))
            return e;
        // These pointers into stock stay valid because stock is not changed after this loop.
        QHash<QString, const ConsumablesStockRow*> byKey;
        for (const ConsumablesStockRow& r : std::as_const(stock))
            byKey.insert(CarriedStock::consumablesKey(r.bkod, r.heskod, r.olcu, r.bfiyat, r.kdvor), &r);
        // kGroups is wrapped in an outer SELECT so the order can use its bare column names.
        const QString sql = QStringLiteral("SELECT * FROM (%1) ORDER BY %2")
                                .arg(QString::fromUtf8(kGroups).arg(conditions.join(QStringLiteral(" AND "))), orderBy);
        Query q(db);
        if (!q.exec(sql, values))
            return q.error();
        while (q.next()) {
            const QString k = CarriedStock::consumablesKey(q.value(0), q.value(1), q.value(4), q.value(5), q.value(6));
            const ConsumablesStockRow* s = byKey.value(k);
            CarryForwardControlRow r;
            r.bkod = q.text(0);
            r.heskod = q.text(1);
            r.acik = q.text(2);
            r.olcu = q.text(4);
            r.bfiyat = Currency::fromVariant(q.value(5));
            r.kdvor = Currency::fromVariant(q.value(6));
            if (s) {
                r.gmik = s->gmik;
                r.cmik = s->cmik;
            }
            r.mevmik = r.gmik - r.cmik;
            groups.append({r, k});
        }
    } else {
        QList<DurableStockLine> lines;
        if (DbError e = CarriedStock::durables(db, &lines, conditions.join(QStringLiteral(" AND ")), values, orderBy))
            return e;
        // Holds the position of each key's row in groups. A key's first line creates the row and
        // later lines add to it, so the row keeps the first line's place in the order.
        QHash<QString, qsizetype> index;
        for (const DurableStockLine& l : std::as_const(lines)) {
            const QString k = CarriedStock::matchKey({l.bkod, l.heskod, l.olcu, l.bfiyat, l.kdvor, l.sicil});
            qsizetype at = index.value(k, -1);
            if (at < 0) {
                CarryForwardControlRow r;
                r.bkod = l.bkod;
                r.heskod = l.heskod;
                r.acik = l.acik;
                r.sicil = l.sicil;
                r.olcu = l.olcu;
                r.bfiyat = Currency::fromVariant(l.bfiyat);
                r.kdvor = Currency::fromVariant(l.kdvor);
                at = groups.size();
                index.insert(k, at);
                groups.append({r, k});
            }
            CarryForwardControlRow& r = groups[at].first;
            r.gmik += l.miktar;
            r.cmik += l.left;
            r.mevmik += l.remaining();
        }
    }
    // A row with 0 carried is dropped when inStockOnly is set, but a negative one stays. A key
    // missing next year gets three default figures. parentCode marks codes shorter than 18
    // characters that another plan code extends past a dot.
    for (auto& [r, k] : groups) {
        if (inStockOnly && r.mevmik.isZero())
            continue;
        const auto figures = next.value(k);
        r.yilmik = figures[0];
        r.yilfiyat = figures[1];
        r.yilkdvor = figures[2];
        r.brmadi = unitNames.value(r.bkod);
        r.plainCode = r.heskod.size() == 3;
        r.parentCode = r.heskod.size() < 18 && parents.contains(r.heskod);
        m_rows.append(r);
    }
    return {};
}

// Lists each row from m_current onward whose carried quantity differs from next year's: its code,
// its registry number for durables, the first 20 characters of its name and both quantities, each
// line ending in '\r'. It shows that list, or an end message when nothing differs, and returns the
// list or an empty string.
QString CarryForwardControlLogic::checkQuantities()
{
    QString lines;
    int count = 0;
    const bool consumables = kind == Kind::Consumables;
    for (; m_current < m_rows.size(); ++m_current) {
        const CarryForwardControlRow& r = m_rows.at(m_current);
        if (r.mevmik == r.yilmik)
            continue;
        ++count;
        lines += r.heskod;
        if (!consumables)
            lines += QStringLiteral(" (") + QString::number(r.sicil) + QStringLiteral(")  ");
        else
            lines += QLatin1Char(' ');
        lines += r.acik.left(20) + QLatin1Char(' ') + TurkishFormat::general(r.mevmik) + QLatin1Char(' ') +
                 TurkishFormat::general(r.yilmik) + QLatin1Char('\r');
    }
    // The walk ends past the last row: a second check without a new query finds nothing.
    if (count == 0) {
        m_session.messages().show(QStringLiteral(" Kontrol İşlemi Sona Erdi"));
        return {};
    }
    m_session.messages().show(QStringLiteral(" Hesap Miktarı Hatalıdır") + QLatin1Char('\r') + lines);
    return lines;
}
