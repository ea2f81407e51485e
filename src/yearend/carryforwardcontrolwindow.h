#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "yearend/carryforwardcontrollogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class Session;

// "GELECEK YIL DEVİR KONTROLÜ": every stock group of the working year beside what the next
// year's carried-over entries hold, and "Miktar Kontrol", which lists the groups whose quantities
// differ and puts them on the clipboard. Reads only. Form TFRMDEVKONT.
//
// Not modal: it stays open beside the window that opened it. Each time it becomes active again
// (not on returning from its own message boxes) it connects to the next year anew and requeries,
// so that it shows what the databases hold then; entering the name box requeries at once.
class CarryForwardControlWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit CarryForwardControlWindow(Session& session, QWidget* parent = nullptr);
    ~CarryForwardControlWindow() override;

    // Shows the window (not modally) after the opening steps, or brings it to the front.
    void open();
    // The opening steps: the next year's connection, the consumables, the units, the list.
    void prepare();
    void checkQuantities();

    CarryForwardControlLogic& logic() { return m_logic; }
    QComboBox* kindBox() const { return m_kind; }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* orderBox() const { return m_order; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* nameBox() const { return m_name; }
    QCheckBox* inStockBox() const { return m_inStock; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<CarryForwardControlRow>* model() const { return m_model; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requery();
    void showUnitName();

    Session& m_session;
    CarryForwardControlLogic m_logic;
    RowTableModel<CarryForwardControlRow>* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_order = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_inStock = nullptr;
    QLabel* m_unitName = nullptr;
    bool m_filling = false;
    bool m_prepared = false; // the opening steps ran; the next activation is the first one
    bool m_nested = false;   // left for a window of its own (a message box)
};
