#include "yearend/carryforwardcontrollogic.h"

#include "data/databasecreator.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/messages.h"

#include <QFile>
#include <QLocale>
#include <QUuid>
#include <algorithm>

namespace {

const int kCodeLength = 25; // TASHAR.HESKOD
const int kNameLength = 75; // HPLAN.ACIK

const char* const kGroups = R"(
    SELECT T.BKOD, H.HESKOD, P.ACIK, COALESCE(H.SICIL, 0) SICIL, H.OLCU, H.BFIYAT, H.KDVOR,
           SUM(CAST(H.MIKTAR AS NUMERIC(18,4))) GMIK
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE %1
    GROUP BY T.BKOD, H.HESKOD, P.ACIK, COALESCE(H.SICIL, 0), H.OLCU, H.BFIYAT, H.KDVOR)";

const char* const kConsumables = "T.TUR = 'G' AND H.MIKTAR > 0 AND H.HESKOD STARTING WITH '150'";
const char* const kDurables = "H.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D') AND (H.HESKOD STARTING WITH '255' OR "
                              "H.HESKOD STARTING WITH '253') AND H.HESKOD NOT STARTING WITH '253.02.04'";
const char* const kVehicles = "H.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D') AND (H.HESKOD STARTING WITH '254' OR "
                              "H.HESKOD STARTING WITH '253.02.04')";
const char* const kAllDurables = "H.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D') AND H.HESKOD NOT STARTING WITH '150'";

// What left a consumables group: exit slips of the unit under the same code, price, measure, rate.
const char* const kConsumableExits = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'Ç' AND H.HESKOD STARTING WITH '150'
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";
// What left a durable: write-offs and transfers of the unit under the same code and number.
const char* const kDurableExits = R"(
    SELECT T.BKOD, H.HESKOD, H.SICIL, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE (T.TUR = 'K' OR T.TUR = 'B') AND H.SICIL <> 0
    GROUP BY T.BKOD, H.HESKOD, H.SICIL)";

// The next year's consumables opening slips and carried-over durable slips.
const char* const kNextConsumables = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4))),
           SUM(CAST(H.BFIYAT AS NUMERIC(18,4))), SUM(CAST(H.KDVOR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND T.FISNO = 1
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";
const char* const kNextDurables = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4))),
           SUM(CAST(H.BFIYAT AS NUMERIC(18,4))), SUM(CAST(H.KDVOR AS NUMERIC(18,4))), H.SICIL
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'D'
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, H.SICIL)";

const char* const kUnits = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BKOD)";
const char* const kPlanCodes = R"(SELECT HKOD FROM HPLAN)";

QString part(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

QString key(std::initializer_list<QVariant> parts)
{
    QString k;
    for (const QVariant& v : parts)
        k += part(v) + QChar(0x1f);
    return k;
}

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

QString CarryForwardControlLogic::nextYear() const
{
    return QString::number(m_session.workingYear.toInt() + 1);
}

QStringList CarryForwardControlLogic::nextYearCaptions() const
{
    return {nextYear() + QStringLiteral(" Mikt."), nextYear() + QStringLiteral(" Fiyatı"),
            nextYear() + QStringLiteral(" K.Or.")};
}

DbLocation CarryForwardControlLogic::nextLocation() const
{
    if (m_nextSet)
        return m_next;
    DbLocation next = m_session.dm().location();
    const qsizetype slash = std::max(next.path.lastIndexOf(QLatin1Char('/')), next.path.lastIndexOf(QLatin1Char('\\')));
    next.path = next.path.left(slash + 1) + DatabaseCreator::fileName(nextYear());
    return next;
}

void CarryForwardControlLogic::setNextLocation(const DbLocation& location)
{
    m_next = location;
    m_nextSet = true;
}

bool CarryForwardControlLogic::activate()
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
    kind = Kind::Consumables;
    unitChoices();
    if (DbError e = query())
        m_session.messages().show(QStringLiteral("BİR HATA OLUŞTU: ") + e.text());
    return m_open;
}

void CarryForwardControlLogic::close()
{
    m_open = false;
    if (!m_connection.isEmpty() && QSqlDatabase::contains(m_connection))
        closeConnection(m_connection);
}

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

void CarryForwardControlLogic::setUnit(const QString& choice)
{
    m_unitCode.clear();
    for (const auto& [code, name] : std::as_const(m_units))
        if (name == choice) {
            m_unitCode = code;
            break;
        }
}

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
        const QString k = consumables ? key({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)})
                                      : key({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(8)});
        figures->insert(k, {Currency::fromVariant(q.value(5)), Currency::fromVariant(q.value(6)),
                            Currency::fromVariant(q.value(7))});
    }
    return {};
}

DbError CarryForwardControlLogic::query()
{
    m_rows.clear();
    m_current = 0;
    const QSqlDatabase db = m_session.dm().mainConnection();
    const bool consumables = kind == Kind::Consumables;
    const char* condition = consumables              ? kConsumables
                            : kind == Kind::Durables ? kDurables
                            : kind == Kind::Vehicles ? kVehicles
                                                     : kAllDurables;
    QString where = QString::fromLatin1(condition);
    QVariantList values;
    if (!m_unitCode.isEmpty()) {
        where += QStringLiteral(" AND T.BKOD = ?");
        values << m_unitCode;
    }
    // A code prefix or name part no code or name can hold lists nothing (see SearchText).
    const QString upperName = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(namePart.trimmed());
    if (!SearchText::canMatch(codePrefix.trimmed(), kCodeLength) || !SearchText::canMatch(upperName, kNameLength))
        return {};
    if (!codePrefix.trimmed().isEmpty()) {
        where += QStringLiteral(" AND H.HESKOD STARTING WITH ?");
        values << codePrefix.trimmed();
    }
    if (!namePart.trimmed().isEmpty()) {
        where += QStringLiteral(" AND UPPER(P.ACIK COLLATE PXW_TURK) LIKE ") + SearchText::pattern(kNameLength);
        values << QLatin1Char('%') + upperName + QLatin1Char('%');
    }
    QString orderBy;
    switch (order) {
    case Order::Registry:
        orderBy = QStringLiteral("SICIL, HESKOD, BKOD");
        break;
    case Order::Code:
        orderBy = QStringLiteral("HESKOD, SICIL, BKOD");
        break;
    case Order::Name:
        orderBy = QStringLiteral("BKOD, ACIK COLLATE PXW_TURK, HESKOD, SICIL");
        break;
    case Order::Unit:
        orderBy = QStringLiteral("BKOD, HESKOD, SICIL");
        break;
    }
    const QString sql = QStringLiteral("SELECT * FROM (%1) ORDER BY %2, OLCU, BFIYAT, KDVOR")
                            .arg(QString::fromUtf8(kGroups).arg(where), orderBy);

    QHash<QString, Currency> exits;
    {
        Query q(db);
        if (!q.exec(QString::fromUtf8(consumables ? kConsumableExits : kDurableExits)))
            return q.error();
        while (q.next())
            exits.insert(consumables ? key({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)})
                                     : key({q.value(0), q.value(1), q.value(2)}),
                         Currency::fromVariant(consumables ? q.value(5) : q.value(3)));
    }
    QHash<QString, std::array<Currency, 3>> next;
    if (DbError e = readNext(&next))
        return e;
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

    Query q(db);
    if (!q.exec(sql, values))
        return q.error();
    while (q.next()) {
        CarryForwardControlRow r;
        r.bkod = q.text(0);
        r.heskod = q.text(1);
        r.acik = q.text(2);
        r.sicil = q.value(3).toInt();
        r.olcu = q.text(4);
        r.bfiyat = Currency::fromVariant(q.value(5));
        r.kdvor = Currency::fromVariant(q.value(6));
        r.gmik = Currency::fromVariant(q.value(7));
        r.cmik = exits.value(consumables ? key({q.value(0), q.value(1), q.value(4), q.value(5), q.value(6)})
                                         : key({q.value(0), q.value(1), q.value(3)}));
        r.mevmik = r.gmik - r.cmik;
        if (inStockOnly && r.mevmik.isZero())
            continue;
        const auto figures =
            next.value(consumables ? key({q.value(0), q.value(1), q.value(4), q.value(5), q.value(6)})
                                   : key({q.value(0), q.value(1), q.value(4), q.value(5), q.value(6), q.value(3)}));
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
