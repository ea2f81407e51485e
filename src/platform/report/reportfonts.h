#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Fonts of printed forms and text measurement in millimetres. Forms ask for families of another
// platform; they map to installed metric-compatible families that carry every Turkish letter
// ("Arial" -> Liberation Sans), with DejaVu Sans as the last resort. Measuring happens on a
// high-resolution device without hinting, so that widths scale to any printer, PDF or preview.
class ReportFonts {
public:
    static QString resolveFamily(const QString& requested);
    static QFont font(const QString& family, double pointSize, bool bold);

    static double lineHeightMm(const QFont& font);
    static double widthMm(const QFont& font, const QString& text);
    // Breaks text into lines no wider than widthMm: at spaces where possible, inside a word that
    // is itself too long. Explicit line breaks are kept.
    static QStringList wrap(const QFont& font, const QString& text, double widthMm);
    // The longest start of text that fits in widthMm.
    static QString cut(const QFont& font, const QString& text, double widthMm);
};
