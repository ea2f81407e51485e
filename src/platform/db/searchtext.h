#pragma once

#include <QString>

// A text typed into a search field, compared with a text column of the database (character set
// WIN1254: one byte a letter).
//
// The engine refuses a value it cannot hold even where it is only compared: a text longer than
// the column, or with a letter outside the character set. No stored value can contain such a
// text, so a search for it shows an empty list without asking the database.
//
//   if (!SearchText::canMatch(namePart, 75)) return {};            // empty list
//   sql += "UPPER(H.ACIK COLLATE PXW_TURK) LIKE " + SearchText::pattern(75);
class SearchText {
public:
    // False when no value of a column of the given length can contain the text.
    static bool canMatch(const QString& text, int columnLength);
    // Whether every letter of the text has a place in WIN1254.
    static bool storable(const QString& text);
    // The parameter of "column LIKE ?" for a text of up to columnLength letters with "%" on
    // both sides: declared wide enough for the wildcards (the engine would describe it as the
    // column and refuse the longer pattern).
    static QString pattern(int columnLength);
};
