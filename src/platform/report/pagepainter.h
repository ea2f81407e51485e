#pragma once

#include "platform/report/pagemodel.h"

#include <QImage>

class QPainter;
class QPagedPaintDevice;

// Draws rendered pages. The painter's origin must be the paper's top-left corner; millimetres are
// turned into the device's dots, and fonts keep their point sizes on every device.
class PagePainter {
public:
    static void paint(QPainter& painter, const PageModel& model, int page);
    // Every page onto a printer or PDF writer already set up for the model's paper.
    static bool paintAll(const PageModel& model, QPagedPaintDevice& device);

    // A PDF file with the fonts embedded. False when the file cannot be written.
    static bool writePdf(const PageModel& model, const QString& fileName);
    // One page as a picture at the given resolution (the preview).
    static QImage image(const PageModel& model, int page, double dpi);
};
