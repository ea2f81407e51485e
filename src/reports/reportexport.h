#pragma once

#include "platform/export/exportdescription.h"

#include <QString>

// What a report window hands the grid export: file name "ZemuExcel.xls", borders on, its two
// titles and the column kinds it states. Title 3 and the kinds of columns the window does not
// set keep the values of the previous export, so a window keeps one of these for its whole run.
class ReportExport {
public:
    static inline const QString fileName = QStringLiteral("ZemuExcel.xls");

    // kinds: one character per column from the first on ('E' money, 'H' text); columns beyond
    // keep their previous kind.
    ExportDescription& prepare(const QString& title1, const QString& title2, const QString& kinds);

    ExportDescription& description() { return m_description; }
    const ExportDescription& description() const { return m_description; }

private:
    ExportDescription m_description;
};
