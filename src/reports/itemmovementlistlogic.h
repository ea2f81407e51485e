#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One slip line of an item, as the movement list shows it.
struct ItemMovementLine {
    QString type;     // "Giriş", "Çıkış", "Devir", "B.Transfer", "Düşüm"
    QString unitName; // the slip's unit
    int fisno = 0;
    QDate date;
    qint64 registry = 0;
    Currency entered; // "D" and "G" lines
    Currency exited;  // "Ç", "B" and "K" lines
    QString measure;
    Currency price;
    Currency vatRate;
    QString place; // "Geldiği/Verildiği Yer"
};

// Every slip line of one item code in date order, all units and all slip types, with where each
// came from or went to and the quantities entered, exited and left.
//
// "Sicil No'ya göre liste" keeps the lines of the lot's registry number (0 for consumables: the
// lines without one), "Fiyat ve Kdv Eşitle" those of its unit price and VAT rate, both compared as
// the four-decimal amounts the lot shows. The totals are the sums of the lines listed.
class ItemMovementListLogic {
public:
    explicit ItemMovementListLogic(QSqlDatabase db) : m_db(db) {}

    static const QString caption; // "TAŞINIR HAREKET LİSTESİ"

    // The lot the stock status list hands over; the heading is code + " : " + name.
    void setLot(const QString& code, const QString& heading, Currency price, Currency vatRate, qint64 registry);
    QString code() const { return m_code; }
    QString heading() const { return m_heading; }

    void setByRegistry(bool on) { m_byRegistry = on; }
    void setSamePriceAndVat(bool on) { m_samePriceAndVat = on; }

    DbError refresh();
    const QList<ItemMovementLine>& lines() const { return m_lines; }
    Currency entered() const { return m_entered; }
    Currency exited() const { return m_exited; }
    Currency remaining() const { return m_entered - m_exited; }

private:
    QSqlDatabase m_db;
    QString m_code;
    QString m_heading;
    Currency m_price;
    Currency m_vatRate;
    qint64 m_registry = 0;
    bool m_byRegistry = false;
    bool m_samePriceAndVat = false;
    QList<ItemMovementLine> m_lines;
    Currency m_entered;
    Currency m_exited;
};
