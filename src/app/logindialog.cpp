/*
 * Wires the login form's two fields and two buttons to a LoginLogic that holds the attempt counter
 * and the result, while the widgets only mirror that state. run() resets logic and fields through
 * activate(), blocks in exec(), then returns the result that accept() or leave() set before
 * closing.
 */
#include "app/logindialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

LoginDialog::LoginDialog(Session& session, QWidget* parent) : ButtonCloseDialog(parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMPSSWD"));
    setWindowTitle(QStringLiteral("KULLANICI GİRİŞİ"));
    auto* form = new QFormLayout(this);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(10);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_name);
    form->addRow(QStringLiteral("Şifresi"), m_password);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // Neither button becomes the default, so Enter is handled only by the returnPressed
    // connections below and never presses a button.
    ok->setAutoDefault(false);
    exit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &LoginDialog::accept);
    connect(exit, &QPushButton::clicked, this, &LoginDialog::leave);
    // Enter in the name goes to the password, Enter in the password logs in.
    setOwnEnterAction(m_name);
    setOwnEnterAction(m_password);
    connect(m_name, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginDialog::accept);
}

int LoginDialog::run()
{
    activate();
    exec();
    return m_logic.result;
}

void LoginDialog::activate()
{
    m_logic.activate();
    m_name->setText(m_logic.name);
    m_password->clear();
    // A prefilled label leaves only the password to type, so the focus skips the name.
    if (m_logic.name.isEmpty())
        m_name->setFocus();
    else
        m_password->setFocus();
}

void LoginDialog::accept()
{
    // The logic picks the field for the next try; only Closed ends exec(), with 1 after a match or
    // 2 after the fourth failed press.
    switch (m_logic.accept(m_name->text(), m_password->text())) {
    case LoginLogic::Focus::Name:
        m_name->setFocus();
        break;
    case LoginLogic::Focus::Password:
        m_password->setFocus();
        break;
    case LoginLogic::Focus::Closed:
        closeWith(m_logic.result);
        break;
    }
}

void LoginDialog::leave()
{
    m_logic.leave();
    closeWith(2);
}
