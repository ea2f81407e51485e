/*
 * Turns passwords into libsodium hash strings and checks them against stored ones. Both calls
 * first make sure libsodium is initialised, and either may throw std::runtime_error.
 */
#include "data/passwordhash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace {
void ensureSodium()
{
    // sodium_init runs once per process, so a failed start makes every later call throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

namespace PasswordHash {

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits keep a login under a second on an office computer.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // crypto_pwhash_str writes a NUL-terminated ASCII string, so Latin-1 conversion keeps it
    // intact.
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& password)
{
    ensureSodium();
    if (stored.isEmpty())
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    // Any nonzero result is a plain false, whether the password is wrong or the stored string is
    // malformed.
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace PasswordHash
