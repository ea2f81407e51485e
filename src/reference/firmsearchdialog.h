#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "reference/firmsearchlogic.h"

#include <memory>

class FirmCardDialog;
class QComboBox;
class QLineEdit;
class QTableView;
class Session;

// "CARİ HESAP ARAMA": narrows the firms at every keystroke to those whose name (or contact) holds
// the typed text. Enter in the text or the list, a double-click or F5 chooses the current firm;
// F2 adds a firm and moves to it, "Değiştir" opens the current firm's card, F6 closes without a
// choice. New and changed firms wait in the open transaction for the caller's commit.
//
//   FirmSearchDialog search(session, this);
//   if (const int fkod = search.pick()) … // the chosen firm
// Form TFRMCARARA.
class FirmSearchDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    FirmSearchDialog(Session& session, QWidget* parent = nullptr);
    ~FirmSearchDialog() override;

    // The chosen firm's key, 0 when none was chosen.
    int pick();
    void prepare();
    void choose();
    void addFirm();
    void changeFirm();
    int chosen() const { return m_chosen; }

    FirmSearchLogic& logic() { return m_logic; }
    QLineEdit* textField() const { return m_text; }
    QComboBox* criterionField() const { return m_criterion; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<FirmSearchLogic::Row>* model() const { return m_model; }
    FirmCardDialog& card();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requery(int selectFkod = 0);

    Session& m_session;
    FirmSearchLogic m_logic;
    QLineEdit* m_text;
    QComboBox* m_criterion;
    RowTableModel<FirmSearchLogic::Row>* m_model;
    QTableView* m_grid;
    std::unique_ptr<FirmCardDialog> m_card;
    int m_chosen = 0;
};
