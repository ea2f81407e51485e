#pragma once

// A workstation over a fresh database with the slip references (units "01" and "02"), two
// sub-units of unit "01", the audit switched on, and helpers that write entry-side slip lines
// straight into the tables. Custody documents are made through the custody store itself.
#include "custody/custodystore.h"
#include "reports/stockfixture.h"
#include "slips/slipfixture.h"

#include <QTest>
#include <memory>

const QString kCarpet = QStringLiteral("255.01.01.01.01");
const QString kRug = QStringLiteral("255.01.01.01.02");
const QString kCar = QStringLiteral("254.01.01.01.01");

struct CustodyFixture {
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Workstation> ws;
    std::unique_ptr<StockFixture> fx;

    // Check QTest::currentTestFailed() after the call.
    void open()
    {
        openSlipWorkstation(database, ws);
        if (QTest::currentTestFailed())
            return;
        fx = std::make_unique<StockFixture>(db());
        QVERIFY(fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (1, 'ARŞİV', '01')")));
        QVERIFY(fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (2, 'MUHASEBE', '01')")));
        QVERIFY(fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (3, 'ATÖLYE', '02')")));
        ws->session.tanim.izl = QStringLiteral("E");
    }

    void close()
    {
        fx.reset();
        ws.reset();
        database.reset();
    }

    QSqlDatabase db() const { return ws->dm.mainConnection(); }
    Session& session() const { return ws->session; }

    // A slip line of the kind moving qty of the registry number in the unit.
    void move(const QString& kind, const QString& code, int sicil, double qty,
              const QString& unit = QStringLiteral("01"), const QDate& date = QDate(2026, 3, 10))
    {
        StockFixture::Line l{code, qty, 100};
        l.registry = sicil;
        if (kind != QLatin1String("G") && kind != QLatin1String("D"))
            l.keptRegistry = sicil;
        QVERIFY2(fx->move(kind, unit, l, date) > 0, qPrintable(fx->error));
    }

    CustodyLine line(const QString& code, int sicil, double qty) const
    {
        CustodyLine l;
        l.heskod = code;
        l.sicil = sicil;
        l.miktar = Currency::fromDouble(qty);
        return l;
    }

    // A new document of the kind in unit "01" holding the lines, saved and committed.
    CustodyDocument assign(const QList<CustodyLine>& lines, const QString& tur = QStringLiteral("D"))
    {
        CustodyStore store(ws->session);
        CustodyDocument d;
        const DbError e = store.prepareNew(tur, &d);
        if (e)
            qWarning("%s", qPrintable(e.text()));
        d.header.vadsoy = QStringLiteral("ALİ VEREN");
        d.header.tckno = QStringLiteral("12345678901");
        d.lines = lines;
        const CustodyStore::Outcome o = store.save(d, true, true, true);
        if (!o.done)
            qWarning("%s %s", qPrintable(o.refusal), qPrintable(o.error.text()));
        return d;
    }

    Currency available(const QString& code, int sicil) const
    {
        return CustodyStore::available(db(), QStringLiteral("01"), code, sicil, 0).value_or(Currency::fromInt(-999));
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) const
    {
        return Query::scalar(db(), sql, values);
    }
};
