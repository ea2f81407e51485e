#pragma once

#include "platform/ui/buttonclosedialog.h"

class QAction;
class QPlainTextEdit;
class QProgressBar;
class Session;

// "Dosya Kontrol": the file check's memo with its commands in the memo's popup menu, a progress
// bar and "ESC-Çıkış". The two VAT commands are the service user's only. Form TFRMDKONT.
class ConsistencyCheckWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit ConsistencyCheckWindow(Session& session, QWidget* parent = nullptr);

    void run();

    // The popup menu's commands.
    void generalCheck();
    void roundAmounts();
    void createVat(bool ratedOnly);

    QPlainTextEdit* memo() const { return m_memo; }
    QProgressBar* progress() const { return m_progress; }
    QAction* action(int index) const { return m_actions.value(index); }

private:
    void log(const QString& line);
    void step();

    Session& m_session;
    QPlainTextEdit* m_memo = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QAction*> m_actions;
};
