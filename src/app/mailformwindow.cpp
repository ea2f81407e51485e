/*
 * Builds the request and complaint dialog around a MailFormLogic that keeps the field values and
 * does the checks. prepare() resets the logic and copies its defaults into the widgets; send()
 * copies the widgets back through takeFields() and lets the logic validate and open the mail
 * program. Attachments go the other way: the logic appends the chosen path and the read-only line
 * edit shows its joined text. Each run() begins with prepare(), so nothing from an earlier opening
 * stays in the fields.
 */
#include "app/mailformwindow.h"

#include "platform/ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

MailFormWindow::MailFormWindow(Messages& messages, UrlOpener& opener, const QString& makerAddress, QWidget* parent)
    : ButtonCloseDialog(parent), m_messages(messages), m_logic(messages, opener, makerAddress)
{
    setObjectName(QStringLiteral("TFRMMAIL"));
    setWindowTitle(QStringLiteral("İSTEK ve ŞİKAYET KUTUSU"));
    resize(560, 480);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("İSTEK ve ŞİKAYET KUTUSU"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    heading->setFont(f);
    layout->addWidget(heading);
    for (const char* line :
         {"Değerli Müşterimiz;", "ZEMU Yazılım eleştiri ve önerilerinizle sizlere daha kaliteli hizmet sunabilecektir.",
          "İlginize Teşekkür ederiz."}) {
        auto* label = new QLabel(QString::fromUtf8(line), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }

    auto* form = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->addItems({QStringLiteral("İstek"), QStringLiteral("Şikayet")});
    m_address = new QLineEdit(this);
    m_subject = new QLineEdit(this);
    m_description = new QTextEdit(this);
    // Formatted text can be pasted, but takeFields() reads only toPlainText(), so no formatting
    // reaches the mail.
    m_description->setAcceptRichText(true);
    // Tab moves the focus on instead of inserting a tab character into the description.
    m_description->setTabChangesFocus(true);
    m_attachments = new QLineEdit(this);
    m_attachments->setReadOnly(true);
    auto* attachRow = new QHBoxLayout;
    attachRow->addWidget(m_attachments, 1);
    addButton(attachRow, QStringLiteral("Dosya Ekle"), {}, [this] { addAttachment(); });
    form->addRow(QStringLiteral("Mail Türü"), m_kind);
    form->addRow(QStringLiteral("Mail Adresiniz"), m_address);
    form->addRow(QStringLiteral("Konu"), m_subject);
    form->addRow(QStringLiteral("Açıklamalar"), m_description);
    form->addRow(QStringLiteral("Dosya Eki"), attachRow);
    layout->addLayout(form, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("Gönder"), {}, [this] { send(); });
    // Escape and "İptal" close with 0 and send nothing.
    addButton(buttons, QStringLiteral("İptal"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

void MailFormWindow::run(const QString& institutionAddress)
{
    prepare(institutionAddress);
    exec();
}

void MailFormWindow::prepare(const QString& institutionAddress)
{
    m_logic.open(institutionAddress);
    // On this non-editable box setCurrentText() selects the item whose text matches, here "İstek"
    // from open().
    m_kind->setCurrentText(m_logic.kind);
    m_address->setText(m_logic.address);
    m_subject->clear();
    m_description->clear();
    m_attachments->clear();
    // The address comes prefilled, so typing starts at the subject.
    m_subject->setFocus();
}

void MailFormWindow::takeFields()
{
    // The logic sees the widgets' values only from here, right before send(); between opening and
    // "Gönder" it keeps the values open() set.
    m_logic.kind = m_kind->currentText();
    m_logic.address = m_address->text();
    m_logic.subject = m_subject->text();
    m_logic.description = m_description->toPlainText();
}

void MailFormWindow::addAttachment()
{
    // The limit is checked before a file dialog is shown for nothing.
    if (!m_logic.attachmentAllowed())
        return;
    // An empty name means the file dialog was cancelled; then nothing is attached and the count is
    // unchanged.
    const QString file = m_messages.openFileName(QStringLiteral("Dosya Eki"), QDir::homePath(), QString());
    if (file.isEmpty())
        return;
    // The path is stored with the platform's separators, the form in which it appears in the mail
    // body.
    m_logic.addAttachment(QDir::toNativeSeparators(file));
    // The edit shows the logic's raw text, leading ";" included.
    m_attachments->setText(m_logic.attachments);
}

void MailFormWindow::send()
{
    takeFields();
    // Only a failed check moves the focus; after the hand-off (None) the dialog stays open until
    // the user closes it.
    switch (m_logic.send()) {
    case MailFormLogic::Field::Address:
        m_address->setFocus();
        break;
    case MailFormLogic::Field::Description:
        m_description->setFocus();
        break;
    case MailFormLogic::Field::None:
        break;
    }
}
