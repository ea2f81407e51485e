#pragma once

#include "platform/report/memoryrowsource.h"

class QSqlQuery;

// The rows of an executed query, all read at once: a commit closes open cursors, and a report
// looks ahead for its group breaks.
class SqlRowSource : public MemoryRowSource {
public:
    // Reads from the current position (a freshly executed query: from its first row) to the end.
    explicit SqlRowSource(QSqlQuery& query);
};
