#pragma once

#include "platform/db/dberror.h"

class Session;

// readSettingsRow: loads the institution settings row into the session (names, defaults of new slips,
// switches, colours, emblem, province and district names, the restricted user's unit name).
// Adds the slip-number scope column, and the slip-number claims table, to a database that lacks them.
namespace TanimReader {
DbError readSettingsRow(Session& session);
}
