#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/export/gridexport.h"
#include "reports/accountstatementlogic.h"
#include "reports/reportwindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class UsedItemPickerDialog;

// "TAŞINIR HESAP CETVELLERİ": the year's movement summary per second-level code and measure, and
// the four statements printed from it, Ö.13 to Ö.16, by the page that is open; each page holds
// its statement's signatories. Double-clicking a row opens the row's movements.
// Form TFRMSAYDOKCET.
class AccountStatementWindow : public ReportWindow {
    Q_OBJECT

public:
    using Model = RowTableModel<StatementRow>;
    // Opens the movements window for a row's code, name and measure.
    using MovementOpener = std::function<void(const QString& code, const QString& name, const QString& measure)>;

    AccountStatementWindow(Session& session, UsedItemPickerDialog* picker, QWidget* parent = nullptr);
    ~AccountStatementWindow() override;

    void setMovementOpener(MovementOpener opener) { m_movementOpener = std::move(opener); }

    AccountStatementLogic& logic() { return m_logic; }
    Model* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QComboBox* unitSelector() const { return m_unit; }
    QComboBox* warehouseSelector() const { return m_warehouse; }
    QCheckBox* inflationSwitch() const { return m_inflation; }
    QLabel* itemLabel() const { return m_item; }
    QDateEdit* dateEdit() const { return m_date; }
    QTabWidget* pages() const { return m_pages; }

    void refresh();
    void searchItem();
    void print();
    GridExport::Result exportRows();
    void openMovements(int row);

protected:
    void fill() override;

private:
    QLineEdit* signatoryField(QString* target);

    AccountStatementLogic m_logic;
    UsedItemPickerDialog* m_picker;
    MovementOpener m_movementOpener;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QCheckBox* m_inflation;
    QLabel* m_item;
    QDateEdit* m_date;
    QTabWidget* m_pages;
    Model* m_model;
    QTableView* m_grid;
};
