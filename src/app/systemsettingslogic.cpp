/*
 * Reads the database location from the settings store and rebuilds the file name from folder and
 * year. On save it connects to the chosen database before keeping anything, working on a copy of
 * the settings so that a failed check or connection leaves them as they were. Only after
 * connecting are the settings written to the store, and the database login only when it changed.
 */
#include "app/systemsettingslogic.h"

#include "data/databaseidentity.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/dbusers.h"
#include "platform/ui/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

void SystemSettingsLogic::activate()
{
    kindVisible = m_session.user.label == QLatin1String("ZEMU");
    // VT "2" selects the second entry; any other value shows the first.
    kindIndex = m_settings.VT == QLatin1String("2") ? 1 : 0;
    {
        // The store is opened in its own block, so it is closed before the rest runs.
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        // The year keeps at most four characters; an empty one leaves the session's working year
        // unchanged.
        year = store->value(QStringLiteral("YIL")).toString().left(4);
        server = store->value(QStringLiteral("SRV")).toString();
        folder = store->value(QStringLiteral("YOL")).toString();
    }
    if (!year.isEmpty())
        m_session.workingYear = year;
    port = m_settings.PORT;
    dbUser = m_settings.DBUSER;
    password.clear();
    result = 0;
    composePath();
}

void SystemSettingsLogic::composePath()
{
    // An empty year gives "TSNR.GDB", and with folder "/data" the full path is "/data/TSNR.GDB".
    // The server is written straight into the shared settings, not into a copy.
    fileName = QStringLiteral("TSNR") + year + QStringLiteral(".GDB");
    fullPath = QDir(folder).filePath(fileName);
    m_settings.SRV = server;
}

bool SystemSettingsLogic::save()
{
    composePath();
    Messages& messages = m_session.messages();
    // The folder and file are checked only when there is no server, where the path is local.
    if (server.trimmed().isEmpty()) {
        if (!QFileInfo(folder).isDir()) {
            messages.show(QStringLiteral("DİKKAT! Veritabanı Yolu Bulunamadı..!"));
            return false;
        }
        if (!QFileInfo::exists(fullPath)) {
            messages.show(QStringLiteral("DİKKAT! Veritabanı Dosyası Bulunamadı..!"));
            return false;
        }
    }
    AppSettings candidate = m_settings;
    candidate.SRV = server;
    candidate.YOL = folder;
    candidate.YIL = year;
    candidate.PORT = port;
    const QString user = dbUser.trimmed().isEmpty() ? DbUsers::administrator : dbUser.trimmed();
    // The login counts as changed when a password was typed or when the trimmed user differs from
    // the stored one; an empty user falls back to the administrator.
    const bool loginChanged = !password.isEmpty() || user != m_settings.DBUSER;
    candidate.DBUSER = user;
    if (!password.isEmpty())
        candidate.DBPASS = password;
    const ConnectionParameters params = ConnectionParameters::forFile(candidate, fullPath);
    // The identity check runs before the connection, and an unsupported kind stops with its
    // reason.
    DbError error =
        params.supported ? DatabaseIdentity::check(params.location, year) : DbError::plain(params.unsupportedReason);
    if (!error)
        error = m_session.dm().connect(params.location);
    if (error) {
        messages.show(errorMessage(error));
        return false;
    }
    m_settings = candidate;
    // The connection stands for this run; the next start would not find it.
    if (!m_settings.writeSystem())
        messages.show(settingsNotWrittenMessage());
    if (loginChanged)
        m_settings.writeDatabaseLogin();
    password.clear();
    // Read back so that a blank user field shows the administrator name next time.
    dbUser = m_settings.DBUSER;
    m_session.workingYear = year;
    connectionLabel = params.label;
    result = 1;
    return true;
}

void SystemSettingsLogic::chooseFile()
{
    const QString chosen = m_session.messages().openFileName(QStringLiteral("Veritabanı Dosyası"), QDir::currentPath(),
                                                             QStringLiteral("Veritabanı Dosyası (*.GDB)"));
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    // Only the folder is taken from the chosen file, and the file name is still rebuilt from the
    // year. Picking /srv/db/OTHER.GDB yields folder /srv/db with TSNR plus the year.
    folder = QFileInfo(chosen).absolutePath();
    composePath();
}

void SystemSettingsLogic::chooseKind(int index)
{
    kindIndex = index;
    // Index 0 stores "1" and index 3 stores "4", straight into the shared settings.
    m_settings.VT = QString::number(index + 1);
}

QString SystemSettingsLogic::settingsNotWrittenMessage()
{
    return QStringLiteral("DİKKAT! Ayarlar kaydedilemedi; ayar dosyasının klasörüne yazılamıyor. Program bir sonraki "
                          "açılışta eski ayarlarla başlar..");
}

QString SystemSettingsLogic::errorMessage(const DbError& error)
{
    // The engine refuses a wrong password with this text (SQLCODE -902).
    const bool wrongPassword = error.message.contains(QLatin1String("user name and password"), Qt::CaseInsensitive);
    const QString reason = wrongPassword ? QStringLiteral("Veritabanı şifresi yanlış. Doğru şifreyi \"Veritabanı "
                                                          "Şifresi\" alanına girin.")
                                         : error.message;
    // The heading and the reason are joined on two lines.
    return QStringLiteral("Veritabanı Tanımlarında Hata Var") + QLatin1Char('\n') + reason;
}
