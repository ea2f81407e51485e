#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

// Paper size and margins of a report, in millimetres. The size is given as it is read (width x
// height), so a landscape page is simply wider than high.
class PageSetup {
public:
    static PageSetup a4Portrait(const QMarginsF& margins = {10, 10, 10, 10});
    static PageSetup a4Landscape(const QMarginsF& margins = {10, 10, 10, 10});
    static PageSetup custom(double widthMm, double heightMm, const QMarginsF& margins = {});

    QSizeF sizeMm{210, 297};
    QMarginsF marginsMm{10, 10, 10, 10};

    bool isLandscape() const { return sizeMm.width() > sizeMm.height(); }
    QRectF contentMm() const;
    // The layout for a printer or PDF writer: the upright paper plus an orientation, no margins
    // (the report places everything itself, measured from the paper's corner).
    QPageLayout pageLayout() const;
};
