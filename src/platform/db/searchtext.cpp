#include "platform/db/searchtext.h"

namespace {

// The letters of WIN1254 above 0x7F that are not at their Latin-1 places: 0x80–0x9F and the six
// Turkish letters that replace Ð Ý Þ ð ý þ.
constexpr char16_t kUpperHalf[] = {
    0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161,
    0x203A, 0x0153, 0x0178, 0x011E, 0x0130, 0x015E, 0x011F, 0x0131, 0x015F,
};

bool inWin1254(char16_t c)
{
    if (c < 0x80)
        return true;
    if (c >= 0xA0 && c <= 0xFF)
        return c != 0xD0 && c != 0xDD && c != 0xDE && c != 0xF0 && c != 0xFD && c != 0xFE;
    for (char16_t u : kUpperHalf)
        if (u == c)
            return true;
    return false;
}

} // namespace

bool SearchText::storable(const QString& text)
{
    for (const QChar c : text)
        if (!inWin1254(c.unicode()))
            return false;
    return true;
}

bool SearchText::canMatch(const QString& text, int columnLength)
{
    return text.size() <= columnLength && storable(text);
}

QString SearchText::pattern(int columnLength)
{
    return QStringLiteral("CAST(? AS VARCHAR(%1))").arg(columnLength + 2);
}
