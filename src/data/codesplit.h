#pragma once

#include <QStringList>

// KODCOZ: splits a dotted text into at most five parts (text up to the first ".", between the
// first and second, …); parts beyond the last "." found are empty; text after a fifth "." is
// dropped. Always returns five entries.
namespace CodeSplit {
QStringList KODCOZ(const QString& text);
}
