#pragma once

#include "custody/registrycontrollogic.h"
#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class RegistryControlLineModel;

// "DAYANIKLI TAŞINIR SİCİL KONTROL", for the service user: the durable codes on slip lines and,
// for the current code, its entry, exit-side and custody lines, whose registry numbers (in red)
// are corrected in place. "Kayıt" commits the corrections and closes, "Vazgeç" rolls them back
// and closes.
// Form TFRMSICKONT.
class RegistryControlWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit RegistryControlWindow(Session& session, QWidget* parent = nullptr);
    ~RegistryControlWindow() override;

    // Opens the next-year carry-forward control ("Devir Kontrolü").
    void setCarryForwardControl(std::function<void()> opener);

    // Opens modally after the opening steps.
    int run();
    void prepare();

    RegistryControlLogic& logic() { return m_logic; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* nameBox() const { return m_name; }
    QComboBox* unitBox() const { return m_unit; }
    QTableView* items() const { return m_items; }
    QTableView* lines(RegistryControlLogic::List list) const;
    RegistryControlLineModel* lineModel(RegistryControlLogic::List list) const;

    void refresh();
    void save();   // "Kayıt"
    void cancel(); // "Vazgeç"

private:
    void showLines();

    Session& m_session;
    RegistryControlLogic m_logic;
    std::function<void()> m_carryForward;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QComboBox* m_unit;
    QComboBox* m_order;
    QTableView* m_items;
    RowTableModel<RegistryControlLogic::Item>* m_itemModel;
    QList<QTableView*> m_lineGrids;
    QList<RegistryControlLineModel*> m_lineModels;
    QList<QLabel*> m_unitLabels;
    QPushButton* m_carryForwardButton;
    bool m_filling = false;
};
