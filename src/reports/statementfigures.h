#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// What the account statements (one row per second-level code and measure) and the final account
// summary (one row per code of a chosen level and measure) are asked for. Empty codes are "TÜMÜ".
struct StatementQuery {
    // The code level of the rows: "Tümü" (every code of the plan), "I. Düzey" … "V. Düzey".
    enum class Level { All, Level1, Level2, Level3, Level4, Level5 };

    // The account statements print next year's amount as total − exited; the summary as carried
    // over + entered − exited (they differ when the carried-over figures come from the previous
    // year's database).
    enum class Form { Statements, Summary };

    Form form = Form::Statements;
    Level level = Level::Level2;
    QString unitCode;
    QString warehouseCode;
    // The beginning of the line codes taken: the item chosen on the statements, the account
    // group on the summary.
    QString codePrefix;
    bool withoutTransfers = false; // "Birimler Arası İşlem Dışı"
    bool inflation = false;        // "Enflasyon Düzelte Dahil"

    // Length of the level's codes; 0 for "Tümü".
    static int levelLength(Level level);
};

// One row: a plan code and the measure of the lines summed in it, with the year's figures.
struct StatementRow {
    QString code;    // HESKOD: the plan code of the row
    QString name;    // ACIK
    QString measure; // OLCU of the lines; lines without a measure make a row of their own
    bool noMeasure = false;

    Currency totalQuantity; // TOPMIK: every entry line ("G", "D")
    Currency totalAmount;   // TOPTUT
    Currency increase;      // ARTIS: value increases of the entry lines

    Currency carriedQuantity; // DEVMIK: carried over from last year
    Currency carriedAmount;   // DEVTUT
    Currency carriedIncrease;
    Currency carriedVat;
    Currency enteredQuantity; // MIKTAR: entered during the year
    Currency enteredAmount;   // TUTAR
    Currency enteredIncrease;
    Currency enteredVat;
    Currency exitedQuantity; // CIKMIK: exited during the year
    Currency exitedAmount;   // CIKTUT
    Currency exitedIncrease;
    Currency exitedVat;

    // Derived by finish().
    Currency nextQuantity;   // DEV1MIK = TOPMIK − CIKMIK
    Currency nextAmount;     // DEV1TUT
    Currency carriedTotal;   // DEVTOP
    Currency enteredTotal;   // YILTOP
    Currency exitedTotal;    // CIKTOP
    Currency nextTotal;      // DEV1TOP
    Currency grandTotal;     // GENTOP
    Currency carriedWithVat; // DEVTUTKDV
    Currency nextWithVat;    // TOPLAM
};

// The figures of the account statements and the final account summary.
//
// Rules of the program:
// - A row is a plan code of the level and a measure that has at least one entry line ("G", "D")
//   under the selections; a slip line counts under the plan code its item code begins with, on
//   "Tümü" under every such code (each of its ancestors and itself).
// - Carried over: "D" lines and lines of the opening entry slip ("G" with slip number 1, written
//   by the year-end carry-forward). Entered: "G" with a slip number above 1. Exited: "Ç", "B" and
//   "K". Without transfers the entries leave out kinds 8 and 12 (the row's totals) and kind 8
//   (the year's entries), and the exits are "Ç" and "K"; the carried-over lines are never
//   filtered by kind.
// - Every figure follows every selection, the code prefix included: with an item chosen, the
//   carried-over, entered and exited figures are those of the chosen item, like the row's totals.
// - Amounts: the year's printed amounts (DEVTOP, YILTOP, CIKTOP, GENTOP) add the value increases
//   of their own lines when the inflation switch is on; next year's amount is then carried over +
//   entered − exited. With the switch off next year's amount is total − exited.
// - With VAT: carried over + its VAT; next year's amount with VAT is that, plus the year's
//   entries and their VAT, less the exits and their VAT, all with or without the increases alike;
//   0 whenever next year's amount is 0.
//
// rows() computes every figure in one grouped statement: the lines of the year are read once,
// summed per line code and measure with conditional sums, and rolled up to the plan codes of the
// level through the plan's key. rowsPerRow() is the plain definition: the rows, then three
// statements per row; it exists to check the grouped form and to measure it.
class StatementFigures {
public:
    explicit StatementFigures(QSqlDatabase db) : m_db(db) {}

    DbError rows(const StatementQuery& query, QList<StatementRow>* rows) const;
    DbError rowsPerRow(const StatementQuery& query, QList<StatementRow>* rows) const;

    // The previous-year variant of the summary: the carried-over figures of each row become what
    // the previous year's database (this object's) left: its carried over + entered − exited,
    // under the same code, measure, unit, warehouse and transfer rules. The previous year's
    // write-offs count as exits like its other exits. The carried-over VAT becomes the VAT of
    // those three sums likewise; there are no increases in them. One grouped statement over the
    // previous year's lines; the rows are finished again.
    DbError carryFromPreviousYear(const StatementQuery& query, QList<StatementRow>* rows) const;
    DbError carryFromPreviousYearPerRow(const StatementQuery& query, QList<StatementRow>* rows) const;

    // The derived amounts of a row (see the class comment).
    static void finish(StatementRow& row, const StatementQuery& query);

private:
    QSqlDatabase m_db;
};
