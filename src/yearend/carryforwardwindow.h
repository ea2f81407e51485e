#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "yearend/carryforwardlogic.h"

class QLabel;
class QPushButton;
class QTableView;
class Session;

// "Taşınır Devir İşlemleri": what the run will carry (the consumables in stock and the durables
// still held in the working year), the next year's database version, and the button that asks,
// carries the year into the next one and shows the closing = opening proof. Form TFRMDEVIR.
class CarryForwardWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit CarryForwardWindow(Session& session, QWidget* parent = nullptr);
    ~CarryForwardWindow() override;

    // Opens modally after the opening steps.
    int run();
    // The opening steps: the next year's database, the null clean-up, the two lists.
    void prepare();
    // The carry-forward button ("2027 Devir Yap"): asks first, then runs and shows the proof.
    void carryForward();

    CarryForwardLogic& logic() { return m_logic; }
    QPushButton* runButton() const { return m_run; }
    QLabel* versionLabel() const { return m_version; }
    QTableView* consumablesGrid() const { return m_consumablesGrid; }
    QTableView* durablesGrid() const { return m_durablesGrid; }

private:
    void refreshLists();

    CarryForwardLogic m_logic;
    RowTableModel<ConsumablesStockRow>* m_consumablesModel = nullptr;
    RowTableModel<DurableStockLine>* m_durablesModel = nullptr;
    QTableView* m_consumablesGrid = nullptr;
    QTableView* m_durablesGrid = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_run = nullptr;
};
