#pragma once

#include "reports/reportwindow.h"
#include "reports/stockstatuslogic.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class StockLotModel;

// "TAŞINIR STOK DURMU LİSTESİ": the stock status list from the main menu (mode 0) and the stock
// picker of the exit, write-off, transfer and custody windows (modes 1–4) and of other lists'
// searches (mode 5).
//
//   StockPickerDialog& picker = …;             // created once, kept for the run
//   if (picker.pick(1, slip.unitCode)) {  // exit slip: consumables of the slip's unit
//       const StockPick& lot = picker.result();
//       line.code = lot.code; line.quantity = lot.quantity; …
//   }
// Form TFRMHESBUL1.
class StockPickerDialog : public ReportWindow {
    Q_OBJECT

public:
    // Opens the item movements window for a lot with its heading (code + " : " + name).
    using MovementOpener = std::function<void(const StockLot& lot, const QString& heading)>;

    explicit StockPickerDialog(Session& session, QWidget* parent = nullptr);
    ~StockPickerDialog() override;

    // The picker: shows the lots for the caller's unit in mode 1–5; true when a lot was chosen
    // (its values in result()).
    bool pick(int mode, const QString& unitCode = {});
    // The list from the main menu (mode 0, kind chooser free).
    void showList();
    // Prepares a mode without showing the window (pick() and showList() do this first).
    void prepare(int mode, const QString& unitCode = {});

    int mode() const { return m_logic.mode(); }
    const StockPick& result() const { return m_logic.result(); }
    void setMovementOpener(MovementOpener opener) { m_movementOpener = std::move(opener); }

    StockStatusLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    StockLotModel* model() const { return m_model; }

    // Reads the lots again (selectors changed) / narrows the lots read by the typed parts.
    void refresh();
    void narrow();
    void print();
    // Double-click on a row, or Enter in a search field while "Toplu Arama" is off.
    void chooseRow(int row);

protected:
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fromFields();
    void showState();

    StockStatusLogic m_logic;
    MovementOpener m_movementOpener;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_registry;
    QWidget* m_registryLabel;
    QComboBox* m_kind;
    QComboBox* m_unit;
    QComboBox* m_order;
    QCheckBox* m_levels;
    QCheckBox* m_batch;
    QCheckBox* m_inStock;
    QTableView* m_grid;
    StockLotModel* m_model;
    bool m_syncing = false;
};
