#pragma once

#include "platform/export/gridexport.h"
#include "reports/reportwindow.h"
#include "reports/stocklistlogic.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class StockRowModel;
class StockPickerDialog;

// "TAŞINIR STOK  LİSTESİ": entries, exits, custody and stock per item code at a level of the code
// plan, per unit or for the institution; prints the summary and the detail list, exports the grid,
// and finds a code through the stock picker (F3, mode 5).
// Form TFRMSTOKLIST.
class StockListWindow : public ReportWindow {
    Q_OBJECT

public:
    // Opens the consumables movements window for a row's code and name.
    using MovementOpener = std::function<void(const QString& code, const QString& name)>;

    StockListWindow(Session& session, StockPickerDialog* picker, QWidget* parent = nullptr);
    ~StockListWindow() override;

    void setMovementOpener(MovementOpener opener) { m_movementOpener = std::move(opener); }

    StockListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    StockRowModel* model() const { return m_model; }
    QComboBox* unitSelector() const { return m_unit; }

    void refresh();
    void search();      // "F3-Ara"
    void printList();   // "Stok Listesi"
    void printDetail(); // "Detay Liste"
    GridExport::Result exportGrid();

protected:
    void fill() override;

private:
    void fromFields();

    StockListLogic m_logic;
    StockPickerDialog* m_picker;
    MovementOpener m_movementOpener;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QComboBox* m_kind;
    QComboBox* m_level;
    QCheckBox* m_perUnit;
    QComboBox* m_order;
    QComboBox* m_state;
    QTableView* m_grid;
    StockRowModel* m_model;
    bool m_syncing = false;
};
