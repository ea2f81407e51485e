#pragma once

// The slips of the ledger tests, written straight into the tables as saved slips leave them: one
// year of a pen (consumable) and of carpets (durable) in one unit, with the movements the ledgers
// must leave out and a second unit beside it.
//
// Pens, unit B01, warehouse 01 unless said:
//   entries  "G" 1  02.01  kind 2 (carried over)  10 × 2,50
//            "G" 5  10.03  kind 1, firm 1          20 × 3,00
//            "G" 7  20.03  kind 1, firm 1           4 × 3,25
//   exits    "Ç" 2  15.01   2 × 2,50      "Ç" 6  12.03   5 × 3,00 (a recipient text of 56 characters)
//            "Ç" 8  25.03   3 × 3,00      "Ç" 9  05.04   1 × 3,25      "Ç" 10 06.05   2 × 3,25
//   never in the ledger: "D" 100 pens, "K" 1 pen, "B" 1 pen of B01; B02 has its own entry of 7.
// Carpets, unit B01:
//   entries  "G" 11 05.02  registry 101, 2 × 100,00, increase 10 per piece, firm 1
//            "D" 12 15.06.2025 registry 0, kept registry 77, 1 × 450,00 (carried over)
//   exits    "Ç" 13 01.03  issue to Ayşe Yılmaz      "B" 14 02.03  transfer to B02
//            "K" 15 03.03  write-off, sub-unit, Ali Veli
#include "stockfixture.h"

// Headers are written with designated initializers; the fields left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <QDate>

class LedgerFixture : public StockFixture {
public:
    explicit LedgerFixture(QSqlDatabase db) : StockFixture(db), m_ledgerDb(db) {}

    static inline const QString pen = QStringLiteral("150.01.01.01");                   // "Roller Kalemler"
    static inline const QString carpet = QStringLiteral("255.01.01.01.01");             // "İpek Halılar"
    static inline const QString longName = QStringLiteral("MEHMET ALİ KARAMUSTAFAOĞL"); // 25 characters

    struct Header {
        QString type;
        int fisno = 0;
        QDate date;
        int kind = 1; // CESKOD
        QString unit = QStringLiteral("B01");
        QString warehouse = QStringLiteral("01");
        QVariant firm;    // KURKOD
        QVariant subUnit; // VERBDKOD
        QString recipient;
        QString recipientId;
        QString receivingUnit; // GBKOD
    };

    // A slip header with every column the ledgers read; returns its record number.
    int header(const Header& h)
    {
        const int kayno = next(QStringLiteral("SELECT MAX(KAYNO) FROM TISLEM"));
        exec(QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD, KURKOD, VERBDKOD, "
                            "VERADSOY, VERTCKNO, GBKOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {kayno, h.fisno, h.type, h.date, h.unit, h.warehouse, h.kind, h.firm, h.subUnit, h.recipient,
              h.recipientId, h.receivingUnit});
        return kayno;
    }

    // One line; increase is the value increase per piece (ARTIS).
    int ledgerLine(int kayno, const QString& code, double quantity, double price, const QVariant& registry = 0,
                   const QVariant& keptRegistry = 0, const QVariant& increase = {})
    {
        const int harno = next(QStringLiteral("SELECT MAX(HARNO) FROM TASHAR"));
        exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, ESICIL, "
                            "ARTIS) VALUES (?, ?, ?, ?, 'ADET', ?, ?, 18, ?, ?)"),
             {kayno, harno, code, registry, quantity, price, keptRegistry, increase});
        return harno;
    }

    int slip(const Header& h, const QString& code, double quantity, double price)
    {
        return ledgerLine(header(h), code, quantity, price);
    }

    bool year()
    {
        unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER"), QStringLiteral("M01"),
             QStringLiteral("MERKEZ MUHASEBE"));
        unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ"), QStringLiteral("M02"),
             QStringLiteral("İL MUHASEBE"));
        warehouse(QStringLiteral("01"), QStringLiteral("MERKEZ AMBARI"), QStringLiteral("B01"));
        warehouse(QStringLiteral("02"), QStringLiteral("DESTEK AMBARI"), QStringLiteral("B02"));
        exec(QStringLiteral("INSERT INTO FIRMA (FKOD, FIRMA, TUR) VALUES (1, 'ÖZGÜVEN KIRTASİYE LTD.', 'T')"));
        exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (1, 'BİLGİ İŞLEM ŞUBESİ', 'B01')"));

        const QString g = QStringLiteral("G");
        const QString c = QStringLiteral("Ç");
        slip({.type = g, .fisno = 1, .date = QDate(2026, 1, 2), .kind = 2}, pen, 10, 2.5);
        slip({.type = g, .fisno = 5, .date = QDate(2026, 3, 10), .firm = 1}, pen, 20, 3);
        slip({.type = g, .fisno = 7, .date = QDate(2026, 3, 20), .firm = 1}, pen, 4, 3.25);
        slip({.type = c, .fisno = 2, .date = QDate(2026, 1, 15), .kind = 10}, pen, 2, 2.5);
        slip({.type = c,
              .fisno = 6,
              .date = QDate(2026, 3, 12),
              .kind = 10,
              .subUnit = 1,
              .recipient = longName,
              .recipientId = QStringLiteral("12345678901")},
             pen, 5, 3);
        slip({.type = c, .fisno = 8, .date = QDate(2026, 3, 25), .kind = 10}, pen, 3, 3);
        slip({.type = c, .fisno = 9, .date = QDate(2026, 4, 5), .kind = 10}, pen, 1, 3.25);
        slip({.type = c, .fisno = 10, .date = QDate(2026, 5, 6), .kind = 10}, pen, 2, 3.25);
        slip({.type = QStringLiteral("D"), .fisno = 3, .date = QDate(2026, 1, 2), .kind = 2}, pen, 100, 2);
        slip({.type = QStringLiteral("K"), .fisno = 4, .date = QDate(2026, 3, 5), .kind = 13}, pen, 1, 3);
        slip({.type = QStringLiteral("B"),
              .fisno = 11,
              .date = QDate(2026, 3, 6),
              .kind = 12,
              .receivingUnit = QStringLiteral("B02")},
             pen, 1, 3);
        slip({.type = g,
              .fisno = 1,
              .date = QDate(2026, 3, 1),
              .unit = QStringLiteral("B02"),
              .warehouse = QStringLiteral("02")},
             pen, 7, 3);
        slip({.type = g, .fisno = 5, .date = QDate(2026, 3, 10)}, QStringLiteral("150.01.01.02"), 9, 1);

        ledgerLine(header({.type = g, .fisno = 11, .date = QDate(2026, 2, 5), .firm = 1}), carpet, 2, 100, 101, 0, 10);
        ledgerLine(header({.type = QStringLiteral("D"), .fisno = 12, .date = QDate(2025, 6, 15), .kind = 2}), carpet, 1,
                   450, 0, 77);
        ledgerLine(header({.type = c,
                           .fisno = 13,
                           .date = QDate(2026, 3, 1),
                           .kind = 11,
                           .subUnit = 1,
                           .recipient = QStringLiteral("Ayşe Yılmaz"),
                           .recipientId = QStringLiteral("11111111111")}),
                   carpet, 1, 100, 0, 101);
        ledgerLine(header({.type = QStringLiteral("B"),
                           .fisno = 14,
                           .date = QDate(2026, 3, 2),
                           .kind = 12,
                           .recipient = QStringLiteral("Can Demir"),
                           .recipientId = QStringLiteral("33333333333"),
                           .receivingUnit = QStringLiteral("B02")}),
                   carpet, 1, 100, 0, 101);
        ledgerLine(header({.type = QStringLiteral("K"),
                           .fisno = 15,
                           .date = QDate(2026, 3, 3),
                           .kind = 13,
                           .subUnit = 1,
                           .recipient = QStringLiteral("Ali Veli"),
                           .recipientId = QStringLiteral("22222222222")}),
                   carpet, 1, 450, 0, 77);
        return error.isEmpty();
    }

private:
    QSqlDatabase m_ledgerDb;

    // The key after the highest one written.
    int next(const QString& highest)
    {
        QSqlQuery q(m_ledgerDb);
        return q.exec(highest) && q.next() ? q.value(0).toInt() + 1 : 1;
    }
};
