#include "custody/registrylines.h"

#include "platform/db/query.h"
#include "reports/lineaccess.h"

namespace {

const char* const kList = R"(
    SELECT TH.KAYNO, TH.HARNO, TH.HESKOD, H.ACIK, TH.SICIL, TH.MIKTAR, TH.OLCU, TH.BFIYAT, B.BIRIM, A.AMBAR,
           T.FISNO, T.BKOD, T.TUR
    FROM TASHAR TH
    LEFT JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    LEFT JOIN HPLAN H ON H.HKOD = TH.HESKOD
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD
    LEFT JOIN AMBAR A ON A.AKOD = T.AKOD
    WHERE TH.SICIL > 0 AND TH.HESKOD NOT STARTING WITH '150')";

// Written off under a code and number: the write-off slips first, then their lines.
const char* const kWrittenOff = R"(
    SELECT TH.HESKOD, TH.SICIL, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4)))
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR = 'K' AND TH.SICIL > 0
    GROUP BY 1, 2)";

const char* const kCustodySelect = R"(
    SELECT Z.FISNO, Z.TARIH, B.BIRIM, D.BIRDET, Z.VADSOY, Z.VGOR, ZH.MARKA, ZH.MODEL, ZH.SASE, ZH.MOTOR,
           ZH.PLAKA, ZH.DIGER, ZH.ACIK, ZH.MIKTAR, ZH.HESKOD, ZH.SICIL
    FROM ZIMMET Z
    JOIN ZIMHAR ZH ON ZH.KAYNO = Z.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = Z.BDKOD)";

const char* const kCustodyOfNumber = " WHERE ZH.SICIL = ? AND ZH.HESKOD = ? ORDER BY Z.TARIH, Z.KAYNO, ZH.HARNO";
const char* const kCustodyOfAll = " WHERE ZH.SICIL > 0 ORDER BY ZH.HESKOD, ZH.SICIL, Z.TARIH, Z.KAYNO, ZH.HARNO";

CustodyRecord custodyRecord(const Query& q)
{
    CustodyRecord r;
    r.fisno = q.value(0).toInt();
    r.date = q.value(1).toDate();
    r.unitText = q.text(2) + QLatin1Char('/') + q.text(3);
    r.personText = q.text(4) + QLatin1Char('/') + q.text(5);
    r.make = q.text(6);
    r.model = q.text(7);
    r.chassis = q.text(8);
    r.engine = q.text(9);
    r.plate = q.text(10);
    r.other = q.text(11);
    r.note = q.text(12);
    r.quantity = Currency::fromVariant(q.value(13));
    return r;
}

} // namespace

namespace RegistryLines {

bool isVehicle(const QString& code)
{
    return code.startsWith(QLatin1String("253")) || code.startsWith(QLatin1String("254"));
}

bool isFixture(const QString& code)
{
    return code.startsWith(QLatin1String("255"));
}

QString key(const QString& code, int sicil)
{
    return code + QLatin1Char('\n') + QString::number(sicil);
}

DbError writtenOff(QSqlDatabase db, QHash<QString, Currency>* sums)
{
    sums->clear();
    Query q(db);
    if (!q.exec(withLineAccess(QString::fromUtf8(kWrittenOff), LineAccess::FromSlips)))
        return q.error();
    while (q.next())
        sums->insert(key(q.text(0), q.value(1).toInt()), Currency::fromVariant(q.value(2)));
    return {};
}

DbError read(QSqlDatabase db, const RegistryListFilter& filter, QList<RegistryRow>* rows)
{
    rows->clear();
    QHash<QString, Currency> off;
    if (DbError e = writtenOff(db, &off))
        return e;

    QString sql = QString::fromUtf8(kList);
    QVariantList values;
    switch (filter.kind) {
    case RegistryListFilter::Kind::All:
        break;
    case RegistryListFilter::Kind::Fixtures:
        sql += QStringLiteral(" AND TH.HESKOD STARTING WITH '255'");
        break;
    case RegistryListFilter::Kind::Vehicles:
        sql += QStringLiteral(" AND TH.HESKOD NOT STARTING WITH '255'");
        break;
    }
    if (!filter.unitCode.isEmpty()) {
        sql += QStringLiteral(" AND T.BKOD = ?");
        values << filter.unitCode;
    }
    if (!filter.nameCode.isEmpty()) {
        sql += QStringLiteral(" AND TH.HESKOD = ?");
        values << filter.nameCode;
    }
    if (!filter.code.isEmpty()) {
        sql += QStringLiteral(" AND TH.HESKOD = ?");
        values << filter.code;
    }
    // EXISTS rather than IN: a custody line without a number must not empty the "Ambarda" list.
    switch (filter.usage) {
    case RegistryListFilter::Usage::All:
        break;
    case RegistryListFilter::Usage::InUse:
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ZIMHAR ZH WHERE ZH.SICIL = TH.SICIL)");
        break;
    case RegistryListFilter::Usage::InWarehouse:
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ZIMHAR ZH WHERE ZH.SICIL = TH.SICIL)");
        break;
    }
    // The line keys last, so that equal codes, names or numbers always come in the same order.
    switch (filter.order) {
    case RegistryListFilter::Order::Code:
        sql += QStringLiteral(" ORDER BY TH.HESKOD, TH.KAYNO, TH.HARNO");
        break;
    case RegistryListFilter::Order::Name:
        sql += QStringLiteral(" ORDER BY H.ACIK COLLATE PXW_TURK, TH.KAYNO, TH.HARNO");
        break;
    case RegistryListFilter::Order::Number:
        sql += QStringLiteral(" ORDER BY TH.SICIL, H.ACIK COLLATE PXW_TURK, TH.KAYNO, TH.HARNO");
        break;
    }

    Query q(db);
    if (!q.exec(sql, values))
        return q.error();
    while (q.next()) {
        RegistryRow r;
        r.kayno = q.value(0).toInt();
        r.harno = q.value(1).toInt();
        r.code = q.text(2);
        r.name = q.text(3);
        r.sicil = q.value(4).toInt();
        r.quantity = Currency::fromVariant(q.value(5));
        r.measure = q.text(6);
        r.price = Currency::fromVariant(q.value(7));
        r.unitName = q.text(8);
        r.warehouseName = q.text(9);
        r.fisno = q.value(10).toInt();
        r.unitCode = q.text(11);
        r.kind = q.text(12);
        r.remaining = r.quantity - off.value(key(r.code, r.sicil));
        rows->append(r);
    }
    return {};
}

DbError custody(QSqlDatabase db, const QString& code, int sicil, QList<CustodyRecord>* records)
{
    records->clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kCustodySelect) + QString::fromUtf8(kCustodyOfNumber), {sicil, code}))
        return q.error();
    while (q.next())
        records->append(custodyRecord(q));
    return {};
}

DbError allCustody(QSqlDatabase db, QHash<QString, QList<CustodyRecord>>* records)
{
    records->clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kCustodySelect) + QString::fromUtf8(kCustodyOfAll)))
        return q.error();
    while (q.next())
        (*records)[key(q.text(14), q.value(15).toInt())].append(custodyRecord(q));
    return {};
}

} // namespace RegistryLines
