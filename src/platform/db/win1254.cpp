#include "platform/db/win1254.h"

namespace {

// Bytes 0x80–0x9F. The seven bytes the code page leaves empty read as the replacement letter;
// no letter is written as them.
constexpr char16_t kControlBlock[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
};

// Bytes 0xA0–0xFF are Latin-1 but for six Turkish letters.
char16_t upperHalf(unsigned char b)
{
    if (b < 0xA0)
        return kControlBlock[b - 0x80];
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b;
    }
}

// The byte of a letter, or 0 when it has none.
unsigned char byteOf(char16_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c == 0xFFFD)
        return 0;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (upperHalf(static_cast<unsigned char>(b)) == c)
            return static_cast<unsigned char>(b);
    return 0;
}

} // namespace

namespace Win1254 {

bool canEncode(char16_t c)
{
    return c == 0 || byteOf(c) != 0;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const unsigned char b = byteOf(c.unicode());
        out.append(b != 0 || c.unicode() == 0 ? char(b) : '?');
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(QChar(b < 0x80 ? char16_t(b) : upperHalf(b)));
    }
    return out;
}

} // namespace Win1254
