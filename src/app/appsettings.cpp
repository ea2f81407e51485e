/*
 * Reads and writes the per-user settings store and derives the database connection list from it.
 * read takes every key at once, applies defaults, then reads three values from the sibling store.
 * Each write method opens its own store and writes only its own subset of keys, so the caller
 * picks the subset by choosing the method. ConnectionParameters::build picks the parameter set
 * from VT and VTSM, and forFile builds the per-year file set. Both turn their pairs back into a
 * DbLocation through specFromParams, so the location matches the list.
 */
#include "app/appsettings.h"

#include "platform/db/dbusers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

QString value(QSettings& store, const char* name)
{
    return store.value(QString::fromLatin1(name)).toString();
}

// Splits each pair at the first '=', so a value that itself holds '=' stays whole. A later pair
// with the same name overwrites an earlier one. A pair with no '=' gives its whole text as both
// name and value and matches nothing. Password pairs are ignored here.
DbLocation specFromParams(const QStringList& params, const QString& password)
{
    DbLocation location;
    location.password = password; // the user comes from User_Name
    for (const QString& p : params) {
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        const QString name = p.left(eq);
        const QString v = p.mid(eq + 1);
        if (name == QLatin1String("Database"))
            location.path = v;
        else if (name == QLatin1String("Server"))
            location.server = v.trimmed(); // an empty server with TCPIP still means this computer
        else if (name == QLatin1String("Port"))
            location.port = v.trimmed().toInt();
        else if (name == QLatin1String("User_Name"))
            location.user = v;
    }
    return location;
}

} // namespace

// Each call returns a new heap store owned by the caller; the callers here wrap it in unique_ptr,
// so it is written out and freed when they return.
QSettings* AppSettings::openStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ZEMU"),
                         QStringLiteral("ZENTARO"));
}

QSettings* AppSettings::openKorvel()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ZEMU"),
                         QStringLiteral("KORVEL"));
}

AppSettings AppSettings::read(const QString& currentFolder, int currentYear)
{
    AppSettings s;
    {
        std::unique_ptr<QSettings> store(openStore());
        s.SRV = value(*store, "SRV");
        // Longer stored values are shortened, not rejected: YIL keeps its first four characters,
        // and BFORM, VT and VTSM keep their first one.
        s.YIL = value(*store, "YIL").left(4);
        s.YOL = value(*store, "YOL");
        s.BFORM = value(*store, "BFORM").left(1);
        s.VT = value(*store, "VT").left(1);
        s.VTSM = value(*store, "VTSM").left(1);
        s.USR = value(*store, "USR");
        s.ASitil = value(*store, "ASitil");
        s.PORT = value(*store, "PORT");
        s.DBUSER = value(*store, "DBUSER").trimmed();
        s.DBPASS = value(*store, "DBPASS");
        s.GSRV = value(*store, "GSRV").trimmed();
        s.GKEY = value(*store, "GKEY").trimmed();
        s.VSRV = value(*store, "VSRV").trimmed();
        s.VPORT = value(*store, "VPORT").trimmed();
        s.WEB = value(*store, "WEB").trimmed();
        s.MAIL = value(*store, "MAIL").trimmed();
    }
    // Defaults apply only to empty values, so a stored blank and a missing key behave alike; for
    // example, an empty YOL becomes currentFolder joined with DATA.
    if (s.USR.isEmpty())
        s.USR = QStringLiteral("ZEMU");
    if (s.VT.isEmpty())
        s.VT = QStringLiteral("1");
    if (s.VTSM.isEmpty())
        s.VTSM = QStringLiteral("1");
    if (s.YIL.isEmpty())
        s.YIL = QString::number(currentYear);
    if (s.YOL.isEmpty())
        s.YOL = QDir(currentFolder).filePath(QStringLiteral("DATA"));
    if (s.ASitil.isEmpty())
        s.ASitil = QStringLiteral("Windows");
    if (s.DBUSER.isEmpty())
        s.DBUSER = DbUsers::administrator;
    if (s.DBPASS.isEmpty())
        s.DBPASS = QStringLiteral("masterkey");

    std::unique_ptr<QSettings> korvel(openKorvel());
    s.korvelSRV = value(*korvel, "SRV");
    s.korvelYOL = value(*korvel, "YOL");
    s.korvelVTSM = value(*korvel, "VTSM").left(1);
    return s;
}

void AppSettings::writeBack() const
{
    std::unique_ptr<QSettings> store(openStore());
    store->setValue(QStringLiteral("SRV"), SRV);
    store->setValue(QStringLiteral("YIL"), YIL);
    store->setValue(QStringLiteral("YOL"), YOL);
    store->setValue(QStringLiteral("VT"), VT);
    store->setValue(QStringLiteral("VTSM"), VTSM);
    store->setValue(QStringLiteral("USR"), USR);
    store->setValue(QStringLiteral("ASitil"), ASitil);
    store->setValue(QStringLiteral("PORT"), PORT);
}

void AppSettings::writeAtEnd() const
{
    std::unique_ptr<QSettings> store(openStore());
    store->setValue(QStringLiteral("YIL"), YIL);
    // An empty BFORM is skipped, so a window state recorded earlier is not overwritten with a
    // blank.
    if (!BFORM.isEmpty())
        store->setValue(QStringLiteral("BFORM"), BFORM);
    store->setValue(QStringLiteral("USR"), USR);
    store->setValue(QStringLiteral("ASitil"), ASitil);
}

bool AppSettings::writeSystem() const
{
    std::unique_ptr<QSettings> store(openStore());
    store->setValue(QStringLiteral("YIL"), YIL);
    store->setValue(QStringLiteral("SRV"), SRV);
    store->setValue(QStringLiteral("YOL"), YOL);
    store->setValue(QStringLiteral("VT"), VT);
    store->setValue(QStringLiteral("PORT"), PORT);
    // sync runs before status() so that a failed write, such as one into a read-only folder, shows
    // up in the return value instead of being lost when the store is destroyed.
    store->sync();
    return store->status() == QSettings::NoError;
}

void AppSettings::writeDatabaseLogin() const
{
    std::unique_ptr<QSettings> store(openStore());
    store->setValue(QStringLiteral("DBUSER"), DBUSER);
    store->setValue(QStringLiteral("DBPASS"), DBPASS);
    store->sync();
    // When the native store is the registry, its file name is not a file, so QFileInfo::exists
    // fails and the permission step is skipped; only a real settings file is narrowed to owner
    // read and write.
    if (store->format() != QSettings::NativeFormat || !QFileInfo::exists(store->fileName()))
        return;
    QFile::setPermissions(store->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

ConnectionParameters ConnectionParameters::build(const AppSettings& s, const QString& program, const QString& prefix)
{
    ConnectionParameters c;
    // The cases: VT "1" with any VTSM except "2" is the per-year file, handed to forFile. VT "1"
    // with VTSM "2" is one file named after the program, always with Server and TCPIP. VT "2"
    // builds its list but leaves supported false. Any other VT gets only a reason.
    if (s.VT == QLatin1String("1") && s.VTSM != QLatin1String("2")) {
        // The per-year name joins prefix and YIL: prefix "TSNR" with YIL "yyyy" gives TSNRyyyy.GDB
        // inside the YOL folder.
        return forFile(s, QDir(s.YOL).filePath(prefix + s.YIL + QStringLiteral(".GDB")));
    }
    if (s.VT == QLatin1String("1")) {
        c.params << QStringLiteral("DriverID=IB")
                 << QStringLiteral("Database=") + QDir(s.YOL).filePath(program + QStringLiteral(".GDB"))
                 << QStringLiteral("Server=") + s.SRV << QStringLiteral("Protocol=TCPIP")
                 << QStringLiteral("User_Name=") + s.DBUSER << QStringLiteral("Password=") + s.DBPASS;
        c.supported = true;
        c.label = QStringLiteral("IB:") + program;
        c.location = specFromParams(c.params, s.DBPASS);
        return c;
    }
    if (s.VT == QLatin1String("2")) {
        c.params << QStringLiteral("DriverID=ORA") << QStringLiteral("Database=ZEMUDATA")
                 << QStringLiteral("Server=") + s.SRV << QStringLiteral("Protocol=TCPIP")
                 << QStringLiteral("User_Name=SYSTEM") << QStringLiteral("Password=")
                 << QStringLiteral("OracleAdvanced=CURRENT_SCHEMA = MUHASEBE") << QStringLiteral("CharacterSet=UTF8");
        c.label = QStringLiteral("Ora:") + program;
        c.unsupportedReason = QStringLiteral("Oracle veritabanı bağlantısı bu programda desteklenmiyor.");
        return c;
    }
    c.unsupportedReason = QStringLiteral("Veritabanı türü %1 için bağlantı tanımı yok.").arg(s.VT);
    return c;
}

ConnectionParameters ConnectionParameters::forFile(const AppSettings& s, const QString& fullPath)
{
    // build calls forFile only when VT is "1", and this branch calls build only when VT is not
    // "1", so the two never call each other in a loop.
    if (s.VT != QLatin1String("1"))
        return build(s, QStringLiteral("ZENTARO"), QStringLiteral("TSNR")); // kinds that cannot connect
    ConnectionParameters c;
    c.params << QStringLiteral("DriverID=IB") << QStringLiteral("Database=") + fullPath;
    // Server, Protocol and Port are added only when set, so an empty SRV gives a list with no host
    // at all.
    if (!s.SRV.trimmed().isEmpty())
        c.params << QStringLiteral("Server=") + s.SRV << QStringLiteral("Protocol=TCPIP");
    if (!s.PORT.trimmed().isEmpty())
        c.params << QStringLiteral("Port=") + s.PORT.trimmed();
    c.params << QStringLiteral("User_Name=") + s.DBUSER << QStringLiteral("Password=") + s.DBPASS
             << QStringLiteral("CharacterSet=WIN1254");
    c.supported = true;
    c.label = QStringLiteral("IB:TSNR") + s.YIL;
    c.location = specFromParams(c.params, s.DBPASS);
    return c;
}
