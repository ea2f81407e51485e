/*
 * Reads text back out of a laid-out report in reading order. sortedTexts keeps one page's text
 * items, optionally only those of one band, and sorts them by top and then by left. The public
 * queries bounds-check the page and return an empty result for a page out of range.
 */
#include "platform/report/pagemodel.h"

#include <algorithm>

namespace {
QList<PageItem> sortedTexts(const PageModel::Page& page, const ReportBand::Type* band)
{
    QList<PageItem> out;
    for (const PageItem& item : page) {
        if (item.kind == ReportElement::Kind::Text && (!band || item.band == *band))
            out << item;
    }
    std::stable_sort(out.begin(), out.end(), [](const PageItem& a, const PageItem& b) {
        // Tops within 0.01 mm count as one row and are ordered by their left edge. The stable sort
        // keeps the page's insertion order for items at the same spot.
        if (qAbs(a.rectMm.top() - b.rectMm.top()) > 0.01)
            return a.rectMm.top() < b.rectMm.top();
        return a.rectMm.left() < b.rectMm.left();
    });
    return out;
}

QStringList textsOf(const QList<PageItem>& items)
{
    QStringList out;
    for (const PageItem& item : items)
        out << item.text;
    return out;
}
} // namespace

QStringList PageModel::texts(int page) const
{
    return page >= 0 && page < pages.size() ? textsOf(sortedTexts(pages.at(page), nullptr)) : QStringList();
}

QStringList PageModel::texts(int page, ReportBand::Type band) const
{
    return textsOf(items(page, band));
}

QList<PageItem> PageModel::items(int page, ReportBand::Type band) const
{
    return page >= 0 && page < pages.size() ? sortedTexts(pages.at(page), &band) : QList<PageItem>();
}

QList<PageItem> PageModel::allItems(ReportBand::Type band) const
{
    QList<PageItem> out;
    for (int p = 0; p < pages.size(); ++p)
        out << items(p, band);
    return out;
}

int PageModel::pageOf(const QString& text) const
{
    for (int p = 0; p < pages.size(); ++p) {
        for (const PageItem& item : pages.at(p)) {
            // Scans pages in order and, within a page, in insertion order, not in sorted reading
            // order.
            if (item.kind == ReportElement::Kind::Text && item.text == text)
                return p;
        }
    }
    return -1;
}
