#pragma once

#include <QByteArray>
#include <QString>

// The Turkish Windows code page 1254: the character set of the database and of the maker's
// version server. Qt's converters do not know it, so the upper half is a table of our own.
namespace Win1254 {
// Whether the letter has a place in the code page.
bool canEncode(char16_t c);
// One byte a letter; a letter without a place becomes "?".
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
} // namespace Win1254
