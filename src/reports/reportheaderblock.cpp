/*
 * Lays out the ledger header block as a band of report elements: four framed rows of place,
 * spending unit, warehouse and accounting unit on the left, the item block beside its vertical
 * caption on the right, and the page caption and number at the top right. values() gathers the
 * texts from the session settings and the selectors, band() places them, and addTo() copies the
 * band's elements into another header, moved down by topMm.
 */
#include "reports/reportheaderblock.h"

#include "data/session.h"
#include "reports/reportselectors.h"

namespace {
// addTo() also recognises the page caption by this exact text among the static elements, so both
// must use this constant.
const QString kPageCaption = QStringLiteral("SAYFA NO:");
} // namespace

ReportHeaderBlock::Values ReportHeaderBlock::values(const Session& session, const ReportSelectors& selectors)
{
    Values v;
    v.provinceName = session.tanim.ilAdi;
    v.districtName = session.tanim.ilceAdi;
    v.provinceCode = session.tanim.ilkod;
    v.districtCode = session.tanim.ilcekd;
    v.unitText = selectors.unitText();
    v.unitCode = selectors.unitCode();
    v.warehouseText = selectors.warehouseText();
    v.warehouseCode = selectors.warehouseCode();
    v.accountingName = selectors.accountingName();
    v.accountingCode = selectors.accountingCode();
    return v;
}

ReportBand ReportHeaderBlock::band(const Values& values, double widthMm)
{
    // With no item fields the item name, code and measure print as the fixed texts in the values.
    return band(values, widthMm, {});
}

void ReportHeaderBlock::addTo(ReportBand& band, const Values& values, double widthMm, double topMm)
{
    for (ReportElement element : ReportHeaderBlock::band(values, widthMm).elements) {
        // The page number and its caption stay where they are, at the top right of the target
        // band, while every other element moves below the form's title.
        const bool pageNumber = element.source == ReportElement::Source::PageNumber ||
                                (element.source == ReportElement::Source::Static && element.staticText == kPageCaption);
        if (!pageNumber)
            element.rectMm.translate(0, topMm);
        band.add(element);
    }
}

ReportBand ReportHeaderBlock::band(const Values& v, double widthMm, const QStringList& itemFields)
{
    // Left: four rows of caption, "ADI" and "KODU"; right: the item block beside its vertical
    // caption; the page number at the top right.
    const double row = 7;
    const double captionW = 34;
    const double labelW = 9;
    const double nameW = 48;
    const double codeLabelW = 11;
    const double codeW = 20;
    // left = 34 + 9 + 48 + 11 + 20 = 122 mm, the width of the left rows; the item block starts 4
    // mm further, at 126 mm.
    const double left = captionW + labelW + nameW + codeLabelW + codeW;

    ReportBand band(heightMm);
    auto rowAt = [&](int n, const QString& caption, const QString& name, const QString& code) {
        // Rows start 4 mm down, leaving room for the page number; row 3 ends at 4 + 4 × 7 = 32 mm,
        // inside the 38 mm band.
        const double y = 4 + n * row;
        band.add(ReportElement::text({0, y, captionW, row}, caption).bold().frame());
        double x = captionW;
        band.add(ReportElement::text({x, y, labelW, row}, QStringLiteral("ADI")).frame());
        x += labelW;
        band.add(ReportElement::text({x, y, nameW, row}, name).frame());
        x += nameW;
        band.add(ReportElement::text({x, y, codeLabelW, row}, QStringLiteral("KODU")).frame());
        x += codeLabelW;
        band.add(ReportElement::text({x, y, codeW, row}, code).frame());
    };
    rowAt(0, QStringLiteral("İL VE İLÇENİN"), v.placeName(), v.placeCode());
    rowAt(1, QStringLiteral("HARCAMA BİRİMİNİN"), v.unitText, v.unitCode);
    rowAt(2, QStringLiteral("AMBARIN"), v.warehouseText, v.warehouseCode);
    rowAt(3, QStringLiteral("MUHASEBE BİRİMİNİN"), v.accountingName, v.accountingCode);

    const double itemX = left + 4;
    // On the 277 mm ledger the item block is 151 mm wide, leaving 151 − 8 − 24 = 119 mm for the
    // values.
    const double itemW = widthMm - itemX;
    const double capW = 8;
    // One letter per line, wrapped and centred in an 8 mm column as tall as the four left rows (28
    // mm).
    band.add(ReportElement::text({itemX, 4, capW, 4 * row}, QStringLiteral("T\nA\nŞ\nI\nN\nI\nR\nI\nN"))
                 .center()
                 .wrap()
                 .frame());
    auto item = [&](int n, double h, const QString& label, const QString& text, const QString& field, bool large) {
        // The name takes two rows (y 4, 14 mm high), the code starts at 18 and the measure at 25,
        // so the three end at 32 mm, level with the left rows.
        const double y = 4 + (n == 0 ? 0 : 2 * row + (n - 1) * row);
        const double labelWidth = 24;
        const QRectF valueRect(itemX + capW + labelWidth, y, itemW - capW - labelWidth, h);
        band.add(ReportElement::text({itemX + capW, y, labelWidth, h}, label).frame());
        // itemFields.value(n) is empty when the list is shorter, so a missing field name falls
        // back to the fixed text.
        ReportElement value =
            field.isEmpty() ? ReportElement::text(valueRect, text) : ReportElement::field(valueRect, field);
        value.wrap().frame();
        if (large)
            value.bold().size(11);
        band.add(value);
    };
    item(0, 2 * row, QStringLiteral("ADI"), v.itemName, itemFields.value(0), true);
    item(1, row, QStringLiteral("KODU (5)"), v.itemCode, itemFields.value(1), false);
    item(2, row, QStringLiteral("ÖLÇÜ BİRİMİ (6)"), v.measure, itemFields.value(2), false);

    // On a 277 mm band the caption spans 237–259 mm and the number 259–277 mm, both right aligned.
    band.add(ReportElement::text({widthMm - 40, 0, 22, 4}, kPageCaption).right());
    band.add(ReportElement::pageNumber({widthMm - 18, 0, 18, 4}).right());
    return band;
}
