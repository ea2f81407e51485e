#pragma once

#include "platform/report/reportdefinition.h"
#include "reports/reportheaderblock.h"

// The layout both ledgers print on: A4 landscape; every page with the spaced title, "G İ R İ Ş"
// over the entry half and "Ç I K I Ş" over the exit half, the report header block and the column
// heads (a group caption over some of them); one detail band per line of the ledger. Printed even
// without lines.
class LedgerPrintout {
public:
    struct Column {
        double widthMm = 10;
        QString caption;
        QString field; // empty with rowNumber: the running line number
        QString mask;  // empty: the plain number text
        bool rightAligned = false;
        QString group; // the caption over a run of columns with the same group
        bool rowNumber = false;

        static Column text(double widthMm, const QString& caption, const QString& field)
        {
            Column c;
            c.widthMm = widthMm;
            c.caption = caption;
            c.field = field;
            return c;
        }
        static Column number(double widthMm, const QString& caption, const QString& field, const QString& mask = {})
        {
            Column c = text(widthMm, caption, field);
            c.mask = mask;
            c.rightAligned = true;
            return c;
        }
        static Column lineNumber(double widthMm, const QString& caption)
        {
            Column c = text(widthMm, caption, {});
            c.rowNumber = true;
            return c;
        }
        Column& under(const QString& groupCaption)
        {
            group = groupCaption;
            return *this;
        }
    };

    static ReportDefinition definition(const QString& title, const QString& spacedTitle,
                                       const ReportHeaderBlock::Values& header, const QList<Column>& entryHalf,
                                       const QList<Column>& exitHalf, double groupHeightMm, double headHeightMm);

    static constexpr double widthMm = 277;
};
