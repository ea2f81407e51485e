#pragma once

#include "platform/report/reportdefinition.h"

#include <QDate>
#include <QString>

// The consumables exit report as printed: A4 portrait; the title, the period, the place, the
// spending unit and the accounting unit with their codes; one line per second-level code with its
// running number and amount with VAT; the sum under "TOPLAM", the two signatories and the date.
// Printed even without rows. Rows: HESKOD, ACIK, TOPTUT.
// Form TQRTMCIKRAP.
class ConsumablesExitReportPrintout {
public:
    struct Person {
        QString name;
        QString title;
    };
    struct Values {
        QString period;
        QString placeName; // province / district
        QString placeCode;
        QString unitName;
        QString unitCode;
        QString accountingName;
        QString accountingCode;
        Person recordControl; // "TAŞINIR KAYIT VE KONTROL YETKİLİSİ"
        Person spending;      // "HARCAMA YETKİLİSİ"
        QDate date;
    };

    static ReportDefinition definition(const Values& values);

    static constexpr double widthMm = 190;
};
