#pragma once

#include "platform/db/dberror.h"

#include <QString>

class DataModule;
class Session;

// Whether the working year's books are closed. The year-end carry-forward marks the year it
// carried in its own settings row (TANIM.DEVTAR, the day of the carry-forward; empty while the
// year is open), because what was carried cannot be carried again: a slip, a custody document or
// a registry number changed afterwards would leave the year closing at other figures than the
// next year opened with.
//
// The mark is read and written on the data module's second connection, whose statements commit
// at once: a workstation whose main transaction began before the carry-forward sees it at its
// next save. Databases made before the mark lack the column; they count as open until a
// carry-forward adds it.
namespace YearClosure {

// "DİKKAT! 2026 yılı devredildi; ..." — refusal of a write of the books of a carried year.
QString refusalMessage(const QString& year);
// The service user's question before reopening the carried year.
QString reopenQuestion(const QString& year);

bool carried(DataModule& dm, DbError* error = nullptr);
// Closes the year: sets the mark (adding the column where the database lacks it).
DbError markCarried(DataModule& dm);
// Opens the year again: clears the mark.
DbError reopen(DataModule& dm);

// The books guard of the session (DataModule::checkBooksWrite): nothing while the year is open;
// for a carried year the refusal, unless the service user chooses to reopen the year.
DbError check(Session& session);

} // namespace YearClosure
