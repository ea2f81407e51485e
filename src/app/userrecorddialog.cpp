/*
 * A form for one user's record over UserRecordLogic. run calls prepare, which starts a new or a
 * changed record in the logic and copies its fields into the widgets, then shows the window. F5
 * copies the widgets back into the logic and asks it to save. A save that succeeds closes with 1;
 * one that fails leaves the window open and moves focus to the field the logic names. F6 closes
 * with 0.
 */
#include "app/userrecorddialog.h"

#include "data/session.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

UserRecordDialog::UserRecordDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMUSER"));
    setWindowTitle(QStringLiteral("KULLANICI TANIMI"));
    auto* form = new QFormLayout(this);
    m_usr = new QLineEdit(this);
    m_usr->setMaxLength(10);
    m_password = new QLineEdit(this);
    m_confirmation = new QLineEdit(this);
    for (QLineEdit* e : {m_password, m_confirmation}) {
        e->setEchoMode(QLineEdit::Password);
        // Both password fields share the logic's limit, so the confirmation can never be longer
        // than the password.
        e->setMaxLength(UserRecordLogic::maxPasswordLength);
    }
    m_acik = new QLineEdit(this);
    m_acik->setMaxLength(30);
    m_acik1 = new QLineEdit(this);
    m_acik1->setMaxLength(30);
    m_unit = new QComboBox(this);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_usr);
    form->addRow(QStringLiteral("Kullanıcı Şifresi"), m_password);
    form->addRow(QStringLiteral("Şifre Tekrarı"), m_confirmation);
    form->addRow(QStringLiteral("Adı Soyadı"), m_acik);
    form->addRow(QStringLiteral("Görev Ünvanı"), m_acik1);
    form->addRow(QStringLiteral("Kullanacağı Birim"), m_unit);
    auto* save = new QPushButton(QStringLiteral("F5-Kayıt"), this);
    auto* cancel = new QPushButton(QStringLiteral("F6-İptal"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    bindKey(save, QKeySequence(Qt::Key_F5));
    bindKey(cancel, QKeySequence(Qt::Key_F6));
    connect(save, &QPushButton::clicked, this, &UserRecordDialog::save);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(0); });
}

int UserRecordDialog::run(int mode, int hno)
{
    prepare(mode, hno);
    return exec();
}

void UserRecordDialog::prepare(int mode, int hno)
{
    // Mode 0 starts a new user; any other value changes the user hno. An error is shown, but the
    // fields are still filled from whatever the logic holds.
    const DbError e = mode == 0 ? m_logic.startNew() : m_logic.startChange(hno);
    if (e)
        m_session.messages().show(e.text());
    m_usr->setText(m_logic.usr);
    // The name field is read-only only for the name nameLocked checks.
    m_usr->setReadOnly(m_logic.nameLocked());
    m_password->clear();
    m_confirmation->clear();
    m_acik->setText(m_logic.acik);
    m_acik1->setText(m_logic.acik1);
    m_unit->clear();
    m_unit->addItems(m_logic.unitChoices());
    // If unitName is not among the choices, the first item, TÜMÜ, stays current after addItems.
    m_unit->setCurrentText(m_logic.unitName);
    (mode == 0 ? m_acik : m_usr)->setFocus();
}

void UserRecordDialog::fromFields()
{
    m_logic.usr = m_usr->text();
    m_logic.password = m_password->text();
    m_logic.confirmation = m_confirmation->text();
    m_logic.acik = m_acik->text();
    m_logic.acik1 = m_acik1->text();
    // The unit's name is turned back into its code by the logic.
    m_logic.chooseUnit(m_unit->currentText());
}

void UserRecordDialog::save()
{
    fromFields();
    if (m_logic.save()) {
        // 1 is what run reports as saved.
        closeWith(1);
        return;
    }
    // Field::None, as after a database error, leaves focus where it is.
    if (m_logic.focus == UserRecordLogic::Field::Name)
        m_usr->setFocus();
    else if (m_logic.focus == UserRecordLogic::Field::Password)
        m_password->setFocus();
}
