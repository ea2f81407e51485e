#pragma once

#include "platform/report/pagemodel.h"

#include <QStringList>

// Whether every text of a laid-out report fits its box as the painter draws it: each printed line
// no wider than the box less its padding, the lines together no higher than the box, and nothing of
// the formatted value left out (cut at the edge, or wrapped lines dropped at the foot). Widths are
// measured with the item's own font at a printer's resolution, in millimetres.
//
//   const QStringList faults = PageFit::faults(model);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
class PageFit {
public:
    // One line per text that does not fit: page, band, the text printed, the value and the sizes.
    static QStringList faults(const PageModel& model);
    // The same check for one item; empty when it fits.
    static QString fault(const PageItem& item);
};
