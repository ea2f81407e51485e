#pragma once

#include "custody/custodydocument.h"
#include "platform/db/dberror.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportdefinition.h"

#include <QSqlDatabase>

class Session;

// The custody document of durables, form "Örnek No:6/A" ("Z İ M M E T   F İ Ş İ", or its release
// variant "Z İ M M E T    D Ü Ş Ü M   F İ Ş İ"): header, a list of 22 rows (the lines, then empty
// rows), the statement and the signature blocks. A vehicle document prints as
// VehicleCustodyPrintout.
// Form TQRZIMMET1.
class CustodyFormPrintout {
public:
    static constexpr int listRows = 22;

    // What the header prints.
    struct Head {
        QString title;
        int fisno = 0;
        QDate tarih;
        QString place;              // province name + "/" + district name
        QString placeCode;          // province code + "/" + district code
        QString unitName, unitCode; // unit code: the institution code followed by the unit code
        QString tckno;
        QString subUnitName;
        QDate printed;
        QString tkadsoy, tkgor, vadsoy, vgor;
    };

    static QString assignmentTitle(); // "Z İ M M E T   F İ Ş İ"
    static QString releaseTitle();    // "Z İ M M E T    D Ü Ş Ü M   F İ Ş İ"

    // SIRA, SICILTEXT, ACIK, MIKTAR, DURUM: a row per line with a code, numbered from 1 (the
    // registry text of the number in custody, or of the kept one), the features at hand-over (the
    // condition at return on a release), then empty rows up to 22.
    static MemoryRowSource rows(QSqlDatabase db, const CustodyDocument& document, bool release);
    static Head head(const Session& session, const CustodyDocument& document, bool release, DbError* error);
    static ReportDefinition definition(const Head& head);

    // Either form, by the document's kind.
    static PageModel render(const Session& session, const CustodyDocument& document, bool release, DbError* error);
};
