#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The rules of the item code plan (HPLAN) that every window shares: splitting codes into levels,
// item names, which codes a line or a picker may take, how consumables are told from durables,
// the VAT rate of a line's code and the default measure of a new line.
//
// Codes are dotted texts of up to 21 characters: a 3-digit account, then up to six 2-digit groups
// (levels of 3, 6, 9, 12, 15, 18 and 21 characters). Nothing here shows a message; the checks
// hand their warning text back to the window.
class CodePlan {
public:
    // How long a full detail code is for the lines being typed: entry slips carry codes of all
    // seven levels, exit, write-off and transfer slips (and custody and request lines) stop at 18.
    enum class DetailLength { Entry = 21, Outgoing = 18 };
    // Which code picker chooses: the general one refuses parents up to 20 characters long, the
    // durable one only parents shorter than 14 characters.
    enum class Picker { General, Durable };

    // Outcome of a code check. message holds the exact warning for the window to show.
    struct Check {
        enum Status { Accepted, UnknownCode, NotDetail, Failed };
        Status status = Accepted;
        QString message;
        DbError error; // Failed: the database error

        bool accepted() const { return status == Accepted; }
    };

    static const QString unknownCodeMessage; // "DİKKAT! Hesap Kodu Hatalı.."
    static const QString notDetailMessage;   // "DİKKAT! Detay Hesap için İşlem Yapmalısınız.."
    // Rate a matching plan row gives when its own rate is 0 or less.
    static constexpr double fallbackVatRate = 18.0;

    explicit CodePlan(QSqlDatabase db) : m_db(db) {}

    // splitCode: always five parts. The first is the text up to the first ".", the second the text up
    // to the second, and so on; parts after the last "." found are empty, and whatever follows a
    // fifth "." is dropped. Also splits the database version text ("25.001" gives "25", "001").
    static QStringList splitCode(const QString& text);

    // The seven columns of the code list window: the account (first 3 characters), levels I to V
    // (splitCode of the code from its 5th character on) and level VI (characters 20 and 21).
    static QStringList displayLevels(const QString& code);

    // The three consumable tests, each kept where its callers use it:
    // the first three characters are "150" (slip windows, most statements and lists);
    static bool isConsumable150(const QString& code) { return code.startsWith(QLatin1String("150")); }
    // the code starts with "15" (deletion checks of the slip and opening-inventory lists, the
    // consistency check, the custody lists);
    static bool isConsumable15(const QString& code) { return code.startsWith(QLatin1String("15")); }
    // the code starts with "1" (durable code picker, registry numbering on saving an entry slip).
    static bool isConsumable1(const QString& code) { return code.startsWith(QLatin1Char('1')); }

    // The item name of a code; empty when the code is not in the plan.
    QString itemName(const QString& code, DbError* error = nullptr) const;

    // A code typed on a slip line: it must be in the plan, and no other code may lie under it.
    // A code of the full length is compared as it is, a shorter one as a prefix.
    Check checkLineCode(const QString& code, DetailLength fullLength) const;

    // A code chosen in a picker: refused when it is short enough for the picker's rule and some
    // plan code starts with it followed by ".".
    Check checkPickedCode(const QString& code, Picker picker) const;

    // True when some plan code starts with the code followed by ".".
    std::optional<bool> hasSubCodes(const QString& code, DbError* error = nullptr) const;

    // vatRateOf: the VAT rate a line with this code takes from the plan, or nothing when no plan
    // row with a rate lies on the code's path (the line then keeps its rate).
    std::optional<double> vatRateOf(const QString& code, DbError* error = nullptr) const;

    // The matching step of vatRateOf over plan rows (code, rate) that carry a rate: the rate of
    // the longest row code that is a prefix of the code (the code itself included), 18 when that
    // rate is 0 or less; nothing when no row code is a prefix.
    static std::optional<double> matchVatRate(const QString& code, const QList<std::pair<QString, double>>& rows);

    // The measure a new line takes when its own is blank: the first measure in order.
    QString defaultMeasure(DbError* error = nullptr) const;
    // The line's measure when it is not blank, else the default measure.
    QString measureOrDefault(const QString& measure, DbError* error = nullptr) const;

private:
    std::optional<int> count(const char* sql, const QString& value, DbError* error) const;

    QSqlDatabase m_db;
};
