#pragma once

#include "platform/db/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// Movement kind of a slip (TISLEM.TUR).
enum class SlipKind { Entry, Exit, WriteOff, Transfer, Opening };

namespace SlipKinds {
QString letter(SlipKind kind); // "G", "Ç", "K", "B", "D"
// False for letters that name no kind.
bool fromLetter(const QString& letter, SlipKind* kind);
// Kind of transaction (CESKOD) a new slip of the kind starts with.
int defaultCeskod(SlipKind kind);
} // namespace SlipKinds

// A slip's header row (TISLEM) by column name, so that a column left null stays null. Columns
// are upper case; the typed getters read null as 0 or empty.
class SlipHeader {
public:
    static const QStringList& columns(); // every column of TISLEM, in table order

    QVariant value(const QString& column) const { return m_values.value(column); }
    void set(const QString& column, const QVariant& value) { m_values.insert(column, value); }
    void clear() { m_values.clear(); }
    const QVariantMap& values() const { return m_values; }

    int kayno() const { return m_values.value(QStringLiteral("KAYNO")).toInt(); }
    int fisno() const { return m_values.value(QStringLiteral("FISNO")).toInt(); }
    QString tur() const { return text(QStringLiteral("TUR")); }
    QDate tarih() const { return m_values.value(QStringLiteral("TARIH")).toDate(); }
    QString bkod() const { return text(QStringLiteral("BKOD")); }
    int ceskod() const { return m_values.value(QStringLiteral("CESKOD")).toInt(); }
    QString acik() const { return text(QStringLiteral("ACIK")); }
    QString text(const QString& column) const { return m_values.value(column).toString(); }

private:
    QVariantMap m_values;
};

// One slip line (TASHAR). stored: the row exists in the open transaction; dirty: edited since.
// Quantity, unit price, VAT rate, VAT and discount are fixed-point values of four decimals.
struct SlipLine {
    int kayno = 0;
    int harno = 0;
    QString heskod;
    int sicil = 0; // 0 also for null
    QString olcu;
    Currency miktar;
    Currency bfiyat;
    Currency kdvor;
    Currency kdv;
    Currency iskonto;
    QString acik;
    int gharno = 0;
    int esicil = 0;

    bool stored = false;
    bool dirty = false;

    // MIKTAR × BFIYAT, to four decimals.
    Currency amount() const;
};

// The totals a slip window shows, read back from the stored lines.
struct SlipTotals {
    Currency goods;    // "Toplam Tutar": sum of the line amounts
    Currency vat;      // "Kdv Tut"
    Currency quantity; // sum of the quantities
    int lineCount = 0;
    Currency discount; // "İskonto"
    Currency subtotal; // "Ara Toplam" = goods + VAT
    Currency general;  // "Genel Toplam" = subtotal − discount
};

// The slip arithmetic shared by entry and exit slips.
namespace SlipArithmetic {
// Line VAT: (BFIYAT × MIKTAR − ISKONTO) × KDVOR / 100, to four decimals, then rounded to two. With
// rate 0 there is no new VAT: the line keeps the amount it has (which may have been typed).
std::optional<Currency> lineVat(Currency miktar, Currency bfiyat, Currency iskonto, Currency kdvor);
// Subtotal and general total from the sums.
SlipTotals totals(Currency goods, Currency vat, Currency quantity, int lineCount, Currency discount);
} // namespace SlipArithmetic
