#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Kinds of goods the stock status list and its picker show.
enum class StockKind {
    Consumables, // "Tüketim Malzemesi": entry lines of "150" codes
    Fixtures,    // "Demirbaşlar": "253" and "255" without "253.02.04"
    Vehicles,    // "Taşıt ve İş Makinaları": "254" and "253.02.04"
    Durables     // "Demirbaş, Taşıt ve İş Makinaları": every durable code
};

// One stock lot: consumables are one (unit, code, measure, price, VAT rate) combination, durables
// one registry number in one unit.
struct StockLot {
    QString unit;        // BKOD of the entry slips
    QString code;        // HESKOD
    QString name;        // ACIK
    qint64 registry = 0; // SICIL; 0 for consumables
    QString measure;     // OLCU
    Currency price;      // BFIYAT
    Currency vatRate;    // KDVOR
    Currency discount;   // ISKONTO, summed over the lot's entry lines
    Currency entered;    // GMIK
    Currency exited;     // CMIK
    Currency custody;    // ZMIK
    Currency remaining;  // MEVMIK
    QString description; // ACIKLAMA: make, model and plate of a machine or vehicle
    QString unitName;    // BRMADI

    bool consumable() const;
};

struct LotQuery {
    enum class Order { Registry, Code, Name, Unit }; // "Sicil No", "Hesap Kodu", "Hesap Adı", "Birim Kodu"

    StockKind kind = StockKind::Consumables;
    QString unitCode;    // empty: every unit
    QString codePrefix;  // "Hesap Kodu"
    QString namePart;    // "Hesap Adı"
    qint64 registry = 0; // "Sicil No", durable kinds only; 0: none
    Order order = Order::Code;
    bool inStockOnly = false; // "Ambarda Bulunan": lots with nothing left are left out
};

// One row of the stock list: entries, exits, custody and stock of an item code at a level of the
// code plan, per unit or for the whole institution.
struct StockRow {
    QString unit; // BKOD; empty when not per unit
    QString code; // HKOD at the chosen level
    QString name;
    Currency entered; // TOPMIK
    Currency exited;  // CIKMIK
    Currency custody; // ZMIK
    Currency stock;   // KALMIK
    QString unitName; // BRMADI

    bool consumable() const;
};

struct StockListQuery {
    enum class Kind { All, Consumables, Durables }; // "Tümü", "Tüketim Malzemesi", "Dayanıklı Taşınır"
    // "Tümü", "Ana Hesap", "I. Düzey" … "V. Düzey"
    enum class Level { All, Account, Level1, Level2, Level3, Level4, Level5 };

    QString unitCode;
    QString warehouseCode;
    QString codePrefix;
    QString namePart;
    Kind kind = Kind::All;
    Level level = Level::All;
    bool perUnit = true;      // "Birim Bazında"
    bool unitOrder = false;   // "Sıralama" "Birim Kodu" (per unit only)
    bool inStockOnly = false; // "Stok Durumu" "Ambarda Bulunan": rows with stock above 0

    // Length of the level's codes (0 for "Tümü").
    static int levelLength(Level level);
    // Levels whose rows total the entries of every code under them; the others take only lines
    // coded with the row's code itself.
    static bool levelTakesSubCodes(Level level);
};

// The stock figures of the stock status list, the stock picker and the stock list.
//
// Stock is never stored: entries, exits and custody are summed from the slip and custody lines,
// as fixed-point values of four decimals (the statements add NUMERIC(18,4), the rest is Currency).
// The figures are computed with a fixed number of grouped statements whatever the number of
// rows: the lots, their exits and their custody, merged by their keys; the stock list in one.
//
// Matching rules:
// - consumable lot: exits are exit lines ("Ç") of the lot's unit with the same code, unit price,
//   measure and VAT rate; remaining = entered − exited. A missing registry number and 0 are the
//   same, and the discount is summed over the lot, so lots are exactly what exits can tell apart.
// - durable lot: exits are write-off and transfer lines ("K", "B") of the lot's unit with the
//   same code and registry number; custody is the custody lines with the same code and registry
//   number (released lines carry 0); remaining = entered − custody − exited.
// - stock list row: exits and custody are taken from the same lines the row's entries come from:
//   the same code matching (the row's code as prefix at the account and first two levels, the
//   exact code otherwise), the chosen unit (the row's unit when per unit) and, for slip lines, the
//   chosen warehouse. Consumables: exits "Ç", no custody; durables: "K"/"B" lines with a kept
//   registry number, custody documents in state "Z" with a registry number.
//
// lotsPerRow() and stockRowsPerRow() compute the same figures with one statement per lot or row,
// the plain definition; they exist to check the grouped form and to measure it.
class StockFigures {
public:
    explicit StockFigures(QSqlDatabase db) : m_db(db) {}

    DbError lots(const LotQuery& query, QList<StockLot>* lots) const;
    DbError lotsPerRow(const LotQuery& query, QList<StockLot>* lots) const;

    // What left each durable lot of the query's durable kind (the matching rules above): the
    // quantities of the lot unit's write-off and transfer lines by durableLotKey(). The query's
    // unit, code prefix and registry number narrow the lines read.
    DbError durableExits(const LotQuery& query, QHash<QString, Currency>* exits) const;
    // A durable lot's key: unit, code and registry number, compared as the database compares them.
    static QString durableLotKey(const QString& unit, const QString& code, qint64 registry);

    DbError stockRows(const StockListQuery& query, QList<StockRow>* rows) const;
    DbError stockRowsPerRow(const StockListQuery& query, QList<StockRow>* rows) const;

    // The VAT rate of the first entry line ("G", "D") with this code, unit price and measure.
    std::optional<Currency> entryVatRate(const QString& code, Currency price, const QString& measure,
                                         DbError* error = nullptr) const;

    // A name part as the name searches compare it: "%" + upper-cased in Turkish + "%".
    static QString namePattern(const QString& namePart);
    // "UPPER(column COLLATE PXW_TURK) LIKE ?" for the pattern above on a name column of the code
    // plan, its parameter wide enough for the longest name with its wildcards.
    static QString nameCondition(const QString& column);
    // Whether a typed code prefix and name part can match anything: neither longer than its
    // column (item codes, names of the plan) nor holding a letter the database cannot hold. A
    // search that cannot match is an empty list, without asking the database.
    static bool typedPartsCanMatch(const QString& codePrefix, const QString& namePart);
    static constexpr int codeLength = 25; // TASHAR.HESKOD, ZIMHAR.HESKOD
    static constexpr int nameLength = 75; // HPLAN.ACIK

    // The lots of `all` that the typed parts of `query` select ("Hesap Kodu", "Hesap Adı", "Sicil
    // No"), by the rules of the lot statement: the code starts with the prefix, the name upper-cased
    // in Turkish is LIKE the name pattern ("%" and "_" stay wildcards), the registry number is equal
    // (durable kinds). `all` was read with the same query without those parts; its order is kept.
    static QList<StockLot> narrowLots(const QList<StockLot>& all, const LotQuery& query);
    // The same query without the typed parts: what narrowLots() narrows.
    static LotQuery withoutTypedParts(LotQuery query);

private:
    // The lots or rows with their entered quantities; the flags mark keys holding a null.
    DbError readLots(const LotQuery& query, QList<StockLot>* lots, QList<bool>* nullKeys) const;
    DbError readStockRows(const StockListQuery& query, QList<StockRow>* rows, QList<bool>* nullUnits) const;
    // Unit code (without trailing blanks) → unit name.
    DbError readUnitNames(QHash<QString, QString>* names) const;

    QSqlDatabase m_db;
};
