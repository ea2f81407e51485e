/*
 * Builds a test setup of two year databases, with a report workstation connected to the working
 * year and a stock fixture writing through that connection. open() must run before anything else:
 * it creates both databases, connects the workstation and adds two units and one warehouse.
 * Failures are reported through QTest checks rather than a return value. logic() and carry() then
 * carry the workstation's session forward into the next database, and the line helpers build slip
 * lines for durable, leaving and consumable goods.
 */
#pragma once

// Two real databases, the working year 2026 and the next year 2027, and a workstation on the
// first: slips, lines and custody are written straight into the working year's tables.
#include "reports/reportworkstation.h"
#include "reports/stockfixture.h"
#include "yearend/carryforwardlogic.h"

#include <QTest>
#include <memory>

struct YearEndFixture {
    std::unique_ptr<TestDatabase> current;
    std::unique_ptr<TestDatabase> next;
    std::unique_ptr<ReportWorkstation> ws;
    std::unique_ptr<StockFixture> fx;

    // Check QTest::currentTestFailed() after the call.
    void open()
    {
        current = std::make_unique<TestDatabase>(QStringLiteral("2026"));
        QVERIFY2(current->isValid(), qPrintable(current->error()));
        next = std::make_unique<TestDatabase>(QStringLiteral("2027"));
        QVERIFY2(next->isValid(), qPrintable(next->error()));
        ws = std::make_unique<ReportWorkstation>();
        // Each failing QVERIFY returns from open() at once, so the members after it stay null.
        QVERIFY(ws->connect(*current));
        fx = std::make_unique<StockFixture>(ws->db());
        QVERIFY(fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
        QVERIFY(fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
        QVERIFY(fx->warehouse(QStringLiteral("01"), QStringLiteral("MERKEZ AMBARI"), QStringLiteral("B01")));
    }

    void close()
    {
        // Members are released in reverse order of creation: the fixture uses the workstation's
        // connection, and both databases go last.
        fx.reset();
        ws.reset();
        next.reset();
        current.reset();
    }
    ~YearEndFixture() { close(); }

    // A carry-forward over the two databases (the next year's location given explicitly).
    std::unique_ptr<CarryForwardLogic> logic()
    {
        auto l = std::make_unique<CarryForwardLogic>(ws->session);
        l->setNextLocation(next->location());
        return l;
    }

    // Opens, runs and closes; true on success.
    bool carry()
    {
        auto l = logic();
        // Because of short-circuiting, run() is skipped when activate() fails.
        return l->activate() && l->run();
    }

    StockFixture::Line durable(const QString& code, int sicil, double qty = 1, double price = 100,
                               const QString& measure = QStringLiteral("ADET"))
    {
        StockFixture::Line l{code, qty, price, measure};
        l.registry = sicil;
        l.keptRegistry = 0;
        return l;
    }
    // Differs from durable() only in setting keptRegistry to the same sicil instead of 0.
    StockFixture::Line leaving(const QString& code, int sicil, double qty = 1, double price = 100,
                               const QString& measure = QStringLiteral("ADET"))
    {
        StockFixture::Line l = durable(code, sicil, qty, price, measure);
        l.keptRegistry = sicil;
        return l;
    }
    StockFixture::Line consumable(const QString& code, double qty, double price, double vat = 18,
                                  const QString& measure = QStringLiteral("ADET"))
    {
        return StockFixture::Line{code, qty, price, measure, vat};
    }

    QVariant inNext(const QString& sql, const QVariantList& values = {}) { return scalar(next->db(), sql, values); }
    // Reads through the workstation's connection, not through current->db().
    QVariant inCurrent(const QString& sql, const QVariantList& values = {}) { return scalar(ws->db(), sql, values); }
};
