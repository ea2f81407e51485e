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
    Currency remaining; // MEVMIK: what is left of an entry line in its unit (see RegistryLines); 0 on others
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
// The list is one statement over the numbered durable lines with the filters. What is left of an
// entry line ("G", "D") is counted as the stock figures count a durable lot, one unit's lines of
// one code and registry number: what its entry lines brought (a transfer's mirror entry in the
// receiving unit) less what the unit's write-off and transfer lines took (StockFigures::
// durableExits, one more statement over the few write-off and transfer slips); the exits are taken
// from the lot's entry lines in the order they were entered. A line that took goods out keeps
// none. So the remaining quantity costs no statement per row.
//
// Custody records are a unit's: a number transferred on is in custody in each unit by that unit's
// documents.
namespace RegistryLines {

// Codes "253…" and "254…" are vehicles and work machines, "255…" fixtures.
bool isVehicle(const QString& code);
bool isFixture(const QString& code);

DbError read(QSqlDatabase db, const RegistryListFilter& filter, QList<RegistryRow>* rows);

// The key of a number under a code in a unit.
QString key(const QString& unit, const QString& code, int sicil);

// The custody records of one number under one code in one unit.
DbError custody(QSqlDatabase db, const QString& unit, const QString& code, int sicil, QList<CustodyRecord>* records);
// The custody records of every number, by key(unit, code, number).
DbError allCustody(QSqlDatabase db, QHash<QString, QList<CustodyRecord>>* records);

} // namespace RegistryLines
