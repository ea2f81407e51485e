#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/subunitlogic.h"

class QLabel;
class LineGridModel;
class QTableView;
class Session;

// "BİRİM DETAY TANIMLARI": the sub-units of a spending unit, edited in place. With all units the
// units are listed beside their sub-units and the sub-units follow the current unit; a user
// bound to a unit sees that unit's sub-units only. A row is posted when its cell is left (the
// empty row at the end adds one), Ctrl+Del deletes the current one; F5 commits and closes, F6
// rolls back and closes.
// Forms TFRMBIRDET (all units) and TFRMBIRDET1 (the own unit).
class SubUnitWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    enum class Scope { AllUnits, OwnUnit };
    SubUnitWindow(Session& session, Scope scope, QWidget* parent = nullptr);

    void run(const QString& bkod);
    void prepare(const QString& bkod);
    void save();
    void cancel();
    void removeCurrent();

    SubUnitLogic& logic() { return m_logic; }
    QTableView* unitGrid() const { return m_unitGrid; } // null for the own unit
    QTableView* subUnitGrid() const { return m_grid; }
    LineGridModel* subUnitModel() const { return m_model; }

private:
    void showUnit(const QString& bkod);
    void fillRows();
    void finishEditing();

    Session& m_session;
    Scope m_scope;
    SubUnitLogic m_logic;
    RowTableModel<CodeName>* m_unitModel = nullptr;
    QTableView* m_unitGrid = nullptr;
    LineGridModel* m_model;
    QTableView* m_grid;
    bool m_filling = false;
};
