/*
 * Builds report elements. Each factory uses make() to set the kind, rectangle and value source,
 * then fills in the one payload its source reads: static text, field name, compute function or
 * image bytes. The chained setters change formatting on that same element in place. value() later
 * switches on the source, so the factory's choice decides which payload is ever read.
 */
#include "platform/report/reportelement.h"

namespace {
// Sets only the three members every factory shares; all others keep their in-class defaults.
ReportElement make(ReportElement::Kind kind, const QRectF& rect, ReportElement::Source source)
{
    ReportElement e;
    e.kind = kind;
    e.rectMm = rect;
    e.source = source;
    return e;
}
} // namespace

ReportElement ReportElement::text(const QRectF& rectMm, const QString& text)
{
    ReportElement e = make(Kind::Text, rectMm, Source::Static);
    e.staticText = text;
    return e;
}

ReportElement ReportElement::field(const QRectF& rectMm, const QString& field, const QString& mask)
{
    // Field and computed texts share Kind::Text with static text; only the source differs, and
    // value() and the renderer's masking depend on it.
    ReportElement e = make(Kind::Text, rectMm, Source::Field);
    e.fieldName = field;
    e.maskText = mask;
    return e;
}

ReportElement ReportElement::computed(const QRectF& rectMm, Compute compute, const QString& mask)
{
    ReportElement e = make(Kind::Text, rectMm, Source::Computed);
    e.compute = std::move(compute);
    e.maskText = mask;
    return e;
}

ReportElement ReportElement::pageNumber(const QRectF& rectMm)
{
    // No payload: value() returns an empty QVariant for this source, and the renderer writes the
    // total once every page exists.
    return make(Kind::Text, rectMm, Source::PageNumber);
}

ReportElement ReportElement::pageCount(const QRectF& rectMm)
{
    return make(Kind::Text, rectMm, Source::PageCount);
}

ReportElement ReportElement::rowNumber(const QRectF& rectMm)
{
    return make(Kind::Text, rectMm, Source::RowNumber);
}

ReportElement ReportElement::line(const QPointF& fromMm, const QPointF& toMm, double penMm)
{
    // The end points become the rectangle's top-left and bottom-right corners as given, so a
    // rising line yields a negative height; the renderer reads the ends back from those corners.
    ReportElement e = make(Kind::Line, QRectF(fromMm, toMm), Source::Static);
    e.penMm = penMm;
    return e;
}

ReportElement ReportElement::box(const QRectF& rectMm, double penMm)
{
    ReportElement e = make(Kind::Box, rectMm, Source::Static);
    e.penMm = penMm;
    return e;
}

ReportElement ReportElement::image(const QRectF& rectMm, const QByteArray& data)
{
    ReportElement e = make(Kind::Image, rectMm, Source::Static);
    e.imageData = data;
    return e;
}

ReportElement ReportElement::imageField(const QRectF& rectMm, const QString& field)
{
    ReportElement e = make(Kind::Image, rectMm, Source::Field);
    e.fieldName = field;
    return e;
}

ReportElement ReportElement::barcode(const QRectF& rectMm, const QString& text)
{
    ReportElement e = make(Kind::Barcode, rectMm, Source::Static);
    e.staticText = text;
    return e;
}

ReportElement ReportElement::barcodeField(const QRectF& rectMm, const QString& field)
{
    ReportElement e = make(Kind::Barcode, rectMm, Source::Field);
    e.fieldName = field;
    return e;
}

ReportElement& ReportElement::mask(const QString& picture)
{
    maskText = picture;
    return *this;
}

ReportElement& ReportElement::zeroUnmasked(bool on)
{
    unmaskedZero = on;
    return *this;
}

// Fills in whichever axis the caller left out, e.g. align(Qt::AlignRight) becomes
// AlignRight|AlignVCenter and align(Qt::AlignVCenter) becomes AlignVCenter|AlignLeft.
ReportElement& ReportElement::align(Qt::Alignment a)
{
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    if (!(a & Qt::AlignHorizontal_Mask))
        a |= Qt::AlignLeft;
    alignment = a;
    return *this;
}

ReportElement& ReportElement::font(const QString& family, double pointSize, bool isBold)
{
    fontFamily = family;
    fontSize = pointSize;
    fontBold = isBold;
    return *this;
}

ReportElement& ReportElement::size(double pointSize)
{
    fontSize = pointSize;
    return *this;
}

ReportElement& ReportElement::bold(bool on)
{
    fontBold = on;
    return *this;
}

ReportElement& ReportElement::wrap(bool on)
{
    wordWrap = on;
    return *this;
}

ReportElement& ReportElement::frame(int edges, double pen)
{
    // Also sets the pen, so frame() on a box or line replaces its pen width with 0.2 mm unless one
    // is passed.
    borders = edges;
    penMm = pen;
    return *this;
}

QVariant ReportElement::value(const RenderContext& context) const
{
    switch (source) {
    case Source::Static:
        // A static image yields its bytes; every other static kind yields staticText, which is
        // empty for lines and boxes.
        return kind == Kind::Image ? QVariant(imageData) : QVariant(staticText);
    case Source::Field:
        return context.value(fieldName);
    case Source::Computed:
        // Without a compute function the result is an empty QVariant.
        return compute ? compute(context) : QVariant();
    case Source::PageNumber:
        return context.pageNumber();
    case Source::PageCount:
        return QVariant(); // known only when the last page is done; the renderer fills it in
    case Source::RowNumber:
        return context.rowNumber();
    }
    return {};
}
