#pragma once

#include <QString>

// The database version this program works with, as stored in TANIM.VER.
namespace SchemaVersion {
inline QString currentText()
{
    return QStringLiteral("25.001");
}
constexpr int current = 25001;
} // namespace SchemaVersion
