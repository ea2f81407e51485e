#pragma once

#include "platform/report/reportdefinition.h"

#include <QDate>
#include <QString>

// The final account summary as printed: A4 landscape; the title, the administration, the account
// group and the year; one detail band per row with the amounts carried over, entered, their total,
// exited, carried to next year and that with VAT; the sums under "TOPLAM" and the three
// signatures. Printed even without rows. Rows: the fields of FinalAccountSummaryLogic::printRows().
class FinalAccountSummaryPrintout {
public:
    struct Person {
        QString name;
        QString title;
    };
    struct Values {
        QString institution; // KURUM of the settings row
        QString groupText;   // the account group chosen
        QString year;
        QDate date;           // "Cetvel Tarihi"
        Person central;       // "Merkezdeki Taşınır Konsolide Görevlisi"
        Person administrator; // "Kamu İdaresi Üst Yöneticisi"
        Person chair;         // "Başkan"
    };

    static ReportDefinition definition(const Values& values);

    static constexpr double widthMm = 277;
};
