#pragma once

// What a user can type or paste into a field, and the test of a message shown for it.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace HostileInput {

// Texts for text fields: letters the database holds, letters it cannot hold, quotes, a statement
// and pastes far longer than any column.
inline QList<std::pair<const char*, QString>> texts()
{
    return {
        {"turkish letters", QStringLiteral("ŞİĞÜÖÇıi şiğüöç")},
        {"greek", QStringLiteral("ΑΒΓ αβγ")},
        {"arabic", QStringLiteral("قلم")},
        {"emoji", QStringLiteral("KALEM \U0001F58A")},
        {"quotes", QStringLiteral("O'NUN \"KALEMİ\"")},
        {"sql", QStringLiteral("'; DROP TABLE TISLEM; --")},
        {"10 kB", QString(10240, QLatin1Char('A'))},
        {"10 kB turkish", QString(5120, QChar(0x015E))},
    };
}

// Texts for number fields, as typed.
inline QList<std::pair<const char*, QString>> numbers()
{
    return {
        {"1e309", QStringLiteral("1e309")},
        {"NaN", QStringLiteral("NaN")},
        {"12,5,3", QStringLiteral("12,5,3")},
        {"-0", QStringLiteral("-0")},
        {"negative", QStringLiteral("-5")},
        {"arabic digits", QStringLiteral("١٢")},
        {"sql", QStringLiteral("1'; DROP TABLE TISLEM; --")},
        {"10 kB of digits", QString(10240, QLatin1Char('9'))},
        {"too large", QStringLiteral("99999999999999")},
    };
}

// Texts for date fields, as typed.
inline QList<std::pair<const char*, QString>> dates()
{
    return {
        {"31.02.2026", QStringLiteral("31.02.2026")},        {"00.00.0000", QStringLiteral("00.00.0000")},
        {"29.02.2026", QStringLiteral("29.02.2026")},        {"arabic digits", QStringLiteral("٠٢.٠٢.٢٠٢٦")},
        {"sql", QStringLiteral("'; DROP TABLE TISLEM; --")}, {"10 kB", QString(10240, QLatin1Char('1'))},
        {"another year", QStringLiteral("02.02.1999")},
    };
}

// A message the user can act on: not empty, none of the engine's wording, codes or statements.
inline bool isClear(const QString& message)
{
    static const QStringList raw = {
        QStringLiteral("SQLCODE"),   QStringLiteral("truncation"),  QStringLiteral("transliterate"),
        QStringLiteral("Malformed"), QStringLiteral("Dynamic SQL"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"),    QStringLiteral("SELECT"),      QStringLiteral("arithmetic"),
        QStringLiteral("overflow"),  QStringLiteral("conversion"),
    };
    if (message.trimmed().isEmpty())
        return false;
    for (const QString& r : raw)
        if (message.contains(r, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace HostileInput
