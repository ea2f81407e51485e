/*
 * Keeps a modal dialog open until code calls closeWith(). While m_closing is unset, closeEvent
 * refuses every close and reject() turns Esc into a click on the button that bindKey stored for
 * it. setVisible clears default status from every push button before each showing, and hands the
 * window to a WindowMemory, when one is found, to restore or save. keyPressEvent swallows plain
 * Enter and moves the focus on from input fields unless setOwnEnterAction marked them.
 */
#include "platform/ui/buttonclosedialog.h"
#include "platform/ui/windowmemory.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {
const char* const kOwnEnter = "zentaroOwnEnter";

bool isInputField(const QWidget* w)
{
    // Only these four widget kinds count as fields that Enter steps past; any other focused widget
    // keeps the focus.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
}
} // namespace

ButtonCloseDialog::ButtonCloseDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

void ButtonCloseDialog::setOwnEnterAction(QWidget* field)
{
    field->setProperty(kOwnEnter, true);
}

void ButtonCloseDialog::setVisible(bool visible)
{
    // QDialog makes the first auto-default button the default one when it is shown; none may be.
    if (visible)
        for (QPushButton* b : findChildren<QPushButton*>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
    // The size and column widths the user left the window with come back on every showing.
    if (const WindowMemory* memory = WindowMemory::of(this); memory && visible != isVisible()) {
        if (visible)
            memory->restore(this);
        else
            memory->save(this);
    }
    QDialog::setVisible(visible);
}

void ButtonCloseDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is masked out so it counts as plain Enter;
    // Shift+Enter or Ctrl+Enter go to QDialog unchanged.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Fields pass Enter on after their own handling; it ends here and never reaches a button.
    event->accept();
    QWidget* field = focusWidget();
    if (field && isInputField(field) && !field->property(kOwnEnter).toBool())
        focusNextChild();
}

void ButtonCloseDialog::closeWith(int result)
{
    // While this flag is set, closeEvent accepts and reject() falls through to QDialog, so only a
    // close started here gets through.
    m_closing = true;
    done(result);
    m_closing = false;
}

void ButtonCloseDialog::bindKey(QAbstractButton* button, const QKeySequence& key)
{
    // An Esc binding makes no shortcut; Esc reaches reject(), which clicks this button.
    if (key == QKeySequence(Qt::Key_Escape)) {
        m_escape = button;
        return;
    }
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

QPushButton* ButtonCloseDialog::addButton(QBoxLayout* layout, const QString& caption, const QKeySequence& key,
                                          std::function<void()> command)
{
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    button->setDefault(false);
    layout->addWidget(button);
    if (!key.isEmpty())
        bindKey(button, key);
    if (command)
        connect(button, &QPushButton::clicked, this, [command] { command(); });
    return button;
}

void ButtonCloseDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

void ButtonCloseDialog::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    // Without an Esc binding, or with the bound button disabled, Esc does nothing and the window
    // stays open.
    if (m_escape && m_escape->isEnabled())
        m_escape->click();
}
