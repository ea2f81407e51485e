#pragma once

#include "platform/report/reportelement.h"

#include <QList>

// A horizontal strip of the report holding elements. Only a stretching band grows, to fit its
// wrapped texts; the cells and rules that reach its bottom edge grow with it.
class ReportBand {
public:
    enum class Type { Title, PageHeader, ColumnHeader, GroupHeader, Detail, Child, GroupFooter, Summary, PageFooter };

    ReportBand() = default;
    explicit ReportBand(double heightMm, bool stretch = false) : heightMm(heightMm), stretch(stretch) {}

    ReportBand& add(const ReportElement& element)
    {
        elements << element;
        return *this;
    }
    bool isEmpty() const { return heightMm <= 0 && elements.isEmpty(); }

    double heightMm = 0;
    bool stretch = false;
    QList<ReportElement> elements;
};
