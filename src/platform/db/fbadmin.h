#pragma once

#include "platform/db/dblocation.h"

// Creating and dropping database files through the Firebird client library, which the SQL
// driver cannot do. The page size and character set are those of every ZENTARO database.
namespace FbAdmin {
// CREATE DATABASE at the location's target() with character set WIN1254. Fails when the file exists.
DbError createDatabase(const DbLocation& location);
// Drops the database (used to clean up after a failed creation).
DbError dropDatabase(const DbLocation& location);
// Forced (synchronous) writes on or off. New databases write synchronously; scratch copies
// (test templates, benchmark caches) may trade that safety for speed.
DbError setForcedWrites(const DbLocation& location, bool on);
// True when a database can be opened at the location (it exists and the password is right).
bool canAttach(const DbLocation& location);
} // namespace FbAdmin
