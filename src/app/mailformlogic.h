#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class Messages;
class UrlOpener;

// The request and complaint form without its widgets. It checks the address and the
// description, then hands the message to the desktop's mail program as a "mailto:" link
// addressed to the maker (setting MAIL). A link carries no files, so the attachments are named
// in the body for the user to attach.
class MailFormLogic {
public:
    enum class Field { None, Address, Description };
    static constexpr int maxAttachments = 3;

    MailFormLogic(Messages& messages, UrlOpener& opener, const QString& makerAddress);

    // The form opens: the kind "İstek", the institution's address, everything else empty.
    void open(const QString& institutionAddress);
    // False, with the message, when three files are attached already.
    bool attachmentAllowed();
    // Appends ";" and the file to the attachment text; a fourth file is refused with a message.
    bool addAttachment(const QString& file);
    // "Gönder": the field to put the focus on after a message, or None when the mail program
    // was given the message.
    Field send();
    // The link handed to the mail program.
    QUrl mailLink() const;
    QStringList attachmentFiles() const;

    static QString tooManyAttachmentsMessage();
    static QString noAddressMessage();
    static QString noDescriptionMessage();

    QString kind;        // "İstek" or "Şikayet"
    QString address;     // "Mail Adresiniz"
    QString subject;     // "Konu"
    QString description; // "Açıklamalar", as plain text
    QString attachments; // "Dosya Eki": ";file;file"
    int attachmentCount = 0;

private:
    Messages& m_messages;
    UrlOpener& m_opener;
    QString m_makerAddress;
};
