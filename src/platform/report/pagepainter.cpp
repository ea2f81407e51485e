/*
 * Draws a page model onto a paint device, turning millimetres into device dots through the
 * device's logical resolution. paint() sends each item by kind to text, line, box, image or
 * barcode drawing inside a saved painter state. paintAll() walks every page of a paged device, and
 * writePdf() sets up a PDF writer for the model's paper. image() renders one page into a picture
 * whose resolution is set so the same scaling applies.
 */
#include "platform/report/pagepainter.h"

#include "platform/report/reportfonts.h"

#include <QPainter>
#include <QPdfWriter>

namespace {

using Kind = ReportElement::Kind;

class Scale {
public:
    // Dots per millimetre come from the logical DPI of each axis; at 1200 dpi one millimetre is
    // about 47.24 dots.
    explicit Scale(const QPaintDevice* device)
        : m_perMm(device->logicalDpiX() / 25.4), m_perMmY(device->logicalDpiY() / 25.4)
    {}
    double x(double mm) const { return mm * m_perMm; }
    double y(double mm) const { return mm * m_perMmY; }
    QRectF rect(const QRectF& mm) const { return QRectF(x(mm.left()), y(mm.top()), x(mm.width()), y(mm.height())); }
    QPointF point(const QPointF& mm) const { return QPointF(x(mm.x()), y(mm.y())); }

private:
    double m_perMm;
    double m_perMmY;
};

QPen penFor(const Scale& scale, double mm)
{
    QPen pen(Qt::black);
    // The pen is never thinner than half a device unit, so very thin rules still show at low
    // resolutions such as a preview image.
    pen.setWidthF(qMax(0.5, scale.x(mm)));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void paintBorders(QPainter& painter, const Scale& scale, const PageItem& item)
{
    if (item.borders == ReportElement::NoBorder)
        return;
    painter.setPen(penFor(scale, item.penMm));
    const QRectF r = scale.rect(item.rectMm);
    if (item.borders & ReportElement::Left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.borders & ReportElement::Top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.borders & ReportElement::Right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.borders & ReportElement::Bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintText(QPainter& painter, const Scale& scale, const PageItem& item)
{
    paintBorders(painter, scale, item);
    if (item.text.isEmpty())
        return;
    painter.setPen(Qt::black);
    painter.setFont(ReportFonts::font(item.fontFamily, item.fontSize, item.bold));
    const QStringList lines = item.lines();
    // The text block is placed in the box by its line count times the item's line height: three 4
    // mm lines centred in a 20 mm box start 4 mm below its top.
    const double block = lines.size() * item.lineHeightMm;
    double top = item.rectMm.top();
    if (item.alignment & Qt::AlignBottom)
        top = item.rectMm.bottom() - block;
    else if (item.alignment & Qt::AlignVCenter)
        top = item.rectMm.top() + (item.rectMm.height() - block) / 2;
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF line(item.rectMm.left() + item.paddingMm, top + i * item.lineHeightMm,
                          item.rectMm.width() - 2 * item.paddingMm, item.lineHeightMm);
        // Each line is drawn in its own slot, inset by the padding, with no wrapping or clipping,
        // so the laid-out line breaks are the only ones.
        painter.drawText(scale.rect(line), int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
                         lines.at(i));
    }
}

void paintImage(QPainter& painter, const Scale& scale, const PageItem& item)
{
    const QImage image = QImage::fromData(item.imageData);
    if (image.isNull())
        return;
    const QRectF box = scale.rect(item.rectMm);
    QSizeF size = image.size();
    // The image is scaled to fit the box, keeps its aspect ratio and is centred in the box.
    size.scale(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, image);
}

} // namespace

void PagePainter::paint(QPainter& painter, const PageModel& model, int page)
{
    if (page < 0 || page >= model.pageCount())
        return;
    const Scale scale(painter.device());
    // save and restore give the caller back its painter state once the page is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setBrush(Qt::NoBrush);
    for (const PageItem& item : model.pages.at(page)) {
        switch (item.kind) {
        case Kind::Text:
            paintText(painter, scale, item);
            break;
        case Kind::Line:
            painter.setPen(penFor(scale, item.penMm));
            // A line runs from the rect's top-left corner to its bottom-right corner, so a rect
            // with zero height gives a horizontal rule.
            painter.drawLine(scale.point(item.rectMm.topLeft()), scale.point(item.rectMm.bottomRight()));
            break;
        case Kind::Box:
            painter.setPen(penFor(scale, item.penMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(scale.rect(item.rectMm));
            break;
        case Kind::Image:
            paintImage(painter, scale, item);
            break;
        case Kind::Barcode:
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (const QRectF& bar : item.barsMm)
                painter.drawRect(scale.rect(bar));
            // The brush is reset so that text borders and boxes drawn later are not filled.
            painter.setBrush(Qt::NoBrush);
            break;
        }
    }
    painter.restore();
}

bool PagePainter::paintAll(const PageModel& model, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int p = 0; p < model.pageCount(); ++p) {
        // Each page after the first needs a new page on the device before it is drawn.
        if (p > 0 && !device.newPage())
            return false;
        paint(painter, model, p);
    }
    return painter.end();
}

bool PagePainter::writePdf(const PageModel& model, const QString& fileName)
{
    if (model.pageCount() == 0)
        return false;
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(model.title);
    writer.setCreator(QStringLiteral("ZENTARO"));
    writer.setPageLayout(model.page.pageLayout());
    return paintAll(model, writer);
}

QImage PagePainter::image(const PageModel& model, int page, double dpi)
{
    const QSizeF mm = model.page.sizeMm;
    // The pixel size follows the paper size and resolution, with at least one pixel each way: 210
    // mm at 96 dpi is 793.7, rounded to 794.
    QImage image(qMax(1, qRound(mm.width() / 25.4 * dpi)), qMax(1, qRound(mm.height() / 25.4 * dpi)),
                 QImage::Format_ARGB32_Premultiplied);
    // Setting dots per metre makes the image's logical DPI equal to dpi, which Scale reads, so
    // items land where the pixel size expects them.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The image is filled white first because its buffer starts uninitialised.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, model, page);
    return image;
}
