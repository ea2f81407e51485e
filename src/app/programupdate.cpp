/*
 * Downloads the update package with its checksum and signature, and checks them with SHA-256 and
 * libsodium's Ed25519. Only then does it write the package to a temporary file and hand it to the
 * ProgramStarter. run() drives these steps in that order and reports through Messages. download()
 * blocks on a local event loop, and genuine() is a pure check that can be used on its own.
 */
#include "app/programupdate.h"

#include "app/programstarter.h"
#include "platform/ui/messages.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>

ProgramUpdate::ProgramUpdate(Messages& messages, ProgramStarter& starter, const QString& packageUrl,
                             const QString& publicKey, const QString& programFolder)
    : m_messages(messages), m_starter(starter), m_packageUrl(packageUrl.trimmed()), m_publicKey(publicKey.trimmed()),
      m_programFolder(QDir::toNativeSeparators(QDir::cleanPath(programFolder)))
{}

QString ProgramUpdate::question()
{
    return QStringLiteral("DİKKAT! Programınızın Daha Yeni Sürümü Mevcuttur.\nŞimdi Güncellemek İstermisiniz.");
}

QString ProgramUpdate::failedMessage()
{
    return QStringLiteral("Güncelleme Dosyası indirilemedi");
}

bool ProgramUpdate::download(const QString& url, QByteArray* body) const
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The local loop waits for the reply while ignoring user input, so the window cannot be used
    // during the download; the transfer timeout ends a stalled request.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Success needs both no network error and HTTP status 200; only then is the body copied out.
    const bool ok = reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    if (ok)
        *body = reply->readAll();
    reply->deleteLater();
    return ok;
}

bool ProgramUpdate::genuine(const QByteArray& package, const QByteArray& checksumText, const QByteArray& signatureText,
                            const QString& publicKey)
{
    // The checksum file may carry a file name after the hash, as sha256sum writes it; only the
    // first word counts, and it must decode to exactly 32 bytes.
    const QList<QByteArray> words = checksumText.simplified().split(' ');
    const QByteArray published = QByteArray::fromHex(words.value(0));
    if (published.size() != 32 || published != QCryptographicHash::hash(package, QCryptographicHash::Sha256))
        return false;
    // Strict decoding rejects malformed Base64 instead of skipping bad characters; the decoded
    // sizes must then equal libsodium's signature and public key lengths.
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto signature = QByteArray::fromBase64Encoding(signatureText.trimmed(), strict);
    const auto key = QByteArray::fromBase64Encoding(publicKey.toLatin1(), strict);
    if (!signature || !key || signature.decoded.size() != crypto_sign_BYTES ||
        key.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // sodium_init must succeed before any libsodium call; the verify returns 0 only for a valid
    // signature.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
                                       reinterpret_cast<const unsigned char*>(package.constData()),
                                       quint64(package.size()),
                                       reinterpret_cast<const unsigned char*>(key.decoded.constData())) == 0;
}

ProgramUpdate::Outcome ProgramUpdate::run(Mode mode)
{
    if (mode == Mode::AskFirst && m_messages.ask(question()) != Messages::Answer::Yes)
        return Outcome::Declined;
    const auto fail = [this] {
        m_messages.show(failedMessage());
        return Outcome::Failed;
    };
    // Nothing touches the disk before the package is known to be the maker's.
    QByteArray package, checksum, signature;
    // The checks short-circuit in order: an empty address or key, any failed download or a failed
    // check stops before the next step, with the same message.
    if (m_packageUrl.isEmpty() || m_publicKey.isEmpty() || !download(m_packageUrl, &package) ||
        !download(m_packageUrl + QStringLiteral(".sha256"), &checksum) ||
        !download(m_packageUrl + QStringLiteral(".sig"), &signature) ||
        !genuine(package, checksum, signature, m_publicKey))
        return fail();

    // A fresh file only this user can read, left for the updater (it outlives the program).
    QTemporaryFile target(QDir::temp().filePath(QStringLiteral("zentaro-update-XXXXXX.sh")));
    // Auto-removal is off so that the file outlives this object for the updater; each failure path
    // below removes it by hand.
    target.setAutoRemove(false);
    if (!target.open() || target.write(package) != package.size() || !target.flush()) {
        target.remove();
        return fail();
    }
    const QString file = target.fileName();
    // The data was flushed above, and closing releases the handle before the updater starts.
    target.close();
    if (!m_starter.start(QStringLiteral("/bin/sh"), {file, QStringLiteral("TSN"), m_programFolder})) {
        QFile::remove(file);
        return fail();
    }
    // startedFile is set only when the updater was started.
    startedFile = file;
    return Outcome::Started;
}
