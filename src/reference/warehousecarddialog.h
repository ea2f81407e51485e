#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/warehousecardlogic.h"

class QLineEdit;
class Session;

// "AMBAR BİLGİLERİ": one warehouse's card; F5 saves, commits and closes, F6 closes without
// saving. A warehouse's code is typed once, when it is added.
// Form TFRMAMBBIL.
class WarehouseCardDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    WarehouseCardDialog(Session& session, QWidget* parent = nullptr);

    // An empty code opens a new warehouse. Returns 1 when saved, 0 when left.
    int run(const QString& akod = {});
    void prepare(const QString& akod = {});
    void save();

    WarehouseCardLogic& logic() { return m_logic; }
    QLineEdit* codeField() const { return m_akod; }
    QLineEdit* nameField() const { return m_ambar; }
    QLineEdit* officerField() const { return m_aadsoy; }
    QLineEdit* titleField() const { return m_agor; }

private:
    Session& m_session;
    WarehouseCardLogic m_logic;
    QLineEdit* m_akod;
    QLineEdit* m_ambar;
    QLineEdit* m_aadsoy;
    QLineEdit* m_agor;
};
