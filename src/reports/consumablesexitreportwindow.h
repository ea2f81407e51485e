#pragma once

#include "platform/db/rowtablemodel.h"
#include "reports/consumablesexitreportlogic.h"
#include "reports/reportwindow.h"

class QComboBox;
class QLineEdit;
class QTableView;

// "TÜKETİM MALZEMELERİ ÇIKIŞ RAPORU": the exits with VAT per second-level code for a spending unit
// and a quarter, with the two signatories, printed with "F7- Yazdır".
// Form TFRMTMCIKRAP.
class ConsumablesExitReportWindow : public ReportWindow {
    Q_OBJECT

public:
    using Model = RowTableModel<ExitReportRow>;

    explicit ConsumablesExitReportWindow(Session& session, QWidget* parent = nullptr);
    ~ConsumablesExitReportWindow() override;

    ConsumablesExitReportLogic& logic() { return m_logic; }
    Model* model() const { return m_model; }
    QComboBox* unitSelector() const { return m_unit; }
    QComboBox* quarterSelector() const { return m_quarter; }
    // Record-control officer's and spending officer's name and title.
    QLineEdit* recordControlName() const { return m_recordName; }
    QLineEdit* recordControlTitle() const { return m_recordTitle; }
    QLineEdit* spendingName() const { return m_spendingName; }
    QLineEdit* spendingTitle() const { return m_spendingTitle; }

    void print(); // "F7- Yazdır"

protected:
    void fill() override;

private:
    void refresh();
    void showSignatories();

    ConsumablesExitReportLogic m_logic;
    QComboBox* m_unit;
    QComboBox* m_quarter;
    QLineEdit* m_recordName;
    QLineEdit* m_recordTitle;
    QLineEdit* m_spendingName;
    QLineEdit* m_spendingTitle;
    Model* m_model;
    QTableView* m_grid;
    bool m_showing = false;
};
