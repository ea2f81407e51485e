#pragma once

#include "platform/export/gridexport.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/reportoutput.h"
#include "reports/finalaccountsummaryprintout.h"
#include "reports/reportexport.h"
#include "reports/reportselectors.h"
#include "reports/statementfigures.h"

#include <QDate>
#include <QSqlDatabase>

class Session;

// The final account summary without its widgets: a row per code of the chosen level and measure
// with the year's amounts, next year's amount and that with VAT, its printout and export.
//
// The previous-year variant takes the carried-over figures from the previous year's database
// (TSNR<year − 1>.GDB beside the working year's file, reached as the working year's is): each
// time the window opens it closes that connection and opens it again; when it cannot, it says
// "Veritabanı açılamadı" and shows no rows until it can, rather than figures without their
// carried-over part.
//
// With the inflation switch on the grid and the printout both show the amounts with the value
// increases, throughout.
class FinalAccountSummaryLogic {
public:
    enum class Variant { WorkingYear, PreviousYear };
    using Person = FinalAccountSummaryPrintout::Person;
    struct Signatories {
        Person central;       // "Merkezi Taşınır Konsolide Görevlisi"
        Person administrator; // "Kamu İdarecisi Üst Yöneticisi"
        Person chair;         // "Başkan"
    };

    FinalAccountSummaryLogic(Session& session, Variant variant);
    ~FinalAccountSummaryLogic();

    static const QString caption;           // "TAŞINIR KESİN HESAP İCMAL CETVELİ"
    static const QString openFailedMessage; // "Veritabanı açılamadı"
    // "Tümü", "I. Düzey" … "V. Düzey", in the order of StatementQuery::Level.
    static QStringList levelChoices();
    // "Tümü" and the four account groups; the first three characters of an entry are the filter.
    static QStringList groupChoices();

    Variant variant() const { return m_variant; }
    ReportSelectors& selectors() { return m_selectors; }
    const ReportSelectors& selectors() const { return m_selectors; }

    // On opening: today's statement date, the selectors, the previous year's connection (the
    // variant), the rows.
    DbError open();
    DbError refresh();

    void chooseLevel(StatementQuery::Level level) { m_level = level; }
    StatementQuery::Level level() const { return m_level; }
    void chooseGroup(int index) { m_group = index >= 0 && index < groupChoices().size() ? index : 0; }
    int group() const { return m_group; }
    QString groupText() const { return groupChoices().value(m_group); }
    void setWithoutTransfers(bool on) { m_withoutTransfers = on; }
    void setInflation(bool on) { m_inflation = on; }
    void setStatementDate(const QDate& date) { m_date = date; }
    QDate statementDate() const { return m_date; }
    Signatories& signatories() { return m_signatories; }
    bool previousYearOpen() const;

    StatementQuery query() const;
    const QList<StatementRow>& rows() const { return m_rows; }

    // HESKOD, ACIK, OLCU, DEVTOP, YILTOP, GENTOP, CIKTOP, DEV1TOP, TOPLAM (Currency values).
    static MemoryRowSource printRows(const QList<StatementRow>& rows);
    PageModel render() const;
    ReportOutput::Result print(ReportOutput& output);
    // The grid as shown.
    GridExport::Result exportRows(GridExport& exporter);
    const ExportDescription& exportDescription() const { return m_export.description(); }

private:
    void closePreviousYear();

    Session& m_session;
    Variant m_variant;
    ReportSelectors m_selectors;
    ReportExport m_export;
    StatementQuery::Level m_level = StatementQuery::Level::Level1;
    int m_group = 0;
    bool m_withoutTransfers = false;
    bool m_inflation = false;
    QDate m_date;
    Signatories m_signatories;
    QList<StatementRow> m_rows;
    QString m_previousConnection;
};
