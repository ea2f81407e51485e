/*
 * Declares the modal password window. It holds a reference to the session, which must outlive it,
 * and its own PasswordChangeLogic built on that session; field() and saveButton() expose the
 * widgets.
 */
#pragma once

#include "app/passwordchangelogic.h"
#include "platform/ui/buttonclosedialog.h"

class QLineEdit;
class QPushButton;

// "ŞİFRE DEĞİŞİKLİĞİ": the session user's own password.
// Form TFRMPASDEG.
class PasswordChangeDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    PasswordChangeDialog(Session& session, QWidget* parent = nullptr);
    void run();
    void prepare();
    void save();
    QLineEdit* field(int i) const { return m_fields[i]; } // 0 old, 1 new, 2 confirmation
    QPushButton* saveButton() const { return m_save; }

private:
    Session& m_session;
    PasswordChangeLogic m_logic;
    QLineEdit* m_user;
    QLineEdit* m_description;
    QLineEdit* m_fields[3];
    QPushButton* m_save;
};
