#pragma once

// The year of the statement tests, written straight into the tables as saved slips leave them.
//
// Unit B01 ("MALİ HİZMETLER", warehouse 01), unit B02 ("DESTEK HİZMETLERİ", warehouse 02):
//   "G" 1  kind 2  B01  150.01.01.01 ADET 10 × 2,50  VAT 4,50      (the opening entry slip)
//   "D" 3  kind 2  B01  255.01.01.01.01 ADET 2 × 100  VAT 36, increase 10 a piece
//   "G" 5  kind 1  B01  150.01.01.01 ADET 20 × 3  VAT 10,80; 150.01.01.01 KG 3 × 4  VAT 2,16;
//                       150.01.02.01 KG 4 × 5  VAT 3,60
//   "Ç" 6  kind 10 B01  150.01.01.01 ADET 5 × 3  VAT 2,70; 150.01.01.02 ADET 1 × 9;
//                       150.01.02.01 KG 4 × 5 (no VAT)
//   "K" 7  kind 13 B01  255.01.01.01.01 ADET 1 × 100  VAT 18, increase 10 a piece
//   "B" 8  kind 12 B01  150.01.01.01 ADET 2 × 2,50  VAT 0,90        (transfer to B02)
//   "G" 9  kind 8  B02  150.01.01.01 ADET 2 × 2,50  VAT 0,90        (its mirror entry)
//   "Ç" 10 kind 10 B01  150.02.01 ADET 1 × 7                          (a code without entries)
//   "G" 12 kind 1  B01  255.01.01.01.01 ADET 1 × 300  VAT 54, increase 5 a piece
#include "stockfixture.h"

class StatementFixture : public StockFixture {
public:
    explicit StatementFixture(QSqlDatabase db) : StockFixture(db) {}

    int header(const QString& type, int fisno, int kind, const QString& unit = QStringLiteral("B01"),
               const QString& warehouse = QStringLiteral("01"), const QDate& date = QDate(2026, 3, 10))
    {
        const int kayno = ++m_kayno;
        exec(QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {kayno, fisno, type, date, unit, warehouse, kind});
        return kayno;
    }

    void statementLine(int kayno, const QString& code, const QString& measure, double quantity, double price,
                       const QVariant& vat = {}, const QVariant& increase = {})
    {
        exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, "
                            "ARTIS) VALUES (?, ?, ?, 0, ?, ?, ?, 18, ?, ?)"),
             {kayno, ++m_harno, code, measure, quantity, price, vat, increase});
    }

    bool year()
    {
        unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER"), QStringLiteral("M01"),
             QStringLiteral("MERKEZ MUHASEBE"));
        unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ"), QStringLiteral("M02"),
             QStringLiteral("İL MUHASEBE"));
        warehouse(QStringLiteral("01"), QStringLiteral("ANA AMBAR"), QStringLiteral("B01"));
        warehouse(QStringLiteral("02"), QStringLiteral("YAN AMBAR"), QStringLiteral("B02"));
        const QString pen = QStringLiteral("150.01.01.01");
        const QString carpet = QStringLiteral("255.01.01.01.01");
        const QString stencil = QStringLiteral("150.01.02.01");
        const QString adet = QStringLiteral("ADET");
        const QString kg = QStringLiteral("KG");

        statementLine(header(QStringLiteral("G"), 1, 2), pen, adet, 10, 2.5, 4.5);
        statementLine(header(QStringLiteral("D"), 3, 2), carpet, adet, 2, 100, 36, 10);
        int s = header(QStringLiteral("G"), 5, 1);
        statementLine(s, pen, adet, 20, 3, 10.8);
        statementLine(s, pen, kg, 3, 4, 2.16);
        statementLine(s, stencil, kg, 4, 5, 3.6);
        s = header(QStringLiteral("Ç"), 6, 10);
        statementLine(s, pen, adet, 5, 3, 2.7);
        statementLine(s, QStringLiteral("150.01.01.02"), adet, 1, 9);
        statementLine(s, stencil, kg, 4, 5);
        statementLine(header(QStringLiteral("K"), 7, 13), carpet, adet, 1, 100, 18, 10);
        statementLine(header(QStringLiteral("B"), 8, 12), pen, adet, 2, 2.5, 0.9);
        statementLine(header(QStringLiteral("G"), 9, 8, QStringLiteral("B02"), QStringLiteral("02")), pen, adet, 2, 2.5,
                      0.9);
        statementLine(header(QStringLiteral("Ç"), 10, 10), QStringLiteral("150.02.01"), adet, 1, 7);
        statementLine(header(QStringLiteral("G"), 12, 1), carpet, adet, 1, 300, 54, 5);
        return error.isEmpty();
    }

private:
    int m_kayno = 0;
    int m_harno = 0;
};
