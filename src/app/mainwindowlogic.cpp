/*
 * Holds the main window's start-up, connection, backup, restore and shutdown steps without any
 * widgets, over one DataModule, Session and AppSettings. connectDatabase leaves its outcome in the
 * public fields connectionFailed, lastConnectionError and connectionRefusal. firstActivation reads
 * those fields and runs the settings, login and update hooks that the window installs. It then
 * reads the settings row and checks the schema version. closeRequested refuses until exitPermitted
 * is set, either by endProgram or by a failed start-up; it then disconnects and writes the year,
 * the user and the window state back. Backup and restore close an embedded connection around the
 * file work and reconnect afterwards.
 */
#include "app/mainwindowlogic.h"

#include "data/databasebackup.h"
#include "data/databaseidentity.h"
#include "data/schemaupgrade.h"
#include "data/tanimreader.h"
#include "platform/db/dbusers.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace {
// The stored schema version. checkVersion and restoreFrom both turn it into a number for
// SchemaUpgrade::decide.
const char* const kVersion = R"(SELECT VER FROM TANIM)";
}

namespace {
// Counts the users whose password is neither NULL nor empty. Any count above zero makes
// anyPassword true.
const char* const kUsersWithPassword = R"(SELECT COUNT(*) FROM USERS WHERE PSSWD IS NOT NULL AND PSSWD <> '')";
} // namespace

// m_session is given m_dm, which is declared before it and so is already constructed here.
MainWindowLogic::MainWindowLogic(Messages& messages) : m_session(m_dm, messages) {}

void MainWindowLogic::connectDatabase()
{
    // Resets the colours on every call, including the reconnect that afterGeneralDefinitions
    // makes.
    m_session.colours = ColourPair{};
    // Settings are read from the current folder, with this year from the session clock passed
    // along. writeBack stores them at once, before any connection attempt, so they are written
    // even when connecting fails.
    m_settings = AppSettings::read(QDir::currentPath(), m_session.clock().today().year());
    m_settings.writeBack();
    // The saved YIL becomes the working year, which picks the year whose database the identity
    // check and the connect below use.
    m_session.user.label = m_settings.USR;
    m_session.workingYear = m_settings.YIL;

    // All three outcome fields are cleared first, so no result from an earlier call lingers.
    connectionFailed = false;
    lastConnectionError.clear();
    connectionRefusal.clear();
    const ConnectionParameters params = ConnectionParameters::build(m_settings, program(), prefix());
    // An unsupported setup returns before the labels below, so serverLabel and connectionLabel
    // keep their previous values.
    if (!params.supported) {
        connectionFailed = true;
        lastConnectionError = params.unsupportedReason;
        return;
    }
    // Not this program's database, or another year's books under this year's name: it is not
    // connected, so nothing is read from it or written to it, and a connection in use stays.
    DbError e = DatabaseIdentity::check(params.location, m_session.workingYear);
    // The connect is tried only after a clean identity check. Either error fills the same fields.
    if (!e)
        e = m_dm.connect(params.location);
    if (e) {
        connectionFailed = true;
        lastConnectionError = e.text();
        // Only a clear error, or one with code 0, becomes the refusal text that firstActivation
        // and afterGeneralDefinitions show. Other errors only mark the failure.
        if (e.isClear() || e.code == 0)
            connectionRefusal = e.text();
    }
    // An empty server setting shows as Localhost. The labels are set even after a failed connect.
    serverLabel = m_settings.SRV.isEmpty() ? QStringLiteral("Localhost") : m_settings.SRV;
    connectionLabel = params.label;
}

bool MainWindowLogic::firstActivation()
{
    // Repeated calls return true at once, so the window may call this on every activation.
    if (activatedOnce)
        return true;
    if (connectionFailed) {
        // A file that is there but cannot be worked on is explained before the settings window
        // asks for another one; a missing one is the settings window's own case.
        if (!connectionRefusal.isEmpty())
            m_session.messages().show(connectionRefusal);
        // Without a hook the result is 0 and counts as leaving; only result 1 carries on. The
        // failure flag is cleared in both cases.
        const int result = openSystemSettings ? openSystemSettings(1) : 0;
        connectionFailed = false;
        if (result != 1) {
            exitPermitted = true;
            return false;
        }
        // The window connected with what it stored: the status bar follows it.
        serverLabel = m_settings.SRV.isEmpty() ? QStringLiteral("Localhost") : m_settings.SRV;
        connectionLabel = ConnectionParameters::build(m_settings, program(), prefix()).label;
    }
    m_session.user.unitRestriction = QStringLiteral("0");
    readSettingsRow();
    // The password count is checked before the login hook, so with logins in force and no password
    // the login dialog never appears.
    if (m_session.tanim.loginsInForce() && !anyPassword()) {
        // Nobody could log in: say how to give the service user a password instead of asking.
        m_session.messages().show(noPasswordMessage());
        exitPermitted = true;
        return false;
    }
    // With logins off, or no login hook set, the chain goes straight to the version check.
    if (m_session.tanim.loginsInForce() && login && !login()) {
        exitPermitted = true;
        return false;
    }
    if (!checkVersion()) {
        exitPermitted = true;
        return false;
    }
    // activatedOnce is set only on success; every failing branch sets exitPermitted instead.
    m_session.date = DateContext::from(m_session.clock().today());
    activatedOnce = true;
    return true;
}

void MainWindowLogic::readSettingsRow()
{
    TanimReader::readSettingsRow(m_session);
}

bool MainWindowLogic::checkVersion()
{
    Messages& messages = m_session.messages();
    const QString stored = Query::scalar(m_dm.mainConnection(), QString::fromUtf8(kVersion)).toString();
    const SchemaUpgrade::Decision d = SchemaUpgrade::decide(SchemaUpgrade::versionNumber(stored));
    // Upgrade runs the step and shows its message but still returns false, so the program ends
    // after an upgrade. TooOld and TooNew fall through to the update offer.
    switch (d.action) {
    case SchemaUpgrade::Action::GoOn:
        return true;
    case SchemaUpgrade::Action::Upgrade:
        messages.show(SchemaUpgrade::run(m_dm, d.step).message);
        return false;
    case SchemaUpgrade::Action::TooOld:
        messages.show(SchemaUpgrade::tooOldMessage());
        break;
    case SchemaUpgrade::Action::TooNew:
        messages.show(SchemaUpgrade::tooNewMessage());
        break;
    }
    // Reached only for a version that is too old or too new, and only when the window installed
    // the hook.
    if (offerUpdate)
        offerUpdate();
    return false;
}

void MainWindowLogic::writeAudit(const QString& text, const QString& section, AuditLog::Kind kind)
{
    AuditLog::writeAudit(m_session, text, section, kind);
}

bool MainWindowLogic::closeRequested(const QString& windowState)
{
    // Without exitPermitted the close is refused and nothing is written.
    if (!exitPermitted)
        return false;
    // An empty state (minimised) leaves the stored BFORM unchanged.
    if (!windowState.isEmpty())
        m_settings.BFORM = windowState;
    m_dm.disconnect();
    // Year and user are copied back from the session, where afterGeneralDefinitions may have
    // changed the year.
    m_settings.YIL = m_session.workingYear;
    m_settings.USR = m_session.user.label;
    m_settings.writeAtEnd();
    return true;
}

void MainWindowLogic::afterGeneralDefinitions(const QString& enteredYear)
{
    // An empty or unchanged year skips the reconnect; the settings row is read again either way.
    if (!enteredYear.isEmpty() && enteredYear != m_session.workingYear) {
        m_session.workingYear = enteredYear;
        m_settings.YIL = enteredYear;
        {
            std::unique_ptr<QSettings> store(AppSettings::openStore());
            store->setValue(QStringLiteral("YIL"), enteredYear);
        }
        connectDatabase();
        // Only a refusal is shown here; any other connection error just leaves connectionFailed
        // set.
        if (!connectionRefusal.isEmpty())
            m_session.messages().show(connectionRefusal);
    }
    readSettingsRow();
}

bool MainWindowLogic::anyPassword() const
{
    return Query::scalar(m_dm.mainConnection(), QString::fromUtf8(kUsersWithPassword)).toInt() > 0;
}

QString MainWindowLogic::noPasswordMessage()
{
    return QStringLiteral("DİKKAT! Kullanıcı girişi açık, fakat hiçbir kullanıcının şifresi yok.\n"
                          "Servis kullanıcısına (ZEMU) şifre vermek için: zentaro-cli set-password --year <yıl> "
                          "--folder <veritabanı klasörü>");
}

DbError MainWindowLogic::backupTo(const QString& file)
{
    if (!m_dm.connected())
        return DbError::plain(QStringLiteral("Veritabanı bağlantısı yok; yedek alınamadı."));
    DbLocation location = m_dm.location();
    // The server backs a database up only for its administrator (or the database's owner): a
    // workstation connected as the program user asks for the administrator's password for this
    // backup alone.
    if (!location.embedded() && !DbUsers::isAdministrator(location.user)) {
        const std::optional<QString> password = m_session.messages().secret(
            QStringLiteral("Sunucu Yöneticisi Şifresi"),
            QStringLiteral("Sunucudaki veritabanının yedeğini ancak sunucu yöneticisi (%1) alabilir. Yöneticinin "
                           "şifresini girin; şifre yalnızca bu yedek için kullanılır, hiçbir yerde saklanmaz:")
                .arg(DbUsers::administrator));
        // A cancelled or empty entry returns before the connection is touched.
        if (!password || password->isEmpty())
            return DbError::plain(QStringLiteral("Yönetici şifresi girilmediğinden yedek alınmadı."));
        // The administrator replaces the program user only in this local copy of the location.
        // m_dm's own location stays as it was.
        location.user = DbUsers::administrator;
        location.password = *password;
    }
    // Only an embedded database is disconnected for the tool and reconnected afterwards; a server
    // connection stays open throughout.
    if (location.embedded())
        m_dm.disconnect();
    const DatabaseBackup::Outcome done = DatabaseBackup::backup(location, file);
    if (location.embedded()) {
        if (DbError e = m_dm.connect(location)) {
            connectionFailed = true;
            lastConnectionError = e.text();
            // The backup's own error takes priority. The reconnect error is returned only when the
            // backup itself succeeded, and connectionFailed is set in both cases.
            return done.error ? done.error : e;
        }
    }
    return done.error;
}

QString MainWindowLogic::backupSuggestion() const
{
    // The name is prefix, then working year, then "_", then today as yyyyMMdd, then ".fbk", placed
    // in the current folder. For example, prefix TSNR and year Y give TSNRY_yyyyMMdd.fbk.
    return QDir::current().filePath(prefix() + m_session.workingYear + QLatin1Char('_') +
                                    m_session.clock().today().toString(QStringLiteral("yyyyMMdd")) +
                                    QStringLiteral(".fbk"));
}

QString MainWindowLogic::backupNeedsClosedWindows()
{
    return QStringLiteral("Yedek almak için önce açık pencereleri kapatınız.");
}

QString MainWindowLogic::restoreNeedsClosedWindows()
{
    return QStringLiteral("Geri yükleme için önce açık pencereleri kapatınız.");
}

QString MainWindowLogic::restoreQuestion() const
{
    return QStringLiteral("DİKKAT! %1 Yılı Veritabanı Seçilen Yedekteki Haliyle Değiştirilecek. Şimdiki Veritabanı "
                          "Tarihli Bir Adla Saklanacak. Devam Edilsin mi?")
        .arg(m_session.workingYear);
}

DbError MainWindowLogic::restoreFrom(const QString& file, QString* keptAs)
{
    if (!m_dm.connected())
        return DbError::plain(QStringLiteral("Veritabanı bağlantısı yok; geri yükleme yapılamadı."));
    const DbLocation location = m_dm.location();
    if (!location.embedded())
        return DbError::plain(QStringLiteral("Sunucudaki veritabanı program içinden geri yüklenmez; kimse "
                                             "çalışmıyorken zentaro-cli restore ile yükleyiniz."));

    // Restored beside the database, then checked before anything of the current file is touched.
    DbLocation staged = location;
    // The staged copy is the database path plus ".yukleniyor". A leftover from an earlier attempt
    // is removed before restoring.
    staged.path = location.path + QStringLiteral(".yukleniyor");
    QFile::remove(staged.path);
    // A failed restore removes any partial staged file and returns the tool's error; the current
    // database is untouched.
    if (const DatabaseBackup::Outcome done = DatabaseBackup::restore(file, staged, false); done.error) {
        QFile::remove(staged.path);
        return done.error;
    }
    // The staged file is opened under its own connection name, so the main connection is not
    // disturbed. The handle lives in the inner block so it is destroyed before closeConnection
    // drops that name.
    const QString check = QStringLiteral("zentaro-restored");
    DbError opened;
    int version = 0;
    QString otherBooks;
    {
        QSqlDatabase db = openConnection(staged, check, &opened);
        if (!opened) {
            version = SchemaUpgrade::versionNumber(Query::scalar(db, QString::fromUtf8(kVersion)).toString());
            otherBooks = DatabaseIdentity::refusal(db, m_session.workingYear);
        }
    }
    closeConnection(check);
    // Anything other than GoOn is refused, including a backup that would need an upgrade, as is a
    // backup that fails to open or holds other books. The other-books text is preferred over the
    // generic message.
    if (opened || SchemaUpgrade::decide(version).action != SchemaUpgrade::Action::GoOn || !otherBooks.isEmpty()) {
        QFile::remove(staged.path);
        return DbError::plain(!otherBooks.isEmpty() ? otherBooks
                                                    : QStringLiteral("DİKKAT! Seçilen yedek bu program sürümünün "
                                                                     "veritabanı değil; geri yükleme yapılmadı."));
    }

    const QFileInfo current(location.path);
    // The kept name is the base name, "_", a yyyyMMdd_HHmmss stamp, then the original suffix, in
    // the same folder. For example, X.fdb becomes X_<stamp>.fdb.
    const QString kept = current.dir().filePath(
        QStringLiteral("%1_%2.%3")
            .arg(current.completeBaseName(), m_session.clock().now().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                 current.suffix()));
    // Disconnects before renaming, since the embedded engine holds its file while connected.
    m_dm.disconnect();
    const bool moved = QFile::rename(location.path, kept);
    // The staged file moves in only if the current one moved aside. If that second rename fails,
    // the kept file is renamed back to the original path.
    const bool placed = moved && QFile::rename(staged.path, location.path);
    if (moved && !placed)
        QFile::rename(kept, location.path);
    QFile::remove(staged.path);
    // Always reconnects to the original path: the restored file after a successful swap, the old
    // one otherwise. The settings row is read again only when the reconnect works.
    DbError reconnected = m_dm.connect(location);
    if (reconnected) {
        connectionFailed = true;
        lastConnectionError = reconnected.text();
    } else {
        readSettingsRow();
    }
    // A failed swap is reported even when the reconnect worked; keptAs is filled only after a
    // successful swap.
    if (!placed)
        return DbError::plain(QStringLiteral("Veritabanı dosyası değiştirilemedi; geri yükleme yapılmadı."));
    if (keptAs)
        *keptAs = kept;
    return reconnected;
}
