#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/measurelogic.h"

class QAction;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class Session;

// "ÖLÇÜ TANIMLARI": the measures in a grid, added in its last, empty row and renamed in place.
// The pop-up "Kayıt Sil" deletes an unused measure; "F5-Kayıt" commits and closes, "F6-Vazgeç"
// rolls back and closes.
//
//   window.run();
// Form TFRMOLCUTAN.
class MeasureWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit MeasureWindow(Session& session, QWidget* parent = nullptr);

    void run();
    // The opening steps without showing the window.
    void prepare();

    void save();          // "F5-Kayıt"
    void cancel();        // "F6-Vazgeç"
    void removeCurrent(); // "Kayıt Sil"

    MeasureLogic& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    QPushButton* saveButton() const { return m_save; }
    QAction* deleteAction() const { return m_delete; }

private:
    void fill();
    void edited(QTableWidgetItem* item);

    Session& m_session;
    MeasureLogic m_logic;
    QTableWidget* m_grid;
    QPushButton* m_save;
    QAction* m_delete;
    bool m_filling = false;
};
