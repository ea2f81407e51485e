/*
 * Shows the session user's name and description read-only and takes the old password, the new one
 * and its repeat, which PasswordChangeLogic checks and stores. run() refreshes the window from the
 * session through prepare() before the modal loop. save() either closes the window with 1 or moves
 * the focus to the field the logic names.
 */
#include "app/passwordchangedialog.h"

#include "app/userrecordlogic.h"
#include "data/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

PasswordChangeDialog::PasswordChangeDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMPASDEG"));
    setWindowTitle(QStringLiteral("ŞİFRE DEĞİŞİKLİĞİ"));
    auto* form = new QFormLayout(this);
    m_user = new QLineEdit(this);
    m_user->setReadOnly(true);
    m_description = new QLineEdit(this);
    m_description->setReadOnly(true);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_user);
    form->addRow(QStringLiteral("Açıklama"), m_description);
    const char* captions[] = {"Eski Şifre", "Yeni Şifre", "Şifre Tekrarı"};
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setEchoMode(QLineEdit::Password);
        // All three fields share the logic's length cap, so a longer password cannot be typed.
        m_fields[i]->setMaxLength(UserRecordLogic::maxPasswordLength);
        form->addRow(QString::fromUtf8(captions[i]), m_fields[i]);
    }
    m_save = new QPushButton(QStringLiteral("F5-Kayıt"), this);
    auto* cancel = new QPushButton(QStringLiteral("F6-İptal"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    // F5 and F6 act through the same two buttons.
    bindKey(m_save, QKeySequence(Qt::Key_F5));
    bindKey(cancel, QKeySequence(Qt::Key_F6));
    connect(m_save, &QPushButton::clicked, this, &PasswordChangeDialog::save);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(0); });
}

void PasswordChangeDialog::run()
{
    // prepare() runs before every showing, so a dialog kept between openings never shows the
    // previous passwords.
    prepare();
    exec();
}

void PasswordChangeDialog::prepare()
{
    m_user->setText(m_session.user.label);
    m_description->setText(m_session.user.description);
    for (QLineEdit* f : m_fields)
        f->clear();
    // Whether saving is possible comes from the logic's rights check, read again at each opening.
    m_save->setEnabled(m_logic.saveEnabled());
    m_fields[0]->setFocus();
}

void PasswordChangeDialog::save()
{
    if (m_logic.save(m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text())) {
        closeWith(1);
        return;
    }
    // The focus goes to the old password when it did not verify; any other outcome, such as a
    // mismatched repeat, puts it on the new password.
    m_fields[m_logic.focus == PasswordChangeLogic::Field::Old ? 0 : 1]->setFocus();
}
