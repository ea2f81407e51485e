#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The two ledgers of one item: consumables (entries "G", exits "Ç") and durables (entries "G" and
// "D", exits "Ç", "B" and "K").
enum class LedgerKind { Consumables, Durables };

// What a ledger is asked for: the item and the selections of the report window (empty codes and
// month 0 are "TÜMÜ").
struct LedgerQuery {
    LedgerKind kind = LedgerKind::Consumables;
    QString unitCode;
    QString warehouseCode;
    int month = 0;
    QString code; // the item's HESKOD
};

struct LedgerItem {
    QString code; // HESKOD
    QString name; // HPLAN.ACIK
};

// One entry line of a ledger.
struct LedgerEntry {
    int kayno = 0;
    int harno = 0;
    int fisno = 0;
    QDate date;            // TARIH of the slip
    QString kind;          // CESIT, the name of the kind of transaction
    QString firm;          // FIRMA of the header's KURKOD: where the goods came from
    QString unitName;      // BIRIM of the header's unit
    QVariant registry;     // SICIL
    QVariant keptRegistry; // ESICIL
    Currency quantity;     // MIKTAR
    Currency price;        // BFIYAT
    Currency amount;       // TUTAR = quantity × price
    Currency increase;     // ARTIS of the ledger: quantity × the line's increase per unit
    Currency total;        // TOPLAM = amount + increase

    // The registry number the durables ledger prints: SICIL, or ESICIL when SICIL is 0.
    QString registryText() const;
};

// One exit line of a ledger.
struct LedgerExit {
    int kayno = 0;
    int harno = 0;
    int fisno = 0;
    QDate date;
    QString type;          // TUR of the slip
    QString kind;          // CESIT
    QString unitName;      // BIRIM of the header's unit
    QVariant keptRegistry; // ESICIL
    QString subUnit;       // BIRDET of the header's VERBDKOD
    QString recipient;     // VERADSOY
    QString recipientId;   // VERTCKNO
    QString receivingUnit; // BIRIM of the header's GBKOD (a transfer's receiving unit)
    Currency quantity;
    Currency price;
    Currency amount; // TUTAR = quantity × price
    // VERYER, "where and to whom": see LedgerFigures::exits().
    QString destination;
};

struct LedgerTotals {
    Currency enteredQuantity;
    Currency enteredAmount; // prices only: value increases are not in it
    Currency exitedQuantity;
    Currency exitedAmount;

    Currency remainingQuantity() const { return enteredQuantity - exitedQuantity; }
};

// One line of a printed ledger: the i-th entry beside the i-th exit, unrelated to each other.
// -1 leaves that half blank.
struct LedgerLine {
    int entry = -1;
    int exit = -1;
};

// The figures of the consumables and durables ledgers, read set-based: one statement for the
// entries, one for the exits and one for both totals, whatever the number of lines; the names
// (kind of transaction, firm, units, sub-unit, a transfer's receiving unit) are joined in.
//
// Both halves are in slip date order, then slip number, then line number.
class LedgerFigures {
public:
    explicit LedgerFigures(QSqlDatabase db) : m_db(db) {}

    // Consumables: the "150" codes with a line on a slip of the unit and warehouse; with neither
    // chosen, the "150" codes on any slip line. Durables: every other code on any slip line (unit
    // and warehouse are not asked). By name, then code; codes outside the code plan are left out.
    DbError items(LedgerKind kind, const QString& unitCode, const QString& warehouseCode,
                  QList<LedgerItem>* items) const;
    // The first code of the plan with exactly this name; empty when there is none.
    DbError codeOfName(const QString& name, QString* code) const;

    DbError entries(const LedgerQuery& query, QList<LedgerEntry>* entries) const;
    // The destination of an exit: on the consumables ledger sub-unit, recipient and ID number;
    // on the durables ledger the same for a write-off ("K"), the receiving unit for a transfer
    // ("B") and nothing for an issue ("Ç").
    DbError exits(const LedgerQuery& query, QList<LedgerExit>* exits) const;
    DbError totals(const LedgerQuery& query, LedgerTotals* totals) const;

    // As many lines as the longer half.
    static QList<LedgerLine> pair(qsizetype entries, qsizetype exits);
    // Sub-unit, recipient and ID number joined by blanks and cut to 40 characters, without blanks
    // at the ends.
    static QString destinationText(const QString& subUnit, const QString& recipient, const QString& recipientId);

private:
    QSqlDatabase m_db;
};
