/*
 * Describes the durables ledger printout as two lists of columns, the entry half and the exit
 * half. Each column names its width, its caption and its work-table field. Both lists go to
 * LedgerPrintout::definition with the report's titles and header values, and the result then gets
 * a smaller font.
 */
#include "reports/durablesledgerprintout.h"

#include "reports/ledgerprintout.h"

ReportDefinition DurablesLedgerPrintout::definition(const ReportHeaderBlock::Values& header)
{
    using Column = LedgerPrintout::Column;
    // Shared captions: columns built with under(slip) or under(document) are grouped beneath
    // these.
    const QString slip = QStringLiteral("TAŞINIR İŞLEM FİŞİ (7)");
    const QString document = QStringLiteral("KARŞILIĞINDA ALINAN/DÜZENLENEN BELGENİN (14)");
    const QString money = QStringLiteral("#,0.00");
    // Ten columns; the first numbers the lines itself and names no field. The widths here add up
    // to 139, and to 138 in the exit half.
    const QList<Column> entryHalf{
        Column::lineNumber(7, QStringLiteral("SIRA NO")),
        Column::text(14, QStringLiteral("TARİH"), QStringLiteral("GTAR")).under(slip),
        Column::number(9, QStringLiteral("NO"), QStringLiteral("GNO")).under(slip),
        Column::text(14, QStringLiteral("SİCİL NUMARASI (8)"), QStringLiteral("GSCNO")),
        Column::text(16, QStringLiteral("İŞLEM ÇEŞİDİ (9)"), QStringLiteral("GCES")),
        Column::text(17, QStringLiteral("NEREDEN GELDİĞİ  (10)"), QStringLiteral("GNGEL")),
        Column::number(16, QStringLiteral("BİRİM FİYATI"), QStringLiteral("GBFIY"), money),
        Column::number(11, QStringLiteral("MİKTAR (11)"), QStringLiteral("GMIK")),
        Column::number(18, QStringLiteral("DEĞER ARTIRICI HARCAMALAR (12)"), QStringLiteral("GHAR"), money),
        Column::number(17, QStringLiteral("TOPLAM DEĞER (13)"), QStringLiteral("GTUT"), money),
    };
    // Nine columns, whose first three share the document caption. CCINS and COZEL come from the
    // work table as empty text on every exit line.
    const QList<Column> exitHalf{
        Column::text(9, QStringLiteral("CİNSİ"), QStringLiteral("CCINS")).under(document),
        Column::text(14, QStringLiteral("TARİHİ"), QStringLiteral("CTAR")).under(document),
        Column::number(9, QStringLiteral("NO"), QStringLiteral("CNO")).under(document),
        Column::text(16, QStringLiteral("İŞLEM ÇEŞİDİ (9)"), QStringLiteral("CCES")),
        Column::text(17, QStringLiteral("KİME VERİLDİĞİ (15)"), QStringLiteral("CKVER")),
        Column::text(20, QStringLiteral("NEREYE VERİLDİĞİ (16)"), QStringLiteral("CNVER")),
        Column::text(19, QStringLiteral("NEREYE GÖNDERİLDİĞİ (17)"), QStringLiteral("CNGON")),
        Column::text(17, QStringLiteral("ÖZELLİKLERİ (18)"), QStringLiteral("COZEL")),
        // Broken after its commas, where no blank would break it.
        Column::number(17, QStringLiteral("SATIŞ,\nDEVİR,İMHA,\nHURDAYA AYIRMA V.B. NEDENLERLE ÇIKAN DEĞER (19)"),
                       QStringLiteral("CTUT"), money),
    };
    // The second title is the same words spaced out letter by letter; 8 and 14 are passed straight
    // to LedgerPrintout::definition.
    ReportDefinition d = LedgerPrintout::definition(
        QStringLiteral("DAYANIKLI TAŞINIRLAR DEFTERİ"),
        QStringLiteral("D  A  Y  A  N  I  K  L  I     T  A  Ş  I  N  I  R  L  A  R      D  E  F  T  E  R  İ"), header,
        entryHalf, exitHalf, 8, 14);
    d.fontSize = 6.5; // eighteen columns
    return d;
}
