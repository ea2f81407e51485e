#pragma once

#include <QDialog>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QPushButton;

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
    // A command button added to the layout, pressed by the key (none when empty). It never acts
    // as the window's default button, so Enter stays with the field or list that has the focus.
    QPushButton* addButton(QBoxLayout* layout, const QString& caption, const QKeySequence& key = {},
                           std::function<void()> command = {});

    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc: the button bound to Esc, if any

private:
    bool m_closing = false;
    QAbstractButton* m_escape = nullptr;
};
