/*
 * Maps slip kinds to their single-letter TUR codes and back, supplies each kind's starting CESKOD
 * and TISLEM's column list, and holds the line VAT and slip total arithmetic that entry and exit
 * slips share.
 */
#include "slips/sliptypes.h"

QString SlipKinds::letter(SlipKind kind)
{
    switch (kind) {
    case SlipKind::Entry:
        return QStringLiteral("G");
    case SlipKind::Exit:
        return QStringLiteral("Ç");
    case SlipKind::WriteOff:
        return QStringLiteral("K");
    case SlipKind::Transfer:
        return QStringLiteral("B");
    case SlipKind::Opening:
        return QStringLiteral("D");
    }
    // Reached only for a value outside the enum's five kinds; the empty letter matches no kind in
    // fromLetter.
    return {};
}

bool SlipKinds::fromLetter(const QString& letter, SlipKind* kind)
{
    // Compares against letter() itself, so the letters are kept in one place; when nothing
    // matches, *kind is left untouched.
    for (SlipKind k : {SlipKind::Entry, SlipKind::Exit, SlipKind::WriteOff, SlipKind::Transfer, SlipKind::Opening}) {
        if (SlipKinds::letter(k) == letter) {
            *kind = k;
            return true;
        }
    }
    return false;
}

int SlipKinds::defaultCeskod(SlipKind kind)
{
    switch (kind) {
    case SlipKind::Entry:
        return 1;
    case SlipKind::Exit:
        return 10;
    case SlipKind::WriteOff:
        return 13;
    case SlipKind::Transfer:
        return 12;
    case SlipKind::Opening:
        return 1;
    }
    // The fallback after the switch equals the value of Entry and Opening.
    return 1;
}

const QStringList& SlipHeader::columns()
{
    // A function-local static is built once on first call, so the returned reference stays valid
    // for the program's whole life.
    static const QStringList list{"KAYNO",  "FISNO",    "TUR",      "TARIH",  "TUTAR",    "ILKOD",    "ILCEKD",
                                  "BKOD",   "AKOD",     "MKOD",     "MKTAR",  "MKSAY",    "BELTAR",   "BELSAY",
                                  "CESKOD", "KURKOD",   "VERBDKOD", "VERACK", "VERTCKNO", "VERADSOY", "TKADSOY",
                                  "TKGOR",  "TESADSOY", "TESGOR",   "GBKOD",  "GAKOD",    "GMKOD",    "KDV",
                                  "ILGNO",  "MKAYNO",   "ISKONTO",  "ACIK"};
    return list;
}

Currency SlipLine::amount() const
{
    // The discount is not taken off here; lineVat and the totals subtract it.
    return miktar * bfiyat;
}

std::optional<Currency> SlipArithmetic::lineVat(Currency miktar, Currency bfiyat, Currency iskonto, Currency kdvor)
{
    // A zero rate returns nothing at all rather than zero, so the caller keeps the line's existing
    // VAT.
    if (kdvor.isZero())
        return std::nullopt;
    const Currency net = bfiyat * miktar - iskonto;
    // Example: quantity 3, price 10, discount 5, rate 18 gives net 25, and 25 × 18 / 100 = 4.50.
    return ((net * kdvor) / 100).roundTo2();
}

SlipTotals SlipArithmetic::totals(Currency goods, Currency vat, Currency quantity, int lineCount, Currency discount)
{
    SlipTotals t;
    t.goods = goods;
    t.vat = vat;
    t.quantity = quantity;
    t.lineCount = lineCount;
    t.discount = discount;
    t.subtotal = goods + vat;
    // Example: goods 100, VAT 18, discount 10 gives subtotal 118 and general 108.
    t.general = t.subtotal - discount;
    return t;
}
