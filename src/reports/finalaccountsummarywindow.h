#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/export/gridexport.h"
#include "reports/finalaccountsummarylogic.h"
#include "reports/reportwindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTableView;

// "TAŞINIR KESİN HESAP İCMAL CETVELİ": the year's amounts per code of a chosen level and measure,
// with next year's amount including VAT; prints Ö.17, exports the grid, and opens a row's
// movements on a double-click. The previous-year variant takes the carried-over figures from the
// previous year's database.
// Form TFRMTKHICMCET; the previous-year variant TFRMTKHICMCET1.
class FinalAccountSummaryWindow : public ReportWindow {
    Q_OBJECT

public:
    using Model = RowTableModel<StatementRow>;
    using MovementOpener = std::function<void(const QString& code, const QString& name, const QString& measure)>;

    FinalAccountSummaryWindow(Session& session, FinalAccountSummaryLogic::Variant variant, QWidget* parent = nullptr);
    ~FinalAccountSummaryWindow() override;

    void setMovementOpener(MovementOpener opener) { m_movementOpener = std::move(opener); }

    FinalAccountSummaryLogic& logic() { return m_logic; }
    Model* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QComboBox* levelSelector() const { return m_level; }
    QComboBox* groupSelector() const { return m_group; }
    QCheckBox* transferSwitch() const { return m_transfers; }
    QCheckBox* inflationSwitch() const { return m_inflation; }

    void refresh();
    void print();
    GridExport::Result exportRows();
    void openMovements(int row);

protected:
    void fill() override;

private:
    FinalAccountSummaryLogic m_logic;
    MovementOpener m_movementOpener;
    QComboBox* m_level;
    QComboBox* m_group;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QCheckBox* m_transfers;
    QCheckBox* m_inflation;
    QDateEdit* m_date;
    Model* m_model;
    QTableView* m_grid;
};
