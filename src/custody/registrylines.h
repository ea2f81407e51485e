#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One durable slip line with a registry number, as the registry list shows it.
struct RegistryRow {
    int kayno = 0;
    int harno = 0;
    QString code; // HESKOD
    QString name; // HPLAN.ACIK
    int sicil = 0;
    QString measure;
    Currency quantity;  // MIKTAR as entered
    Currency remaining; // MEVMIK: the quantity less what was written off under code and number
    Currency price;     // BFIYAT
    QString unitCode;   // the slip's BKOD
    QString unitName;
    QString warehouseName;
    int fisno = 0;
    QString kind; // the slip's TUR

    bool isEntry() const { return kind == QLatin1String("G") || kind == QLatin1String("D"); }
};

// What the registry list is filtered and sorted by; every value is bound.
struct RegistryListFilter {
    enum class Kind { All, Fixtures, Vehicles };  // "Tümü", "Demirbaş, Makine", "Taşıt, İş Makinesi"
    enum class Usage { All, InUse, InWarehouse }; // "Tümü", "Kullanımda", "Ambarda"
    enum class Order { Code, Name, Number };      // "Hesap Kodu", "Hesap Adı", "Sicil No"

    Kind kind = Kind::All;
    QString unitCode; // empty: every unit
    QString nameCode; // the code chosen by its name; empty: none
    QString code;     // the code chosen; empty: none
    Usage usage = Usage::All;
    Order order = Order::Code;
};

// One custody record of a registry number (ZIMMET with its ZIMHAR line).
struct CustodyRecord {
    int fisno = 0;
    QDate date;
    QString unitText;   // "Verildiği Birim": BIRIM + "/" + BIRDET
    QString personText; // "Kime Verildiği": VADSOY + "/" + VGOR
    QString make, model, chassis, engine, plate, other, note;
    Currency quantity;
};

// Reads the registry list and the custody records of registry numbers.
//
// The list is one statement over the numbered durable lines with the filters; the quantities
// written off under each code and number come from the few write-off slips in one more statement,
// so the remaining quantity costs no statement per row.
namespace RegistryLines {

// Codes "253…" and "254…" are vehicles and work machines, "255…" fixtures.
bool isVehicle(const QString& code);
bool isFixture(const QString& code);

DbError read(QSqlDatabase db, const RegistryListFilter& filter, QList<RegistryRow>* rows);

// The quantity written off (slips "K") per code and registry number; key code + '\n' + number.
DbError writtenOff(QSqlDatabase db, QHash<QString, Currency>* sums);
QString key(const QString& code, int sicil);

// The custody records of one number under one code.
DbError custody(QSqlDatabase db, const QString& code, int sicil, QList<CustodyRecord>* records);
// The custody records of every number, by key(code, number).
DbError allCustody(QSqlDatabase db, QHash<QString, QList<CustodyRecord>>* records);

} // namespace RegistryLines
