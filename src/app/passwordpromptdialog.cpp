/*
 * Asks for one password in a masked field. The button or Enter in the field closes the dialog with
 * 1, and Vazgeç closes it with 0; ask() turns that result into the typed text or nullopt.
 */
#include "app/passwordpromptdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

PasswordPromptDialog::PasswordPromptDialog(QWidget* parent) : ButtonCloseDialog(parent)
{
    setObjectName(QStringLiteral("TFRMSIFRE"));
    setWindowTitle(QStringLiteral("ŞİFRE"));
    auto* form = new QFormLayout(this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Şifre"), m_password);
    auto* accept = new QPushButton(QStringLiteral("Kabul"), this);
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(accept, &QPushButton::clicked, this, [this] { closeWith(1); });
    setOwnEnterAction(m_password);
    connect(m_password, &QLineEdit::returnPressed, this, [this] { closeWith(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(0); });
}

std::optional<QString> PasswordPromptDialog::ask()
{
    // The field is cleared and focused before each showing, so it never offers the previous
    // answer.
    m_password->clear();
    m_password->setFocus();
    // Any result but 1 returns nullopt.
    if (exec() != 1)
        return std::nullopt;
    return m_password->text();
}
