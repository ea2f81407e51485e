#pragma once

#include "platform/report/reportdefinition.h"

#include <QDate>
#include <QString>

// The four account statements as printed: A4 landscape; the title and the header fields of the
// statement; the column heads (Ö.13 numbers its groups); one detail band per row with the row's
// number on Ö.13 and Ö.14; the column sums under "TOPLAM" and the statement's closing texts and
// signatures, dotted where nobody was typed in. Printed even without rows. Rows: the fields of
// AccountStatementLogic::printRows().
class AccountStatementPrintout {
public:
    enum class Form { Count, Management, Account, Final }; // Ö.13 … Ö.16

    struct Values {
        QString placeName; // province / district
        QString placeCode;
        QString unitName;
        QString unitCode;
        QString accountingName;
        QString accountingCode;
        QString institution; // KURUM of the settings row
        QString year;
        QString itemText; // the item label: "Tümü" or code : name
        QDate date;       // "Cetvel Tarihi"
        QString countSentence;
        // Ö.13: chair, two members (name, title) and the record-control officer's name.
        QString chairName, chairTitle, member1Name, member1Title, member2Name, member2Title, controlName;
        // Ö.14
        QString spendingOfficer, accountingOfficer, managementControl;
        // Ö.15 / Ö.16: the consolidation officer.
        QString consolidationName, consolidationTitle;
    };

    static ReportDefinition definition(Form form, const Values& values);
    static QString title(Form form);

    static constexpr double widthMm = 277;
};
