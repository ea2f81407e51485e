/*
 * Turns a ReportDefinition and a RowSource into a PageModel of positioned items. Pager walks the
 * rows once. At each key change it closes and opens group bands; for every row it prints the
 * detail band and its child lists. When the next band would pass the page footer, it starts a new
 * page and repeats the page bands. Each band is laid out relative to its own corner and then
 * shifted onto the page. Page-count texts are patched once the total is known.
 */
#include "platform/report/reportrenderer.h"

#include "platform/report/code128.h"
#include "platform/report/reportfonts.h"
#include "platform/report/rowsource.h"
#include "platform/report/turkishformat.h"

#include <QImage>
#include <cmath>

namespace {

using Type = ReportBand::Type;
using Kind = ReportElement::Kind;

// Millimetre tolerance for position comparisons, so rounding neither pushes a band onto a new page
// nor misses an element sitting on a band's foot.
constexpr double kEpsilon = 0.01;
// Room above and below the lines of a text that made its band grow.
constexpr double kStretchPaddingMm = 0.4;

// A band laid out for one context; item rectangles are still relative to the band's top-left
// corner.
struct LaidBand {
    QList<PageItem> items;
    double heightMm = 0;
    QList<int> pageCountItems; // indexes into items
};

class Pager {
public:
    Pager(const ReportDefinition& definition, const RowSource& rows)
        : m_def(definition), m_rows(rows), m_content(definition.page.contentMm())
    {
        m_model.page = definition.page;
        m_model.title = definition.title;
        // Body bands must end above the page footer, which finishPage places at the content
        // bottom.
        m_bottom = m_content.bottom() - definition.pageFooter.heightMm;
    }

    PageModel run();

private:
    struct Pending {
        int page;
        int item;
    };

    void computeGroups();
    void closeGroup(int level, int lastRow)
    {
        put(m_def.groups.at(level).footer, Type::GroupFooter,
            RenderContext(&m_rows, lastRow, m_groupStart.at(level).at(lastRow), lastRow, m_pageNumber, m_rowNumber));
    }
    int breakLevel(int row) const;
    RenderContext wholeReport(int row) const
    {
        // Context over every row, used by page bands and the summary.
        return RenderContext(&m_rows, row, 0, m_rows.count() - 1, m_pageNumber, m_rowNumber);
    }

    void startPage();
    void finishPage();
    // Lays the band out for the context and places it at the cursor, first moving to a new page
    // when it (plus keepMm of what must follow it) does not fit.
    void put(const ReportBand& band, Type type, const RenderContext& context, double keepMm = 0, int child = -1);
    void placeAt(LaidBand& laid, double y);
    LaidBand layout(const ReportBand& band, Type type, const RenderContext& context, int child) const;
    void layoutText(const ReportElement& element, const RenderContext& context, bool stretch, PageItem& item) const;

    const ReportDefinition& m_def;
    const RowSource& m_rows;
    const QRectF m_content;
    double m_bottom = 0;
    PageModel m_model;
    int m_pageNumber = 0;
    int m_rowNumber = 0;
    int m_currentRow = -1;
    double m_y = 0;
    bool m_bodyOnPage = false;
    QList<Pending> m_pageCountItems;
    QList<QVariantList> m_keys;     // per row, the key of every group level
    QList<QList<int>> m_groupStart; // per level, per row: first row of the group holding the row
    QList<QList<int>> m_groupEnd;   // per level, per row: last row of the group holding the row
};

PageModel Pager::run()
{
    const int n = m_rows.count();
    // With no rows and printIfEmpty off, the model has no pages at all.
    if (n == 0 && !m_def.printIfEmpty)
        return m_model;
    computeGroups();
    const int levels = int(m_def.groups.size());

    m_currentRow = n > 0 ? 0 : -1; // page header fields show the row the page starts with
    startPage();
    for (int i = 0; i < n; ++i) {
        m_currentRow = i;
        const int level = breakLevel(i);
        if (i > 0) {
            // Inner levels close first, down to the level that broke; e.g. with two levels and a
            // break at level 0, footer 1 then footer 0 prints for the previous row.
            for (int g = levels - 1; g >= level; --g)
                closeGroup(g, i - 1);
        }
        for (int g = level; g < levels; ++g) {
            // Headers open outer to inner; passing the detail height as keepMm keeps a header from
            // being left alone at the foot of a page.
            put(m_def.groups.at(g).header, Type::GroupHeader,
                RenderContext(&m_rows, i, i, m_groupEnd.at(g).at(i), m_pageNumber, m_rowNumber), m_def.detail.heightMm);
        }

        // The running row number counts printed details, starting at 1.
        ++m_rowNumber;
        const RenderContext detail(&m_rows, i, 0, i, m_pageNumber, m_rowNumber);
        put(m_def.detail, Type::Detail, detail);

        for (int c = 0; c < m_def.children.size(); ++c) {
            const ReportDefinition::ChildList& list = m_def.children.at(c);
            // Child rows are fetched per detail from the detail's context. A list without a
            // fetcher, or with no rows, prints nothing, not even its header.
            const std::shared_ptr<const RowSource> sub = list.rows ? list.rows(detail) : nullptr;
            if (!sub || sub->count() == 0)
                continue;
            const int last = sub->count() - 1;
            // Child contexts carry the parent detail context; child details number their rows from
            // 1.
            put(list.header, Type::Child, RenderContext(sub.get(), 0, 0, last, m_pageNumber, 0, &detail),
                list.detail.heightMm, c);
            for (int s = 0; s <= last; ++s) {
                put(list.detail, Type::Child, RenderContext(sub.get(), s, 0, last, m_pageNumber, s + 1, &detail), 0, c);
            }
        }
    }
    if (n > 0) {
        for (int g = levels - 1; g >= 0; --g)
            closeGroup(g, n - 1);
    }
    // The summary gets the whole-report context; finishPage then draws the last page's footer.
    put(m_def.summary, Type::Summary, wholeReport(n - 1));
    finishPage();

    // Only now is the total known, so each remembered page-count item gets it as both text and
    // value.
    const QString total = QString::number(m_model.pageCount());
    for (const Pending& p : m_pageCountItems) {
        PageItem& item = m_model.pages[p.page][p.item];
        item.text = item.fullText = total;
        item.value = m_model.pageCount();
    }
    return m_model;
}

void Pager::computeGroups()
{
    const int n = m_rows.count();
    const int levels = int(m_def.groups.size());
    m_keys.resize(n);
    for (int i = 0; i < n; ++i) {
        // Keys use a throwaway context on page 1, so grouping does not follow paging.
        const RenderContext context(&m_rows, i, i, i, 1, i + 1);
        QVariantList keys;
        for (const ReportDefinition::Group& group : m_def.groups)
            keys << (group.key ? group.key(context) : m_rows.value(i, group.keyField));
        m_keys[i] = keys;
    }
    m_groupStart.resize(levels);
    m_groupEnd.resize(levels);
    for (int g = 0; g < levels; ++g) {
        QList<int>& starts = m_groupStart[g];
        QList<int>& ends = m_groupEnd[g];
        starts.resize(n);
        ends.resize(n);
        for (int i = 0; i < n; ++i)
            starts[i] = (i == 0 || breakLevel(i) <= g) ? i : starts[i - 1];
        for (int i = n - 1; i >= 0; --i)
            ends[i] = (i == n - 1 || breakLevel(i + 1) <= g) ? i : ends[i + 1];
    }
}

// The outermost group level whose key changes at this row; the number of levels when none does.
int Pager::breakLevel(int row) const
{
    const int levels = int(m_def.groups.size());
    // Row 0 counts as a break at level 0, so every group header prints for the first row.
    if (row == 0)
        return 0;
    for (int g = 0; g < levels; ++g) {
        if (m_keys.at(row).at(g) != m_keys.at(row - 1).at(g))
            return g;
    }
    return levels;
}

void Pager::startPage()
{
    m_model.pages.append(PageModel::Page());
    ++m_pageNumber;
    m_y = m_content.top();
    const int row = m_currentRow;
    // The page bands stack from the content top in this order, with the title only on page 1.
    for (auto [band, type] : {std::pair{&m_def.pageHeader, Type::PageHeader}, std::pair{&m_def.titleBand, Type::Title},
                              std::pair{&m_def.columnHeader, Type::ColumnHeader}}) {
        if (band->isEmpty() || (type == Type::Title && m_pageNumber > 1))
            continue;
        // Placed without put(), so these bands never cause a page break themselves.
        LaidBand laid = layout(*band, type, wholeReport(row), -1);
        placeAt(laid, m_y);
        m_y += laid.heightMm;
    }
    m_bodyOnPage = false;
}

void Pager::finishPage()
{
    if (m_def.pageFooter.isEmpty())
        return;
    // The footer sees m_currentRow, the row being processed when the page ended.
    LaidBand laid = layout(m_def.pageFooter, Type::PageFooter, wholeReport(m_currentRow), -1);
    placeAt(laid, m_content.bottom() - laid.heightMm);
}

void Pager::put(const ReportBand& band, Type type, const RenderContext& context, double keepMm, int child)
{
    if (band.isEmpty())
        return;
    LaidBand laid = layout(band, type, context, child);
    // Breaks only if body bands are already on the page, so a band that does not fit on an empty
    // page is placed there anyway instead of looping.
    if (m_y + laid.heightMm + keepMm > m_bottom + kEpsilon && m_bodyOnPage) {
        finishPage();
        startPage();
        // Laid out again with the new page number, since running page fields may change its text.
        laid = layout(band, type, context.onPage(m_pageNumber), child);
    }
    placeAt(laid, m_y);
    m_y += laid.heightMm;
    m_bodyOnPage = true;
}

void Pager::placeAt(LaidBand& laid, double y)
{
    PageModel::Page& page = m_model.pages.last();
    const QPointF offset(m_content.left(), y);
    for (int i = 0; i < laid.items.size(); ++i) {
        PageItem& item = laid.items[i];
        item.rectMm.translate(offset);
        for (QRectF& bar : item.barsMm)
            bar.translate(offset);
        // Records the page and the item's index within it before appending, so run() can patch the
        // total later.
        if (laid.pageCountItems.contains(i))
            m_pageCountItems.append({int(m_model.pages.size()) - 1, int(page.size())});
        page.append(item);
    }
}

LaidBand Pager::layout(const ReportBand& band, Type type, const RenderContext& context, int child) const
{
    LaidBand laid;
    laid.heightMm = band.heightMm;
    for (int i = 0; i < band.elements.size(); ++i) {
        const ReportElement& element = band.elements.at(i);
        PageItem item;
        item.kind = element.kind;
        item.rectMm = element.rectMm;
        item.band = type;
        item.element = i;
        item.row = context.row();
        item.child = child;
        item.penMm = element.penMm;
        item.borders = element.borders;
        switch (element.kind) {
        case Kind::Text:
            layoutText(element, context, band.stretch, item);
            if (element.hasPageCount())
                laid.pageCountItems << int(laid.items.size());
            break;
        case Kind::Line:
        case Kind::Box:
            break;
        case Kind::Image: {
            item.imageData = element.value(context).toByteArray();
            // An empty or unreadable image adds no item and does not affect the band height.
            if (item.imageData.isEmpty() || QImage::fromData(item.imageData).isNull())
                continue; // no picture: the place stays empty
            break;
        }
        case Kind::Barcode:
            item.text = item.fullText = TurkishFormat::display(element.value(context));
            item.barsMm = Code128::bars(item.text, element.rectMm);
            break;
        }
        // The band grows to the lowest item bottom, so a stretched text enlarges its band.
        laid.heightMm = qMax(laid.heightMm, item.rectMm.bottom());
        laid.items << item;
    }

    // What reached the band's foot follows it down when a wrapped text made the band higher.
    if (laid.heightMm > band.heightMm + kEpsilon) {
        const double grow = laid.heightMm - band.heightMm;
        for (PageItem& item : laid.items) {
            const QRectF& original = band.elements.at(item.element).rectMm;
            if (item.kind == Kind::Line) {
                QPointF from = item.rectMm.topLeft();
                QPointF to = item.rectMm.bottomRight();
                // A line end that touched the band's foot moves down by the growth, so rules under
                // a row stay under it and vertical lines ending there lengthen.
                if (qAbs(original.top() - band.heightMm) < kEpsilon)
                    from.ry() += grow;
                if (qAbs(original.bottom() - band.heightMm) < kEpsilon)
                    to.ry() += grow;
                item.rectMm = QRectF(from, to);
            } else if (qAbs(original.bottom() - band.heightMm) < kEpsilon) {
                // Other items whose bottom touched the foot extend to the new foot, e.g. framed
                // cells grow together with the row's tallest wrapped text.
                item.rectMm.setBottom(laid.heightMm);
            }
        }
    }
    return laid;
}

void Pager::layoutText(const ReportElement& element, const RenderContext& context, bool stretch, PageItem& item) const
{
    const QVariant value = element.value(context);
    QString text;
    // Static text is printed as written; other sources are formatted by TurkishFormat with the
    // element's mask.
    if (element.source == ReportElement::Source::Static)
        text = element.staticText;
    else if (element.unmaskedZero)
        text = TurkishFormat::displayUnmaskedZero(value, element.maskText);
    else
        text = TurkishFormat::display(value, element.maskText);

    // An empty family and size 0 fall back to the report's font settings.
    const QFont font = ReportFonts::font(element.fontFamily.isEmpty() ? m_def.fontFamily : element.fontFamily,
                                         element.fontSize > 0 ? element.fontSize : m_def.fontSize, element.fontBold);
    const double lineHeight = ReportFonts::lineHeightMm(font);
    // Padding is capped at a quarter of the cell width, leaving narrow cells half their width for
    // text.
    const double padding = qMin(ReportRenderer::paddingMm, element.rectMm.width() / 4);
    const double width = qMax(0.0, element.rectMm.width() - 2 * padding);

    QStringList lines;
    if (element.wordWrap) {
        lines = ReportFonts::wrap(font, text, width);
    } else {
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines << ReportFonts::cut(font, line, width);
    }
    const double needed = lines.size() * lineHeight + 2 * kStretchPaddingMm;
    // Only wrapped text in a stretching band with several lines grows the cell; e.g. 3 lines at
    // 3.5 mm need 3 * 3.5 + 0.8 = 11.3 mm.
    if (element.wordWrap && stretch && lines.size() > 1 && needed > element.rectMm.height()) {
        item.rectMm.setHeight(needed);
    } else {
        // Otherwise lines beyond the cell's height are dropped, keeping at least one; e.g. a 5 mm
        // cell with 3.5 mm lines holds one.
        const int room = qMax(1, int(std::floor((element.rectMm.height() + kEpsilon) / lineHeight)));
        if (lines.size() > room)
            lines = lines.mid(0, room);
    }

    item.text = lines.join(QLatin1Char('\n'));
    // fullText keeps the uncut text and value the raw value, while text holds only what is drawn.
    item.fullText = text;
    item.value = element.source == ReportElement::Source::Static ? QVariant(text) : value;
    item.fontFamily = font.family();
    item.fontSize = font.pointSizeF();
    item.bold = element.fontBold;
    item.alignment = element.alignment;
    item.lineHeightMm = lineHeight;
    item.paddingMm = padding;
}

} // namespace

PageModel ReportRenderer::render(const RowSource& rows) const
{
    return Pager(m_definition, rows).run();
}
