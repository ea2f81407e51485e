#pragma once

#include "platform/report/reportband.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

// One positioned thing on a rendered page, in millimetres from the paper's top-left corner, with
// its text exactly as it prints (wrapped lines joined by '\n', cut where the cell ends).
struct PageItem {
    ReportElement::Kind kind = ReportElement::Kind::Text;
    QRectF rectMm;
    QString text;
    QString fullText; // the formatted value before wrapping or cutting
    QVariant value;   // the value behind the text (for exports)
    QString fontFamily;
    double fontSize = 8;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    double lineHeightMm = 0;
    double paddingMm = 0;
    int borders = ReportElement::NoBorder;
    double penMm = 0.2;
    QByteArray imageData;
    QList<QRectF> barsMm; // a barcode's bars

    ReportBand::Type band = ReportBand::Type::Detail;
    int element = -1; // index of the element in its band
    int row = -1;     // the detail row (or sub-row in a child band) it belongs to
    int child = -1;   // which child list, in a child band

    QStringList lines() const { return text.split(QLatin1Char('\n')); }
};
