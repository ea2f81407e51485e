#pragma once

#include "platform/report/rendercontext.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <functional>

// One thing placed on a band, in millimetres from the band's top-left corner: a text, a line, a
// box, an image or a Code 128 barcode. Built with the factory functions and refined with the
// chained setters:
//
//   band.add(ReportElement::field({150, 0, 25, 5}, "MIKTAR", "#,0.00").zeroUnmasked().right().frame());
class ReportElement {
public:
    enum class Kind { Text, Line, Box, Image, Barcode };
    // Where a text (or a barcode's content, or an image's bytes) comes from.
    enum class Source { Static, Field, Computed, PageNumber, PageCount, RowNumber };
    enum Border { NoBorder = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, AllBorders = 15 };
    using Compute = std::function<QVariant(const RenderContext&)>;

    static ReportElement text(const QRectF& rectMm, const QString& text);
    static ReportElement field(const QRectF& rectMm, const QString& field, const QString& mask = {});
    static ReportElement computed(const QRectF& rectMm, Compute compute, const QString& mask = {});
    static ReportElement pageNumber(const QRectF& rectMm);
    static ReportElement pageCount(const QRectF& rectMm);
    static ReportElement rowNumber(const QRectF& rectMm);
    static ReportElement line(const QPointF& fromMm, const QPointF& toMm, double penMm = 0.2);
    static ReportElement box(const QRectF& rectMm, double penMm = 0.2);
    static ReportElement image(const QRectF& rectMm, const QByteArray& data);
    static ReportElement imageField(const QRectF& rectMm, const QString& field);
    static ReportElement barcode(const QRectF& rectMm, const QString& text);
    static ReportElement barcodeField(const QRectF& rectMm, const QString& field);

    ReportElement& mask(const QString& picture);
    // A value of 0 prints unmasked ("0"), so that "#,0.00" columns stay empty on empty lines only.
    ReportElement& zeroUnmasked(bool on = true);
    ReportElement& align(Qt::Alignment alignment);
    ReportElement& right() { return align(Qt::AlignRight | Qt::AlignVCenter); }
    ReportElement& center() { return align(Qt::AlignCenter); }
    ReportElement& font(const QString& family, double pointSize = 0, bool bold = false);
    ReportElement& size(double pointSize);
    ReportElement& bold(bool on = true);
    // Long text continues on further lines; otherwise it is cut at the cell's edge. A wrapped text
    // in a stretching band makes the band as high as it needs.
    ReportElement& wrap(bool on = true);
    ReportElement& frame(int borders = AllBorders, double penMm = 0.2);

    Kind kind = Kind::Text;
    QRectF rectMm;
    Source source = Source::Static;
    QString staticText;
    QString fieldName;
    Compute compute;
    QByteArray imageData;
    QString maskText;
    bool unmaskedZero = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString fontFamily;  // empty: the report's family
    double fontSize = 0; // 0: the report's size
    bool fontBold = false;
    bool wordWrap = false;
    int borders = NoBorder; // for a text: the cell's ruled edges
    double penMm = 0.2;

    // The element's value for the context (static text, field, computed value, running numbers).
    QVariant value(const RenderContext& context) const;
    bool hasPageCount() const { return source == Source::PageCount; }
};
