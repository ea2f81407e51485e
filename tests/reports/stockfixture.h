/*
 * Builds test data by writing rows straight into BIRIM, AMBAR, TISLEM, TASHAR, ZIMMET and ZIMHAR
 * through positionally bound prepared statements. Record numbers come from counters kept in the
 * instance and start at 1, so the instance's counters decide them, not the database. The builders
 * ignore what exec returns, so callers check `error` after a batch, as `rich` does at its end. A
 * slip or custody document has to be written first, because its returned record number is what its
 * lines are tied to.
 */
#pragma once

// Small slip and custody fixtures for the report tests: rows are written straight into the tables,
// the way saved slips and custody documents leave them.

#include <QDate>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class StockFixture {
public:
    explicit StockFixture(QSqlDatabase db) : m_db(db) {}

    // With aggregate initialisation only the leading fields need to be given, e.g. Line{kEdge,
    // 100, 1} is 100 ADET at price 1, with VAT rate 18, registry 0 and no discount.
    struct Line {
        QString code;
        double quantity = 1;
        double price = 10;
        QString measure = QStringLiteral("ADET");
        double vat = 18;
        // A QVariant so that a default-constructed value binds as SQL NULL, which is not the same
        // as 0.
        QVariant registry = 0; // SICIL; null allowed
        int keptRegistry = 0;  // ESICIL
        double discount = 0;
    };

    // Holds the text of the most recent failed statement with its SQL appended; a later success
    // never clears it, so an empty value means nothing has failed since construction.
    QString error;

    // Values bind to the `?` placeholders by position, so the list must follow the column order of
    // the statement.
    bool exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
            return false;
        }
        return true;
    }

    bool unit(const QString& code, const QString& name, const QString& accountingCode = QStringLiteral("M1"),
              const QString& accountingName = QStringLiteral("MUHASEBE 1"))
    {
        return exec(QStringLiteral("INSERT INTO BIRIM (BKOD, BIRIM, MKOD, MUHASEBE) VALUES (?, ?, ?, ?)"),
                    {code, name, accountingCode, accountingName});
    }

    bool warehouse(const QString& code, const QString& name, const QString& unit)
    {
        return exec(QStringLiteral("INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES (?, ?, ?)"), {code, name, unit});
    }

    // A slip header; returns its record number.
    int slip(const QString& kind, const QString& unit, const QDate& date = QDate(2026, 3, 10),
             const QString& warehouse = QStringLiteral("01"))
    {
        // FISNO is set to the record number and CESKOD is always 1 here.
        const int kayno = ++m_slips;
        exec(QStringLiteral(
                 "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD) VALUES (?, ?, ?, ?, ?, ?, 1)"),
             {kayno, kayno, kind, date, unit, warehouse});
        return kayno;
    }

    // The slip number is not checked, so a line can point at a header that does not exist; `rich`
    // relies on this.
    int line(int slip, const Line& l)
    {
        // Line numbers are counted over the whole fixture, not per slip.
        const int harno = ++m_lines;
        exec(QStringLiteral(
                 "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, ESICIL, ISKONTO) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {slip, harno, l.code, l.registry, l.measure, l.quantity, l.price, l.vat, l.keptRegistry, l.discount});
        return harno;
    }

    // One slip with one line.
    int move(const QString& kind, const QString& unit, const Line& l, const QDate& date = QDate(2026, 3, 10),
             const QString& warehouse = QStringLiteral("01"))
    {
        return line(slip(kind, unit, date, warehouse), l);
    }

    // A custody document ("Z" in custody, "A" released); returns its record number.
    int custody(const QString& unit, const QString& state = QStringLiteral("Z"))
    {
        // Every custody document gets the same date, 1 April 2026, and the same recipient name and
        // title.
        const int kayno = ++m_custody;
        exec(QStringLiteral("INSERT INTO ZIMMET (KAYNO, FISNO, TUR, TARIH, BKOD, DUR, VADSOY, VGOR) "
                            "VALUES (?, ?, 'D', ?, ?, ?, 'Ayşe Yılmaz', 'Memur')"),
             {kayno, kayno, QDate(2026, 4, 1), unit, state});
        return kayno;
    }

    void custodyLine(int document, const QString& code, int registry, double quantity = 1, int keptRegistry = 0,
                     const QString& make = {}, const QString& model = {}, const QString& plate = {})
    {
        // Custody lines have their own counter, separate from slip lines.
        exec(QStringLiteral("INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL, MIKTAR, ESICIL, MARKA, MODEL, PLAKA) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {document, ++m_custodyLines, code, registry, quantity, keptRegistry, make, model, plate});
    }

    // A year of mixed movements over a few units and codes, with the awkward cases the readers
    // must treat alike: null and 0 registry numbers on consumable lines, discounts, several
    // prices, measures and VAT rates, exits from other warehouses, lines under codes of every
    // level, released and active custody, write-offs and transfers, lines of unsaved slips.
    bool rich(quint32 seed)
    {
        // A seeded generator gives the same sequence each run, so a given seed always writes the
        // same year.
        QRandomGenerator r(seed);
        const QStringList units{QStringLiteral("B01"), QStringLiteral("B02"), QStringLiteral("B03")};
        // Units are named BİRİM 1 to BİRİM 3 and their accounting codes alternate M0, M1, M0; a
        // failed unit insert stops the method at once.
        for (int i = 0; i < units.size(); ++i)
            if (!unit(units[i], QStringLiteral("BİRİM %1").arg(i + 1), QStringLiteral("M%1").arg(i % 2),
                      QStringLiteral("MUHASEBE %1").arg(i % 2)))
                return false;
        // B03 gets no warehouse, but `wh` only returns 01 or 02, which both exist.
        warehouse(QStringLiteral("01"), QStringLiteral("ANA AMBAR"), units[0]);
        warehouse(QStringLiteral("02"), QStringLiteral("YAN AMBAR"), units[1]);
        const QStringList consumables{QStringLiteral("150.01.01.01"), QStringLiteral("150.01.01.02"),
                                      QStringLiteral("150.01.01.08.01"), QStringLiteral("150.01.01")};
        const QStringList durables{QStringLiteral("255.01.01.01.01"), QStringLiteral("255.01.01.01.02"),
                                   QStringLiteral("253.02.04.01"), QStringLiteral("254.01.01.01"),
                                   QStringLiteral("253.01.01")};
        const QList<double> prices{10, 12.5, 7.3333};
        const QStringList measures{QStringLiteral("ADET"), QStringLiteral("KG")};
        // bounded(n) returns 0 to n-1, so every element can be picked.
        auto pick = [&](const auto& list) { return list.at(r.bounded(int(list.size()))); };
        // Offsets 0 to 359 give dates from 1 January to 26 December 2026.
        auto date = [&] { return QDate(2026, 1, 1).addDays(r.bounded(360)); };
        // One time in three the movement goes through warehouse 02.
        auto wh = [&] { return r.bounded(3) == 0 ? QStringLiteral("02") : QStringLiteral("01"); };

        for (int i = 0; i < 120; ++i) {
            Line l;
            l.code = pick(consumables);
            // For example, 16 plus the quarter gives 17.25 ADET.
            l.quantity = 1 + r.bounded(40) + (r.bounded(4) == 0 ? 0.25 : 0);
            l.price = pick(prices);
            l.measure = pick(measures);
            l.vat = r.bounded(5) == 0 ? 8 : 18;
            // About a third of the consumable entries have a null registry, the rest have 0.
            l.registry = r.bounded(3) == 0 ? QVariant() : QVariant(0);
            // When a discount is given it is 0 to 4.
            l.discount = r.bounded(4) == 0 ? r.bounded(5) : 0;
            const QString u = pick(units);
            move(r.bounded(6) == 0 ? QStringLiteral("D") : QStringLiteral("G"), u, l, date(), wh());
            if (r.bounded(2) == 0) {
                Line out = l;
                // The exit never exceeds the entry: with 17.25 entered, int() gives 17 and the
                // exit is 1 to 17.
                out.quantity = 1 + r.bounded(int(l.quantity));
                out.registry = 0;
                // One exit in eight goes to a randomly picked unit, which may still be the
                // entering unit.
                move(QStringLiteral("Ç"), r.bounded(8) == 0 ? pick(units) : u, out, date(), wh());
            }
        }
        // Each durable line gets the next number, 1001 to 1090.
        int registry = 1000;
        for (int i = 0; i < 90; ++i) {
            Line l;
            l.code = pick(durables);
            // Durable prices are 1000, 1250 or 733.33.
            l.price = pick(prices) * 100;
            l.registry = ++registry;
            l.quantity = r.bounded(10) == 0 ? 3 : 1;
            const QString u = pick(units);
            move(r.bounded(5) == 0 ? QStringLiteral("D") : QStringLiteral("G"), u, l, date(), wh());
            // Fate 0 is a write-off or transfer, 1 and 2 active custody, 3 released custody, and 4
            // and 5 leave the item in stock.
            const int fate = r.bounded(6);
            if (fate == 0) { // written off or transferred: the number kept in both columns
                Line out = l;
                out.keptRegistry = registry;
                move(r.bounded(2) == 0 ? QStringLiteral("K") : QStringLiteral("B"), u, out, date(), wh());
            } else if (fate == 1 || fate == 2) {
                const int doc = custody(u);
                // When three were entered only two go into custody.
                custodyLine(doc, l.code, registry, l.quantity == 3 ? 2 : 1, 0, QStringLiteral("Marka"),
                            QStringLiteral("M-%1").arg(i), QStringLiteral("06 AB %1").arg(i));
            } else if (fate == 3) { // released: number moved to ESICIL
                const int doc = custody(u, QStringLiteral("A"));
                custodyLine(doc, l.code, 0, 1, registry, QStringLiteral("Eski"), QStringLiteral("X%1").arg(i),
                            QStringLiteral("34 ZZ %1").arg(i));
            }
        }
        // Lines of a slip being edited (no header) and an entry of a code outside the plan.
        Line orphan{consumables.first(), 99};
        // At most 421 slip headers can be written here, so header 9999 never exists.
        line(9999, orphan);
        // This slip takes the defaults: 10 March 2026 and warehouse 01.
        move(QStringLiteral("G"), units[0], Line{QStringLiteral("150.99.99.99"), 5});
        // True only if no statement has failed since the fixture was constructed.
        return error.isEmpty();
    }

private:
    QSqlDatabase m_db;
    int m_slips = 0;
    int m_lines = 0;
    int m_custody = 0;
    int m_custodyLines = 0;
};
