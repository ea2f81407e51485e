/*
 * Builds paper setups in millimetres, gives the area inside the margins, and turns the setup into
 * a page layout for a printer.
 */
#include "platform/report/pagesetup.h"

#include <QPageSize>

PageSetup PageSetup::a4Portrait(const QMarginsF& margins)
{
    return PageSetup{{210, 297}, margins};
}

PageSetup PageSetup::a4Landscape(const QMarginsF& margins)
{
    return PageSetup{{297, 210}, margins};
}

PageSetup PageSetup::custom(double widthMm, double heightMm, const QMarginsF& margins)
{
    return PageSetup{{widthMm, heightMm}, margins};
}

QRectF PageSetup::contentMm() const
{
    // A 210 x 297 page with 10 mm margins gives a rectangle at (10, 10) that is 190 mm wide and
    // 277 mm high.
    return QRectF(QPointF(0, 0), sizeMm).marginsRemoved(marginsMm);
}

QPageLayout PageSetup::pageLayout() const
{
    // The paper is given upright, so 297 x 210 becomes 210 x 297 with landscape orientation.
    // FuzzyMatch lets a size close to a standard one resolve to it.
    const QSizeF upright(qMin(sizeMm.width(), sizeMm.height()), qMax(sizeMm.width(), sizeMm.height()));
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}
