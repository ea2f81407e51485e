#include "platform/ui/buttonclosedialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>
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

QPushButton* ButtonCloseDialog::addButton(QBoxLayout* layout, const QString& caption, const QKeySequence& key,
                                          std::function<void()> command)
{
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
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
    if (m_escape && m_escape->isEnabled())
        m_escape->click();
}
