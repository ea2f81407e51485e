#pragma once

// A workstation on a 2026 database with two units, a test price index and durable lines written
// straight into the tables; the fixture's rows are committed, so that F6 takes only the
// adjustment's own work away.
#include "reports/reportworkstation.h"
#include "reports/stockfixture.h"

#include <QTest>
#include <memory>

struct InflationFixture {
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ReportWorkstation> ws;
    std::unique_ptr<StockFixture> fx;
    QSqlDatabase other; // another workstation: sees what is committed

    // Check QTest::currentTestFailed() after the call.
    void open()
    {
        m_registry = 1000;
        database = std::make_unique<TestDatabase>(QStringLiteral("2026"));
        QVERIFY2(database->isValid(), qPrintable(database->error()));
        ws = std::make_unique<ReportWorkstation>();
        QVERIFY(ws->connect(*database));
        fx = std::make_unique<StockFixture>(ws->db());
        QVERIFY(fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
        QVERIFY(fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
        QVERIFY(fx->exec(QStringLiteral("DELETE FROM YIUFE")));
        QVERIFY(!ws->dm.commit());
        other = database->openExtra(QStringLiteral("other"));
        QVERIFY(other.isOpen());
    }
    void close()
    {
        other = {};
        fx.reset();
        ws.reset();
        database.reset();
    }
    ~InflationFixture() { close(); }

    // The index table holds exactly these months: {year, month, value}.
    bool index(const QList<std::tuple<int, int, double>>& months)
    {
        if (!fx->exec(QStringLiteral("DELETE FROM YIUFE")))
            return false;
        for (const auto& [year, month, value] : months)
            if (!fx->exec(QStringLiteral("INSERT INTO YIUFE (YIL, AY, ENDEKS) VALUES (?, ?, ?)"), {year, month, value}))
                return false;
        return !ws->dm.commit();
    }

    struct Key {
        int kayno = 0;
        int harno = 0;
    };
    // A durable line of a slip of the kind, committed.
    Key durable(const QDate& date, double price, const QString& unit = QStringLiteral("B01"),
                const QString& kind = QStringLiteral("G"), const QString& code = QStringLiteral("255.01.01.01.01"),
                double quantity = 1, QVariant increase = {})
    {
        StockFixture::Line l{code, quantity, price};
        l.registry = ++m_registry;
        const int kayno = fx->slip(kind, unit, date);
        const int harno = fx->line(kayno, l);
        if (!increase.isNull())
            fx->exec(QStringLiteral("UPDATE TASHAR SET ARTIS = ? WHERE KAYNO = ? AND HARNO = ?"),
                     {increase, kayno, harno});
        ws->dm.commit();
        return {kayno, harno};
    }

    // ARTIS as the main transaction sees it, and as another workstation sees it (committed only).
    QVariant increase(const Key& k) { return scalar(ws->db(), kIncrease, {k.kayno, k.harno}); }
    QVariant committedIncrease(const Key& k) { return scalar(other, kIncrease, {k.kayno, k.harno}); }

    inline static const QString kIncrease = QStringLiteral("SELECT ARTIS FROM TASHAR WHERE KAYNO = ? AND HARNO = ?");

private:
    int m_registry = 1000;
};
