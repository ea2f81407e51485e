#include "platform/ui/buttonclosedialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QShortcut>

ButtonCloseDialog::ButtonCloseDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

void ButtonCloseDialog::closeWith(int result)
{
    m_closing = true;
    done(result);
    m_closing = false;
}

void ButtonCloseDialog::bindKey(QAbstractButton* button, const QKeySequence& key)
{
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
    if (m_escape && m_escape->isEnabled())
        m_escape->click();
}
