#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/warehouselistlogic.h"

#include <memory>

class QTableView;
class Session;
class WarehouseCardDialog;

// "AMBAR TANIMLARI": the warehouses. F2 adds, F4 (or a double-click) changes, F10 deletes an
// unused warehouse, Esc closes.
// Form TFRMAMBLST.
class WarehouseListWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    WarehouseListWindow(Session& session, QWidget* parent = nullptr);
    ~WarehouseListWindow() override;

    void run();
    // Reads the list and moves to the warehouse (the first row when it is not listed).
    void prepare(const QString& akod = {});
    void add();
    void change();
    void remove();

    WarehouseListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<WarehouseListLogic::Row>* model() const { return m_model; }
    WarehouseCardDialog& card();
    QString currentWarehouse() const;

private:
    Session& m_session;
    WarehouseListLogic m_logic;
    RowTableModel<WarehouseListLogic::Row>* m_model;
    QTableView* m_grid;
    std::unique_ptr<WarehouseCardDialog> m_card;
};
