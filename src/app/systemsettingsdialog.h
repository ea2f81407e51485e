#pragma once

#include "app/systemsettingslogic.h"
#include "platform/ui/buttonclosedialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "SİSTEM TANIMLARI": where the database is and which working year to open.
// Form TFRMSYSTEM.
class SystemSettingsDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    SystemSettingsDialog(Session& session, AppSettings& settings, QWidget* parent = nullptr);

    // Shows the window modally in the given mode; returns 1 saved, 0 cancelled.
    int run(int mode);
    SystemSettingsLogic& logic() { return m_logic; }

    // Prepares the fields as on activation without showing the window (tests, run()).
    void activate();
    void save();
    void cancel();

    QLineEdit* serverEdit() const { return m_server; }
    QLineEdit* folderEdit() const { return m_folder; }
    QLineEdit* yearEdit() const { return m_year; }
    QLineEdit* portEdit() const { return m_port; }

private:
    void fromFields();
    void toFields();

    SystemSettingsLogic m_logic;
    QLabel* m_kindCaption;
    QComboBox* m_kind;
    QLineEdit* m_server;
    QLineEdit* m_folder;
    QLineEdit* m_year;
    QLineEdit* m_port;
    QLineEdit* m_dbUser;
    QLineEdit* m_password;
    QLineEdit* m_file;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
