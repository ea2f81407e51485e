#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// One entry or exit line of an item's movements.
struct ItemMovement {
    int harno = 0;
    int fisno = 0;
    QDate date;
    QString code;    // HESKOD
    QString measure; // OLCU
    Currency quantity;
    Currency price;
    QVariant storedPrice; // BFIYAT as stored: its lot is matched on it
    Currency vat;
    Currency amount; // TUTAR = quantity × price
    Currency total;  // TOPLAM = amount + VAT
};

struct ItemMovementTotals {
    Currency quantity;
    Currency amount;
    Currency vat;
    Currency total;
};

// The drill-down of the account statements and the final account summary: the entries and exits
// of one code and measure, with VAT and VAT-inclusive amounts. A code of more than 17 characters
// is taken alone, a shorter one with every code under it.
//
// "Tüm Girişler" takes the carried-over slips ("D") among the entries; "Birimler Arası İşlem
// Dışı" leaves the transfers out (entries of kind 8, exits "B"). With "Tüm Çıkışlar" every exit
// of the code and measure is listed and the remaining quantity shown; without it the exits of the
// chosen entry's price lot (the same unit price), none until an entry is chosen.
class ItemMovementsLogic {
public:
    explicit ItemMovementsLogic(QSqlDatabase db) : m_db(db) {}

    static const QString caption; // "TÜKETİM MALZEMELERİ STOK HAREKETLERİ"

    // The item the caller hands over; the code is trimmed. No entry is chosen after it.
    void setItem(const QString& code, const QString& name, const QString& measure);
    QString code() const { return m_code; }
    QString name() const { return m_name; }
    QString measure() const { return m_measure; }

    void setAllEntries(bool on) { m_allEntries = on; }
    void setAllExits(bool on) { m_allExits = on; }
    void setWithoutTransfers(bool on) { m_withoutTransfers = on; }
    bool allExits() const { return m_allExits; }

    // Both lists for the switches; the lot's exits for the chosen entry (-1: none).
    DbError refresh();
    DbError chooseEntry(int index);
    int chosenEntry() const { return m_chosen; }

    const QList<ItemMovement>& entries() const { return m_entries; }
    const QList<ItemMovement>& exits() const { return m_exits; }
    const ItemMovementTotals& entryTotals() const { return m_entryTotals; }
    const ItemMovementTotals& exitTotals() const { return m_exitTotals; }
    Currency remaining() const { return m_entryTotals.quantity - m_exitTotals.quantity; }

private:
    DbError read(bool entries, const QVariant& price, QList<ItemMovement>* lines, ItemMovementTotals* totals) const;

    QSqlDatabase m_db;
    QString m_code;
    QString m_name;
    QString m_measure;
    bool m_allEntries = false;
    bool m_allExits = false;
    bool m_withoutTransfers = false;
    int m_chosen = -1;
    QList<ItemMovement> m_entries;
    QList<ItemMovement> m_exits;
    ItemMovementTotals m_entryTotals;
    ItemMovementTotals m_exitTotals;
};
