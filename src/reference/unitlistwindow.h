#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/unitlistlogic.h"

#include <memory>

class QPushButton;
class QTableView;
class Session;
class SubUnitWindow;
class UnitCardDialog;

// "BİRİM TANIMLARI": the spending units. F2 adds, F4 (or a double-click) changes, F10 deletes a
// unit with its sub-units, "Şube / Detay Tanımları" edits the current unit's sub-units, Esc
// closes. A user bound to a unit reaches only that unit.
// Form TFRMBIRLST.
class UnitListWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    UnitListWindow(Session& session, QWidget* parent = nullptr);
    ~UnitListWindow() override;

    void run();
    // Reads the list and moves to the unit (the first row when it is not listed).
    void prepare(const QString& bkod = {});
    void add();
    void change();
    void remove();
    void openSubUnits();

    UnitListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<UnitListLogic::Row>* model() const { return m_model; }
    UnitCardDialog& card();
    // The sub-unit window of a user with no binding, and of a user bound to a unit.
    SubUnitWindow& subUnits();
    SubUnitWindow& ownSubUnits();
    QString currentUnit() const;

private:
    Session& m_session;
    UnitListLogic m_logic;
    RowTableModel<UnitListLogic::Row>* m_model;
    QTableView* m_grid;
    std::unique_ptr<UnitCardDialog> m_card;
    std::unique_ptr<SubUnitWindow> m_subUnits;
    std::unique_ptr<SubUnitWindow> m_ownSubUnits;
};
