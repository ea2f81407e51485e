#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/activitylogic.h"

class QLineEdit;
class Session;

// "FAALİYET EKLEME": adds a field of activity for the firm card; the new activity waits in the
// open transaction and is committed with the card.
// Form TFRMFLYTEKLE.
class ActivityAddDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    ActivityAddDialog(Session& session, QWidget* parent = nullptr);

    // The new activity's key, 0 when none was added.
    int add();
    void prepare();
    void save();
    int added() const { return m_added; }
    QLineEdit* nameField() const { return m_name; }

private:
    ActivityLogic m_logic;
    QLineEdit* m_name;
    int m_added = 0;
};
