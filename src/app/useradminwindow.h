#pragma once

#include "app/useradminlogic.h"
#include "platform/db/rowtablemodel.h"
#include "platform/export/exportdescription.h"
#include "platform/export/gridexport.h"
#include "platform/ui/buttonclosedialog.h"

#include <memory>

class QPushButton;
class QTableView;
class UserRightsDialog;
class PasswordPromptDialog;
class UserRecordDialog;

// "KULLANICI VE YETKİ TANIMLARI": users above, the selected user's rights below.
// Form TFRMUSERSTAN.
class UserAdminWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    UserAdminWindow(Session& session, QWidget* parent = nullptr);
    ~UserAdminWindow() override;

    void run();
    void activate();
    void add();
    void change();
    void remove();
    void editRights(int rightsRow);
    // The user list to a workbook: "Kullanıcı Adı", "Açıklama", "Birimi".
    GridExport::Result exportUsers();
    GridExport::Opener exportOpener; // empty: the desktop's spreadsheet application

    UserAdminLogic& logic() { return m_logic; }
    RowTableModel<UserAdminLogic::User>* usersModel() const { return m_users; }
    RowTableModel<RightsTable::Row>* rightsModel() const { return m_rights; }
    void selectUser(int row);
    QPushButton* button(int key) const; // Qt::Key_F2, F4, F10

private:
    void fillUsers(int selectHno = -1);
    void fillRights(int selectKod = -1);
    const UserAdminLogic::User* selected() const;

    Session& m_session;
    UserAdminLogic m_logic;
    RowTableModel<UserAdminLogic::User>* m_users;
    RowTableModel<RightsTable::Row>* m_rights;
    QTableView* m_userGrid;
    QTableView* m_rightsGrid;
    QPushButton* m_new;
    QPushButton* m_change;
    QPushButton* m_delete;
    std::unique_ptr<UserRecordDialog> m_record;
    std::unique_ptr<UserRightsDialog> m_rightsWindow;
    std::unique_ptr<PasswordPromptDialog> m_passwordPrompt;
    ExportDescription m_export; // kept between exports
};
