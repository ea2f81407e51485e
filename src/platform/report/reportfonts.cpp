/*
 * Resolves requested font families to installed ones and measures text in millimetres on one
 * shared 1200 dpi offscreen image, so results do not depend on the screen. Metrics per font key
 * and answers about installed families are cached in function-local statics for the whole run.
 * wrap() builds on cut(), which builds on widthMm(). Both assume a text's width grows as
 * characters are added.
 */
#include "platform/report/reportfonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

namespace {

constexpr double kMeasureDpi = 1200.0;

// A 1x1 image is enough: it only supplies the resolution QFontMetricsF measures against; 1200 /
// 0.0254 rounds to 47244 dots per metre.
const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Inverse of the device resolution: 1200 px is 25.4 mm, so a 60 px advance is 1.27 mm.
double pxToMm(double px)
{
    return px * 25.4 / kMeasureDpi;
}

const QFontMetricsF& metrics(const QFont& font)
{
    // Never evicted; the shared_ptr keeps each QFontMetricsF at a stable address, so the returned
    // reference survives later inserts that rehash the table.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = font.key();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(font, &measureDevice()));
    return *it.value();
}

bool installed(const QString& family)
{
    // Cached per exact spelling, so the first answer for a name stands for the rest of the run
    // even if fonts change.
    static QHash<QString, bool> known;
    auto it = known.find(family);
    if (it == known.end())
        it = known.insert(family, QFontDatabase::families().contains(family, Qt::CaseInsensitive));
    return it.value();
}

} // namespace

QString ReportFonts::resolveFamily(const QString& requested)
{
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    // Blank requests become Arial, and then go through the table like any other name. Lookup is by
    // lower case; unknown names pass through unchanged. E.g. "Tahoma" gives DejaVu Sans if
    // installed; an uninstalled name gives Liberation Sans, or else DejaVu Sans unchecked.
    const QString wanted = requested.trimmed().isEmpty() ? QStringLiteral("Arial") : requested.trimmed();
    const QString mapped = substitutes.value(wanted.toLower(), wanted);
    if (installed(mapped))
        return mapped;
    if (installed(QStringLiteral("Liberation Sans")))
        return QStringLiteral("Liberation Sans");
    return QStringLiteral("DejaVu Sans");
}

QFont ReportFonts::font(const QString& family, double pointSize, bool bold)
{
    QFont f(resolveFamily(family));
    // Zero or negative sizes mean 8 pt. Hinting and kerning are off so measured widths do not
    // depend on a device's hinting.
    f.setPointSizeF(pointSize > 0 ? pointSize : 8);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double ReportFonts::lineHeightMm(const QFont& font)
{
    return pxToMm(metrics(font).height());
}

double ReportFonts::widthMm(const QFont& font, const QString& text)
{
    return pxToMm(metrics(font).horizontalAdvance(text));
}

QString ReportFonts::cut(const QFont& font, const QString& text, double widthMm)
{
    // Text that already fits returns whole without searching.
    if (ReportFonts::widthMm(font, text) <= widthMm)
        return text;
    // Binary search on the length: widths grow with every character.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Mid rounds up so that low = mid always moves; e.g. low 3, high 4 tests 4. The result is
        // empty when not even the first character fits.
        const qsizetype mid = (low + high + 1) / 2;
        if (ReportFonts::widthMm(font, text.left(mid)) <= widthMm)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

QStringList ReportFonts::wrap(const QFont& font, const QString& text, double widthMm)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString rest = paragraph.trimmed();
        // A blank paragraph still yields an empty line, so blank lines between paragraphs survive.
        if (rest.isEmpty()) {
            lines << QString();
            continue;
        }
        while (!rest.isEmpty()) {
            if (ReportFonts::widthMm(font, rest) <= widthMm) {
                lines << rest;
                break;
            }
            const QString head = cut(font, rest, widthMm);
            qsizetype take = head.size();
            // If the cut lands just before a space, the whole head is taken. Otherwise the break
            // moves back to the head's last space so a word stays whole. Without such a space (or
            // with one only at index 0), the word is broken at the cut.
            const bool breaksAtSpace = take < rest.size() && rest.at(take) == QLatin1Char(' ');
            if (!breaksAtSpace) {
                const qsizetype space = head.lastIndexOf(QLatin1Char(' '));
                if (space > 0)
                    take = space;
            }
            if (take == 0)
                take = 1; // not even one character fits: still make progress
            lines << rest.left(take).trimmed();
            // Trimming both pieces drops the space at the break, so no line starts with one.
            rest = rest.mid(take).trimmed();
        }
    }
    return lines;
}
