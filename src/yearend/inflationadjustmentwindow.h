#pragma once

#include "platform/db/rowtablemodel.h"
#include "reports/reportwindow.h"
#include "yearend/inflationadjustmentlogic.h"

class InflationAdjustmentGrid;
class PriceIndexDialog;
class QAction;
class QComboBox;
class QPushButton;

// "DAYANIKLI TAŞINIR ENFLASYON DÜZELTME FİŞİ": the durable entry lines of a year with their value
// increase per unit, computed by the price index ("Enflasyon Hesapla" in the grid's menu, after a
// preview) or typed. F5 keeps the work, F6 drops it; the window closes only through these two.
// Form TFRMENFDUZ.
class InflationAdjustmentWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit InflationAdjustmentWindow(Session& session, QWidget* parent = nullptr);
    ~InflationAdjustmentWindow() override;

    InflationAdjustmentLogic& logic() { return m_logic; }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* yearBox() const { return m_year; }
    InflationAdjustmentGrid* grid() const { return m_grid; }
    QAction* calculateAction() const { return m_calculate; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* indexButton() const { return m_index; }
    PriceIndexDialog& priceIndexDialog();

    void calculate();
    void save();
    void cancel();
    void addIndexMonths();

protected:
    void fill() override;

private:
    void refresh();
    void showYears();

    InflationAdjustmentLogic m_logic;
    RowTableModel<InflationLine>* m_model = nullptr;
    InflationAdjustmentGrid* m_grid = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_year = nullptr;
    QAction* m_calculate = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_index = nullptr;
    std::unique_ptr<PriceIndexDialog> m_indexDialog;
    bool m_loading = false;
};
