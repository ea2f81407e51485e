#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Code 128 bars through libzint, scaled to fill a rectangle (quiet zones are the caller's margin).
class Code128 {
public:
    // The bars of text in rectMm; empty when the text cannot be encoded (or is empty).
    static QList<QRectF> bars(const QString& text, const QRectF& rectMm);
};
