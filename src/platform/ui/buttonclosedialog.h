#pragma once

#include <QDialog>

class QAbstractButton;

// A modal task window that closes only through its own buttons: the title-bar close and Esc are
// refused unless the window maps Esc to one of its commands. Function keys press buttons.
class ButtonCloseDialog : public QDialog {
    Q_OBJECT

public:
    explicit ButtonCloseDialog(QWidget* parent = nullptr);

    // Closes the window with this result; the only way it closes.
    void closeWith(int result);
    // The key presses the button (F2 … F10, Esc).
    void bindKey(QAbstractButton* button, const QKeySequence& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Esc: the button bound to Esc, if any

private:
    bool m_closing = false;
    QAbstractButton* m_escape = nullptr;
};
