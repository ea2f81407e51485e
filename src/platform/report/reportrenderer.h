#pragma once

#include "platform/report/pagemodel.h"
#include "platform/report/reportdefinition.h"

class RowSource;

// Lays a report's rows out on pages. A band that does not fit above the page footer starts a new
// page, which repeats the page header and the column header; a group header is kept with its
// first detail row and a child list's header with its first sub-row.
class ReportRenderer {
public:
    explicit ReportRenderer(const ReportDefinition& definition) : m_definition(definition) {}

    // No pages when there are no rows, unless the report prints even when empty.
    PageModel render(const RowSource& rows) const;

    // Horizontal room between a text and its cell's edges.
    static constexpr double paddingMm = 0.8;

private:
    const ReportDefinition& m_definition;
};
