#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "platform/db/dblocation.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

class Session;

// One stock group of the working year beside what the next year's carried-over entries hold.
struct CarryForwardControlRow {
    QString bkod;
    QString heskod;
    int sicil = 0;
    QString acik;
    QString olcu;
    Currency bfiyat;
    Currency kdvor;
    Currency gmik;           // entered
    Currency cmik;           // left
    Currency mevmik;         // held at year end
    Currency yilmik;         // quantity in the next year
    Currency yilfiyat;       // unit price there (summed over its lines)
    Currency yilkdvor;       // VAT rate there (summed over its lines)
    QString brmadi;          // unit name
    bool plainCode = false;  // a three-character code
    bool parentCode = false; // a code with subordinate codes in the plan
};

// Next-year carry-forward control (form TFRMDEVKONT) without widgets: for every stock group of
// the working year (unit, code, name, registry number, measure, price, VAT rate) the quantity held
// at year end beside what the next year's database received, and the quantity check. Reads only.
class CarryForwardControlLogic {
public:
    enum class Kind { Consumables, Durables, Vehicles, AllDurables };
    enum class Order { Registry, Code, Name, Unit };

    explicit CarryForwardControlLogic(Session& session);
    ~CarryForwardControlLogic();
    CarryForwardControlLogic(const CarryForwardControlLogic&) = delete;
    CarryForwardControlLogic& operator=(const CarryForwardControlLogic&) = delete;

    static QStringList kindNames();
    static QStringList orderNames();
    static QString allUnits() { return QStringLiteral("TÜMÜ"); }

    QString nextYear() const;
    // The captions of the next year's three columns: "2027 Mikt.", "2027 Fiyatı", "2027 K.Or."
    QStringList nextYearCaptions() const;
    DbLocation nextLocation() const;
    void setNextLocation(const DbLocation& location);

    // Opens the window's own connection to the next year's database ("Veritabanı açılamadı" on
    // failure), selects the consumables and queries. False when the database did not open; the
    // list then shows the working year with empty next-year figures.
    bool activate();
    // Opens the window's connection to the next year's database again ("Veritabanı açılamadı" on
    // failure), keeping the choices; the caller requeries.
    bool reconnect();
    void close();
    bool isOpen() const { return m_open; }

    // "TÜMÜ" then the unit names by code.
    QStringList unitChoices();
    void setUnit(const QString& choice);

    Kind kind = Kind::Consumables;
    Order order = Order::Code;
    bool inStockOnly = true;
    QString codePrefix;
    QString namePart;

    DbError query();
    const QList<CarryForwardControlRow>& rows() const { return m_rows; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row) { m_current = row; }

    // "Miktar Kontrol": walks from the current row to the end and lists every row whose year-end
    // quantity differs from the next year's. Shows " Kontrol İşlemi Sona Erdi" when there is none,
    // otherwise " Hesap Miktarı Hatalıdır" with the lines, and returns the lines for the clipboard.
    QString checkQuantities();

private:
    DbError readNext(QHash<QString, std::array<Currency, 3>>* figures);

    Session& m_session;
    QString m_connection;
    DbLocation m_next;
    bool m_nextSet = false;
    bool m_open = false;
    QString m_unitCode;
    QList<std::pair<QString, QString>> m_units; // code, name
    QList<CarryForwardControlRow> m_rows;
    int m_current = 0;
};
