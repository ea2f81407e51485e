/*
 * Describes the consumables ledger's page by passing its title, its spaced-out heading and its two
 * column halves to LedgerPrintout::definition. It then replaces the summary band with a single
 * form-number line. Each column's field name must match a work table column from
 * ConsumablesLedgerLogic.
 */
#include "reports/consumablesledgerprintout.h"

#include "reports/ledgerprintout.h"

ReportDefinition ConsumablesLedgerPrintout::definition(const ReportHeaderBlock::Values& header)
{
    using Column = LedgerPrintout::Column;
    // The date and number columns of both halves are grouped under this slip heading.
    const QString slip = QStringLiteral("TAŞINIR İŞLEM FİŞİ (7)");
    const QString money = QStringLiteral("#,0.00");
    // Entry columns add up to 116 mm; the exit half, with its 48 mm destination column, adds up to
    // 161 mm.
    const QList<Column> entryHalf{
        Column::number(12, QStringLiteral("GİRİŞ SIRA NO"), QStringLiteral("GSNO")),
        Column::text(17, QStringLiteral("TARİH"), QStringLiteral("GTAR")).under(slip),
        Column::number(11, QStringLiteral("NO"), QStringLiteral("GNO")).under(slip),
        Column::text(24, QStringLiteral("İŞLEM ÇEŞİDİ (8)"), QStringLiteral("GACK")),
        Column::number(15, QStringLiteral("MİKTAR"), QStringLiteral("GMIK")),
        Column::number(17, QStringLiteral("BİRİM FİYATI"), QStringLiteral("GFIY"), money),
        Column::number(20, QStringLiteral("TUTARI"), QStringLiteral("GTUT"), money),
    };
    const QList<Column> exitHalf{
        Column::number(12, QStringLiteral("ÇIKIŞ SIRA NO"), QStringLiteral("CSNO")),
        Column::text(17, QStringLiteral("TARİHİ"), QStringLiteral("CTAR")).under(slip),
        Column::number(11, QStringLiteral("NO"), QStringLiteral("CNO")).under(slip),
        Column::text(24, QStringLiteral("İŞLEM ÇEŞİDİ (9)"), QStringLiteral("CACK")),
        Column::text(48, QStringLiteral("NEREYE/KİME VERİLDİĞİ VEYA GÖNDERİLDİĞİ (9)"), QStringLiteral("CACK1")),
        Column::number(15, QStringLiteral("MİKTARI"), QStringLiteral("CMIK")),
        Column::number(15, QStringLiteral("BİRİM FİYATI"), QStringLiteral("CFIY")),
        Column::number(19, QStringLiteral("TUTARI"), QStringLiteral("CTUT")),
    };
    ReportDefinition d = LedgerPrintout::definition(
        QStringLiteral("TÜKETİM MALZEMELERİ DEFTERİ"),
        QStringLiteral("T  Ü  K  E  T  İ  M    M  A  L  Z  E  M  E  L  E  R  İ    D  E  F  T  E  R  İ"), header,
        entryHalf, exitHalf, 6, 7);
    // Whatever summary LedgerPrintout set is replaced by this 7 mm band.
    d.summary = ReportBand(7);
    d.summary.add(ReportElement::text({0, 1, 60, 5}, QStringLiteral("T.M.Y. Örnek No:1")));
    return d;
}
