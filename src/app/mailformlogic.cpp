/*
 * Holds the request form's fields, refuses to send without an address or a description, and builds
 * a mailto link to the maker whose body lists the kind, the sender's address, the description and
 * the attachment paths. Attachments are kept as one ";"-joined string next to a separate count
 * capped at maxAttachments, and attachmentFiles() splits the string back.
 */
#include "app/mailformlogic.h"

#include "app/urlopener.h"
#include "platform/ui/messages.h"

MailFormLogic::MailFormLogic(Messages& messages, UrlOpener& opener, const QString& makerAddress)
    : m_messages(messages), m_opener(opener), m_makerAddress(makerAddress.trimmed())
{}

QString MailFormLogic::tooManyAttachmentsMessage()
{
    return QStringLiteral("DİKKAT! Daha fazla dosya ekleyemezsiniz..");
}

QString MailFormLogic::noAddressMessage()
{
    return QStringLiteral("DİKKAT! Mail Adresinizi Giriniz...");
}

QString MailFormLogic::noDescriptionMessage()
{
    return QStringLiteral("DİKKAT! Açıklama Bilgilerinizi Giriniz...");
}

void MailFormLogic::open(const QString& institutionAddress)
{
    kind = QStringLiteral("İstek");
    address = institutionAddress.trimmed();
    subject.clear();
    description.clear();
    attachments.clear();
    attachmentCount = 0;
}

bool MailFormLogic::attachmentAllowed()
{
    if (attachmentCount < maxAttachments)
        return true;
    m_messages.show(tooManyAttachmentsMessage());
    return false;
}

bool MailFormLogic::addAttachment(const QString& file)
{
    if (!attachmentAllowed())
        return false;
    // The separator goes first: two files give ";a;b", and SkipEmptyParts in attachmentFiles()
    // drops the empty piece before the first ";".
    attachments += QLatin1Char(';') + file;
    ++attachmentCount;
    return true;
}

QStringList MailFormLogic::attachmentFiles() const
{
    return attachments.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

MailFormLogic::Field MailFormLogic::send()
{
    // The address is checked first, so a form missing both gets the address message and the
    // address focus.
    if (address.trimmed().isEmpty()) {
        m_messages.show(noAddressMessage());
        return Field::Address;
    }
    if (description.trimmed().isEmpty()) {
        m_messages.show(noDescriptionMessage());
        return Field::Description;
    }
    // Validation passed: the link goes to the opener and None tells the window to move no focus.
    m_opener.open(mailLink());
    return Field::None;
}

QUrl MailFormLogic::mailLink() const
{
    // Example: kind "İstek" and subject " Yazıcı " give "İstek - Yazıcı"; a blank subject gives
    // just "İstek".
    const QString title = subject.trimmed().isEmpty() ? kind : kind + QStringLiteral(" - ") + subject.trimmed();
    QStringList body{QStringLiteral("Mail Türü: ") + kind, QStringLiteral("Mail Adresiniz: ") + address.trimmed(),
                     QString(), description};
    const QStringList files = attachmentFiles();
    if (!files.isEmpty()) {
        // Only paths are listed, with an empty line and "Dosya Eki:" before them; nothing else
        // about the files goes into the link.
        body << QString() << QStringLiteral("Dosya Eki:");
        body << files;
    }
    // RFC 6068: the fields percent-encoded from UTF-8, line breaks as CR LF.
    const QByteArray query =
        "subject=" + QUrl::toPercentEncoding(title) + "&body=" +
        QUrl::toPercentEncoding(body.join(QLatin1Char('\n')).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(m_makerAddress);
    // The query is already percent-encoded, so only ASCII remains and fromLatin1 takes it
    // unchanged; the trimmed maker address is the path after "mailto:".
    link.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return link;
}
