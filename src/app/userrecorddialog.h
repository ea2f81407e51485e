#pragma once

#include "app/userrecordlogic.h"
#include "platform/ui/buttonclosedialog.h"

class QComboBox;
class QLineEdit;

// "KULLANICI TANIMI": one user's record.
// Form TFRMUSER.
class UserRecordDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    UserRecordDialog(Session& session, QWidget* parent = nullptr);
    // 0 new, 1 change of the user with this number; returns 1 saved, 0 cancelled.
    int run(int mode, int hno = 0);
    void prepare(int mode, int hno);
    void save();
    UserRecordLogic& logic() { return m_logic; }
    QLineEdit* nameEdit() const { return m_usr; }

private:
    void fromFields();

    Session& m_session;
    UserRecordLogic m_logic;
    QLineEdit* m_usr;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QLineEdit* m_acik;
    QLineEdit* m_acik1;
    QComboBox* m_unit;
};
