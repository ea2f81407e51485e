#pragma once

#include "app/mailformlogic.h"
#include "platform/ui/buttonclosedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

// "İSTEK ve ŞİKAYET KUTUSU": a request or complaint to the maker, checked and handed to the
// desktop's mail program.
// Form TFRMMAIL.
class MailFormWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    // makerAddress: the setting MAIL.
    MailFormWindow(Messages& messages, UrlOpener& opener, const QString& makerAddress, QWidget* parent = nullptr);

    // Opens the form with the institution's address (TANIM.EMAIL).
    void run(const QString& institutionAddress);
    // What opening does: fields reset, the focus on "Konu".
    void prepare(const QString& institutionAddress);
    // "Dosya Eki": a file from the file dialog.
    void addAttachment();
    // "Gönder".
    void send();

    MailFormLogic& logic() { return m_logic; }
    QComboBox* kindBox() const { return m_kind; }
    QLineEdit* addressEdit() const { return m_address; }
    QLineEdit* subjectEdit() const { return m_subject; }
    QTextEdit* descriptionEdit() const { return m_description; }
    QLineEdit* attachmentEdit() const { return m_attachments; }

private:
    void takeFields();

    Messages& m_messages;
    MailFormLogic m_logic;
    QComboBox* m_kind;
    QLineEdit* m_address;
    QLineEdit* m_subject;
    QTextEdit* m_description;
    QLineEdit* m_attachments;
};
