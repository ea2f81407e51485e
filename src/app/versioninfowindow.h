#pragma once

#include "app/versioninfologic.h"
#include "platform/ui/buttonclosedialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "VERSİYON BİLGİSİ": the maker's notes on the program's versions, asked from the version server
// each time the window opens. "Güncelle" closes it with updateResult; the main window then runs
// the program update.
// Form TFRMVERBILGI.
class VersionInfoWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    static constexpr int updateResult = 2;

    // host and port of the version server (settings VSRV, VPORT).
    VersionInfoWindow(Messages& messages, const QString& host, const QString& port, QWidget* parent = nullptr);

    // Shows the window for the version text; updateResult when the user chose "Güncelle".
    int run(const QString& version);
    // Sets the version and clears the notes (what opening does before it asks the server).
    void prepare(const QString& version);
    // Asks the server and lists its notes.
    void refresh();

    VersionInfoLogic& logic() { return m_logic; }
    QPlainTextEdit* notes() const { return m_notes; }
    QLabel* versionLabel() const { return m_version; }
    QPushButton* updateButton() const { return m_update; }

private:
    VersionInfoLogic m_logic;
    QString m_versionText;
    QLabel* m_version;
    QPlainTextEdit* m_notes;
    QPushButton* m_update;
};
