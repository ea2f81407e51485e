#pragma once

#include "platform/export/gridexport.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/reportoutput.h"
#include "reports/reportexport.h"
#include "reports/reportselectors.h"
#include "reports/statementfigures.h"

#include <QDate>

class Session;

// The account statements without their widgets: one result of a row per second-level code and
// measure, and the four statements printed from it (count and listing Ö.13, the spending unit's
// management account Ö.14, the administration's account Ö.15, the final account Ö.16), each
// with its own signatories. The inputs are not stored and start blank.
class AccountStatementLogic {
public:
    enum class Statement { Count = 0, Management = 1, Account = 2, Final = 3 }; // Ö.13 … Ö.16

    struct Person {
        QString name;
        QString title;
    };
    // What each page asks for.
    struct Signatories {
        Person chair;                // Ö.13 "Başkan"
        Person member1;              // Ö.13 "Üye"
        Person member2;              // Ö.13 "Üye"
        Person countControl;         // Ö.13 "Kayıt Kontrol Yetkilisi"
        QString spendingOfficer;     // Ö.14 "Harcama Yetkilisi"
        QString accountingOfficer;   // Ö.14 "Muhasebe Yetkilisi"
        QString managementControl;   // Ö.14 "Taşınır Kayıt ve Kontrol Yetkilisi"
        Person consolidation;        // Ö.15 "Taşınır Konsolide Görevlisi"
        Person centralConsolidation; // Ö.16 "Merkezi Taşınır Konsolide Görevlisi"
    };

    explicit AccountStatementLogic(Session& session);

    static const QString caption; // "TAŞINIR HESAP CETVELLERİ"
    // The page captions, in the order of Statement.
    static QStringList pageCaptions();
    static QString noItemText() { return QStringLiteral("Tümü"); }

    ReportSelectors& selectors() { return m_selectors; }
    const ReportSelectors& selectors() const { return m_selectors; }

    // On opening: today's statement date, no item, the selectors loaded, the rows read.
    DbError open();
    DbError refresh();

    // The item chosen in the used-item picker; its code narrows every figure.
    void chooseItem(const QString& code, const QString& name);
    QString itemCode() const { return m_itemCode; }
    // "Tümü", or code + " : " + name.
    QString itemText() const { return m_itemText; }
    void setInflation(bool on) { m_inflation = on; }
    bool inflation() const { return m_inflation; }
    void setStatementDate(const QDate& date) { m_date = date; }
    QDate statementDate() const { return m_date; }
    Signatories& signatories() { return m_signatories; }

    StatementQuery query() const;
    const QList<StatementRow>& rows() const { return m_rows; }

    // The rows as the printouts read them: HESKOD, ACIK, OLCU, DEVMIK, DEVTOP, MIKTAR, YILTOP,
    // TOPMIK, GENTOP, CIKMIK, CIKTOP, DEV1MIK, DEV1TOP (Currency values).
    static MemoryRowSource printRows(const QList<StatementRow>& rows);
    // The sentence of Ö.13 about the carried-over lines: their quantity and amount, as printed.
    QString countSentence() const;

    // The statement of the page, after the printer dialog; printed even without rows.
    ReportOutput::Result print(Statement statement, ReportOutput& output);
    PageModel render(Statement statement) const;
    // 13 columns, the amounts without value increases whatever the switch.
    GridExport::Result exportRows(GridExport& exporter);
    const ExportDescription& exportDescription() const { return m_export.description(); }

private:
    Session& m_session;
    ReportSelectors m_selectors;
    ReportExport m_export;
    QString m_itemCode;
    QString m_itemText = noItemText();
    bool m_inflation = false;
    QDate m_date;
    Signatories m_signatories;
    QList<StatementRow> m_rows;
};
