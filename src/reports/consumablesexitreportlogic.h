#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportoutput.h"
#include "reports/consumablesexitreportprintout.h"
#include "reports/reportselectors.h"

#include <QDate>
#include <QList>
#include <utility>

class Session;

// One second-level code of the exit report with the exits under it.
struct ExitReportRow {
    QString code; // HKOD of the second level ("150.01.01")
    QString name; // ACIK
    Currency amount;
    Currency vat;
    Currency total; // TOPTUT: amount + VAT
};

// The quarterly exit report without its widgets: the exit amounts with VAT per second-level code
// for a spending unit (those with exit slips) and a quarter of the working year, the two
// signatories and the printout.
//
// No quarter is chosen on opening and then the whole year counts; the screen shows the first
// quarter's name as a hint only. Every exit line counts under the second-level code its item code
// begins with, whatever the code family. Choosing a unit fills the signatories from its row; they
// stay editable, and "TÜMÜ" leaves them as they were.
class ConsumablesExitReportLogic {
public:
    using Person = ConsumablesExitReportPrintout::Person;

    explicit ConsumablesExitReportLogic(Session& session);

    static const QString caption;        // "TÜKETİM MALZEMELERİ ÇIKIŞ RAPORU"
    static const QString quarterHint;    // "I.  Ocak-Mart"
    static QStringList quarterChoices(); // "TÜMÜ", then the four quarters
    // First and last day of quarter 1–4 of the year.
    static std::pair<QDate, QDate> quarterBounds(int quarter, int year);

    ReportSelectors& selectors() { return m_selectors; }
    const ReportSelectors& selectors() const { return m_selectors; }

    // On opening: the units with exit slips (a bound user's unit locked and its signatories
    // filled), no quarter, the rows.
    DbError open();
    DbError refresh();

    DbError chooseUnit(const QString& text);
    // -1 none chosen, 0 "TÜMÜ", 1–4 the quarters.
    void chooseQuarter(int index) { m_quarter = index >= 0 && index <= 4 ? index : -1; }
    int quarter() const { return m_quarter; }
    // What the printout names as the period: the chosen entry, "TÜMÜ" while none is chosen.
    QString periodText() const;

    Person& recordControl() { return m_recordControl; }
    Person& spending() { return m_spending; }

    const QList<ExitReportRow>& rows() const { return m_rows; }
    Currency total() const;

    // HESKOD, ACIK, TOPTUT (Currency values).
    MemoryRowSource printRows() const;
    PageModel render() const;
    // Printer set-up first (cancel ends it), then the preview or the printer by the settings.
    ReportOutput::Result print(ReportOutput& output);

private:
    DbError readSignatories();

    Session& m_session;
    ReportSelectors m_selectors;
    int m_quarter = -1;
    Person m_recordControl;
    Person m_spending;
    QList<ExitReportRow> m_rows;
};
