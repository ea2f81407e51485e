#pragma once

// Durables on the books of unit "01" for the write-off and transfer tests: entry slip 1 (slip
// number 7, document of 02.05.2024) with two computers, registry numbers 5 and 6, at 1.000 each with
// 20% VAT, and a flag, registry number 7, at 250. Record, line and slip-number generators start
// at 100, 100 and 0.
#include "platform/db/generators.h"
#include "platform/db/query.h"

#include <QTest>

namespace Durables {

inline const QString computer = QStringLiteral("255.02.01.01");
inline const QString flag = QStringLiteral("255.01.02.01");

inline void seed(QSqlDatabase db)
{
    const char* statements[] = {
        "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD, TUTAR, BELTAR) "
        "VALUES (1, 7, 'G', '2026-03-01', '01', '01', 1, 2650, '2024-05-02')",
        "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ESICIL) "
        "VALUES (1, 1, '255.02.01.01', 5, 'ADET', 1, 1000, 20, 200, 0)",
        "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ESICIL) "
        "VALUES (1, 2, '255.02.01.01', 6, 'ADET', 1, 1000, 20, 200, 0)",
        "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ESICIL) "
        "VALUES (1, 3, '255.01.02.01', 7, 'ADET', 1, 250, 0, 0, 0)",
    };
    for (const char* sql : statements) {
        const DbError e = Query::run(db, QString::fromUtf8(sql));
        QVERIFY2(!e, qPrintable(e.text()));
    }
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TKAYNO"), 100));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_THARNO"), 100));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TFISNO"), 0));
}

} // namespace Durables
