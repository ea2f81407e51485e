#pragma once

#include <QString>

// What a list or report window tells the grid export about the workbook it wants. A window owns
// one description and fills it before each export; fields it does not set keep the values of the
// previous export, and an export with an empty fit range stores the default range.
struct ExportDescription {
    static inline const QString defaultSheetName = QStringLiteral("ZemuExcel");
    static inline const QString defaultFitRange = QStringLiteral("A6:Z6");

    QString sheetName; // empty: "ZemuExcel"
    QString fileName;  // callers set "ZemuExcel.xls"; the export does not use it
    QString title1;    // bold in A2 when not empty
    QString title2;    // bold in A3 when not empty
    QString title3;    // bold in A4 when not empty
    QString fitRange;  // columns of this range are widened to fit its contents; empty: "A6:Z6"
    bool borders = false;
    // One character per exported column, in display order: 'E' a money column, any other
    // character (by convention 'H') a text column. Columns beyond the text are text columns.
    QString columnKinds;

    QString effectiveSheetName() const { return sheetName.isEmpty() ? defaultSheetName : sheetName; }
    QString effectiveFitRange() const { return fitRange.isEmpty() ? defaultFitRange : fitRange; }
    // n is the 0-based position among the exported columns.
    bool isMoneyColumn(int n) const
    {
        return n >= 0 && n < columnKinds.size() && columnKinds.at(n) == QLatin1Char('E');
    }
};
