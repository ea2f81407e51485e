#pragma once

// A workstation over a fresh database with two units, for the registry tests: slips, lines and
// custody are written straight into the tables through the session's own connection.
#include "reports/reportworkstation.h"
#include "reports/stockfixture.h"

#include <QTest>
#include <memory>

struct RegistryFixture {
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ReportWorkstation> ws;
    std::unique_ptr<StockFixture> fx;

    // Check QTest::currentTestFailed() after the call.
    void open()
    {
        database = std::make_unique<TestDatabase>();
        QVERIFY2(database->isValid(), qPrintable(database->error()));
        ws = std::make_unique<ReportWorkstation>();
        QVERIFY(ws->connect(*database));
        fx = std::make_unique<StockFixture>(ws->db());
        QVERIFY(fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
        QVERIFY(fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
        QVERIFY(fx->warehouse(QStringLiteral("01"), QStringLiteral("MERKEZ AMBARI"), QStringLiteral("B01")));
    }
    void close()
    {
        fx.reset();
        ws.reset();
        database.reset();
    }

    // An entry line of quantity qty with the number; returns its HARNO.
    int entry(const QString& unit, const QString& code, int sicil, double qty = 1, double price = 100,
              const QString& kind = QStringLiteral("G"))
    {
        StockFixture::Line l{code, qty, price};
        l.registry = sicil;
        return fx->move(kind, unit, l);
    }
    // A write-off (or transfer) line taking qty of the number out; the number in SICIL and ESICIL.
    int out(const QString& unit, const QString& code, int sicil, double qty = 1, double price = 100,
            const QString& kind = QStringLiteral("K"))
    {
        StockFixture::Line l{code, qty, price};
        l.registry = sicil;
        l.keptRegistry = sicil;
        return fx->move(kind, unit, l);
    }
    // A custody document holding the number (released: the number kept in ESICIL).
    void custody(const QString& unit, const QString& code, int sicil, bool released = false, double qty = 1)
    {
        const int doc = fx->custody(unit, released ? QStringLiteral("A") : QStringLiteral("Z"));
        fx->custodyLine(doc, code, released ? 0 : sicil, qty, released ? sicil : 0, QStringLiteral("Marka"),
                        QStringLiteral("M1"), QStringLiteral("06 AB 1"));
    }

    QVariant value(const QString& sql, const QVariantList& values = {}) const
    {
        return Query::scalar(ws->db(), sql, values);
    }
};
