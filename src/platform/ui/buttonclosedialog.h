#pragma once

#include <QDialog>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QPushButton;

// A modal task window that closes only through its own buttons: the title-bar close and Esc are
// refused unless the window maps Esc to one of its commands. Function keys press buttons.
//
// Shown, it takes the size and column widths its user left it with (see WindowMemory); hidden,
// it keeps them.
//
// Enter never presses a button: no push button of the window is a default or auto-default one.
// Enter in an input field moves to the next field, as Tab does; a field with an Enter action of
// its own (a search box) is marked with setOwnEnterAction() and keeps the focus.
class ButtonCloseDialog : public QDialog {
    Q_OBJECT

public:
    explicit ButtonCloseDialog(QWidget* parent = nullptr);

    // Closes the window with this result; the only way it closes.
    void closeWith(int result);
    // The key presses the button (F2 … F10, Esc).
    void bindKey(QAbstractButton* button, const QKeySequence& key);
    // Enter in this field does the field's own action (returnPressed) and keeps the focus.
    static void setOwnEnterAction(QWidget* field);

    void setVisible(bool visible) override;

protected:
    // A command button added to the layout, pressed by the key (none when empty). It never acts
    // as the window's default button, so Enter stays with the field or list that has the focus.
    QPushButton* addButton(QBoxLayout* layout, const QString& caption, const QKeySequence& key = {},
                           std::function<void()> command = {});

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override; // Esc: the button bound to Esc, if any

private:
    bool m_closing = false;
    QAbstractButton* m_escape = nullptr;
};
