#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// The rules a year's books hold whatever happened to the workstations that wrote them: every line
// with its document, every transfer with its mirror entry and back, no number given twice in its
// scope, no item in custody or taken out more often than it came in, no consumable below zero,
// generators ahead of what they numbered, and each slip's stored total equal to its lines.
//
// The file check lists what breaks each rule; the tests of killed and concurrent workstations
// hold the books to the same list.
namespace BookRules {

struct Rule {
    const char* name;    // the rule in a word or two, for logs and tests
    const char* heading; // the file check's text before the list of what breaks the rule
    const char* sql;     // what breaks the rule: one text per row, none when it holds
};

// The rules the file check lists in its plain form (text + list + " düzeltiniz.."): its own
// numbered checks first, in their order, then the rest.
const QList<Rule>& rules();

// What breaks the rule, one text each.
QStringList breaking(QSqlDatabase db, const Rule& rule, DbError* error);

// Slips whose stored total (TUTAR) is not the general total of their lines, summed as the slip
// store sums them: "KAYNO (stored / lines)".
QStringList wrongTotals(QSqlDatabase db, DbError* error);

} // namespace BookRules
