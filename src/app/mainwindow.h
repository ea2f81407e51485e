#pragma once

#include "app/mainwindowlogic.h"
#include "app/programupdate.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class LoginDialog;
class ProgramStarter;
class TaskWindows;
class UrlOpener;

// The main window: menu bar to every task window, central panel with the institution's name, and
// the status bar. Its first activation runs the start-up chain; it closes only through
// "&Program Sonu".
// Form TFRMMENU.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Messages& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindowLogic& logic() { return m_logic; }
    Session& session() { return m_logic.session(); }

    // The menu entry with this caption (every entry, hidden ones included).
    QAction* action(const QString& caption) const;
    // The task windows, each created once on first use.
    TaskWindows& windows() { return *m_windows; }
    // Makes a menu entry open a window; entries without an opener stay visible but disabled. The
    // menu table says whether the entry clears the report-shown flag first.
    void setOpener(const QString& caption, std::function<void()> opener);

    // Start-up chain of the first activation (runs once; later calls do nothing).
    void activateOnce();
    // Settings window from the menu (mode 2); on save reconnects and reloads the settings row.
    void openSystemSettings();
    void openAuditViewer();
    void openUsers();
    void openPasswordChange();
    // "Yedekleme": a backup of the working year's database to a file the user picks; refused
    // while another window is open (the embedded database is closed for the backup tool).
    void openBackup();
    // "Geri Yükleme": the working year's database replaced by a backup the user picks, after a
    // question; refused while another window is open. The replaced file is kept.
    void openRestore();
    // After the general definitions window: a changed working year reconnects, the settings row
    // is read again and the window repainted.
    void afterGeneralDefinitions(const QString& enteredYear);
    void endProgram();
    // The end when the display is gone: the records a close writes, read from the window's own
    // state without drawing or asking the display anything.
    void endWithoutDisplay();

    // Login name and password given on the command line.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // The login steps (command line, else the dialog); false: the user left.
    bool runLogin();
    // Hides the entries the session user's rights refuse.
    void applyRights();
    LoginDialog* loginDialog();

    // Texts of the status bar and central panel, for tests and the screen alike.
    QString statusText(const QString& name) const;

    // The maker's services: a click on the version text opens the version information, on the
    // picture the about box, "Bize Ulaşın" the request form.
    void openVersionInfo();
    void openAbout();
    void openMailForm();
    // The program update; the direct mode ends the program unless the update was declined (the
    // version check ends it itself).
    ProgramUpdate::Outcome runUpdate(ProgramUpdate::Mode mode);
    // How addresses reach the desktop and how the updater is started; tests put recorders here
    // before the windows are first used.
    UrlOpener& urlOpener() { return *m_urlOpener; }
    void setUrlOpener(UrlOpener* opener) { m_urlOpener = opener; }
    void setProgramStarter(ProgramStarter* starter) { m_starter = starter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    QAction* addEntry(QMenu* menu, const QString& caption);
    bool otherWindowOpen() const;
    // "1" maximised, "2" normal, empty when minimised (the state is then not recorded).
    QString windowStateText() const;
    void refreshLabels();
    void paintColour();
    void tick();

    MainWindowLogic m_logic;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QLabel*> m_labels;
    QComboBox* m_style = nullptr;
    QTimer* m_clock = nullptr;
    QMenu* m_reportsMenu = nullptr;
    QMenu* m_definitionsMenu = nullptr;
    std::unique_ptr<TaskWindows> m_windows;
    QStringList m_arguments;
    QLabel* m_picture = nullptr;
    std::unique_ptr<UrlOpener> m_desktopUrls;
    std::unique_ptr<ProgramStarter> m_desktopStarter;
    UrlOpener* m_urlOpener = nullptr;
    ProgramStarter* m_starter = nullptr;
};
