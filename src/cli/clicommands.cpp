/*
 * Runs the headless commands. runCli parses the arguments into a name-to-value map and picks the
 * command by its first word. It returns the exit code: 0 on success, 1 when the work failed or
 * found something, 2 for wrong usage. Commands on an existing database build a DbLocation with
 * existingDatabase. year-end and check go on through openYear, which also refuses a database of
 * another year or program version. set-password, grant and demo open a uniquely named connection
 * of their own and close it once their QSqlDatabase handle has left scope. Questions raised by the
 * logic are answered Yes by PrintedMessages.
 */
#include "cli/clicommands.h"

#include "data/databasebackup.h"
#include "data/databasecreator.h"
#include "data/databaseidentity.h"
#include "data/datasetgenerator.h"
#include "data/passwordhash.h"
#include "data/schemaupgrade.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/dbusers.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "yearend/carryforwardcontrollogic.h"
#include "yearend/carryforwardlogic.h"
#include "yearend/consistencycheck.h"
#include "yearend/openingbalancecheck.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QUuid>
#include <optional>

namespace {

// Printed to out for --help, and to err after any usage error.
const char* const kUsage =
    "usage:\n"
    "  zentaro-cli create-db --year YYYY [--folder DIR] [--server HOST[:PORT] [--db-user NAME]]\n"
    "                        [--service-password PW]\n"
    "      on a server also makes the program's database user NAME (default ZENTARO) when it is missing,\n"
    "      and grants it the new database's tables and generators; its password comes from\n"
    "      ZENTARO_DBUSER_PASSWORD, or else from the first line of standard input\n"
    "  zentaro-cli grant --year YYYY --server HOST[:PORT] [--folder DIR] [--db-user NAME]\n"
    "      the same for a database that exists (made before, or upgraded): the user is made when it is\n"
    "      missing (its password as for create-db) and granted the database's tables and generators\n"
    "  zentaro-cli demo --size demo|large [--year YYYY] [--folder DIR] [--server HOST[:PORT]] [--seed N]\n"
    "  zentaro-cli set-password --year YYYY [--folder DIR] [--server HOST[:PORT]] [--user NAME]\n"
    "      reads the new password of the user (default the service user ZEMU) from the first line of\n"
    "      standard input\n"
    "  zentaro-cli year-end --year YYYY [--folder DIR] [--server HOST[:PORT]]\n"
    "      carries the year YYYY into YYYY+1 (making the database of YYYY+1 when it is missing, finishing\n"
    "      one whose making was cut short), closes the books of YYYY, then\n"
    "      checks that every stock group of YYYY opens YYYY+1 with the quantity it closed with\n"
    "  zentaro-cli check --year YYYY [--folder DIR] [--server HOST[:PORT]] [--repair-generators]\n"
    "      runs the file check of YYYY's database and prints what it found; exits 1 when a check found\n"
    "      something, 0 when none. --repair-generators first sets the number generators to the data\n"
    "      (refused while another connection is open)\n"
    "  zentaro-cli backup --year YYYY [--folder DIR] [--server HOST[:PORT] [--on-server]] --to FILE\n"
    "  zentaro-cli restore --from FILE --year YYYY [--folder DIR] [--server HOST[:PORT] [--on-server]]\n"
    "                      [--replace]\n"
    "      restores a backup as the database of YYYY; an existing database is replaced only with\n"
    "      --replace. With --on-server the server writes or reads FILE itself, as a path on the\n"
    "      server, and no data crosses the network\n"
    "  zentaro-cli --help\n"
    "Every command connects as the server's administrator SYSDBA, whose password comes from\n"
    "ZENTARO_DB_PASSWORD (default masterkey); the workstations connect as the program's user instead.\n";

// Reads the schema version from the first TANIM row; openYear passes it to SchemaUpgrade to decide
// whether this program may work on the database.
const char* const kVersion = R"(SELECT FIRST 1 VER FROM TANIM)";
// The value bound to PSSWD is PasswordHash::hash of the typed password, never the plain text. When
// rowsAffected is 0, no such user exists.
const char* const kSetPassword = R"(UPDATE USERS SET PSSWD = ? WHERE USR = ?)";

// "--name value" pairs after the command (--replace, --on-server and --repair-generators stand alone); false on a stray
// word or a missing value.
bool parseOptions(const QStringList& args, QHash<QString, QString>* options, QString* bad)
{
    // Starts at 1 because args[0] is the command word. Example: "backup --year 2024 --on-server
    // --to x.fbk" gives {year: 2024, on-server: 1, to: x.fbk}. If a name is repeated, the later
    // value replaces the earlier one, since QHash::insert overwrites.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--replace") || a == QLatin1String("--on-server") ||
            a == QLatin1String("--repair-generators")) {
            // mid(2) strips the dashes so options are looked up by bare name. The value "1" only
            // marks presence; callers test these flags with contains.
            options->insert(a.mid(2), QStringLiteral("1"));
            continue;
        }
        // A word not starting with "--", or a named option given last with no value after it, is
        // reported as the bad word. The value itself is taken as is, even when it begins with
        // dashes.
        if (!a.startsWith(QLatin1String("--")) || i + 1 >= args.size()) {
            *bad = a;
            return false;
        }
        // ++i consumes the value, so the loop does not read it again as a name.
        options->insert(a.mid(2), args.at(++i));
    }
    return true;
}

QString databasePassword()
{
    // An unset or empty variable both give the default.
    const QString env = qEnvironmentVariable("ZENTARO_DB_PASSWORD");
    return env.isEmpty() ? QStringLiteral("masterkey") : env;
}

// The program user's name (--db-user, default ZENTARO) and, for making it, its password: from
// ZENTARO_DBUSER_PASSWORD, or else the first line of standard input. Never from the command line.
QString programUser(const QHash<QString, QString>& options)
{
    return options.value(QStringLiteral("db-user"), DbUsers::defaultProgramUser);
}

QString programPassword(QTextStream& in)
{
    const QString env = qEnvironmentVariable("ZENTARO_DBUSER_PASSWORD");
    // Reads one line only when the variable is unset or empty. With the two-argument runCli, the
    // stream is empty and readLine gives an empty string.
    return env.isEmpty() ? in.readLine() : env;
}

// The year's database named by --server and --folder (default ./DATA); false on a bad server.
bool existingDatabase(const QHash<QString, QString>& options, const QString& year, DbLocation* location,
                      QTextStream& err)
{
    // Every location built here connects with the administrator's password, whatever the command.
    location->password = databasePassword();
    const QString server = options.value(QStringLiteral("server"));
    // setServer is tried only when --server was given, even with an empty value. Without it, the
    // location keeps the state that backupOrRestore's embedded() test then reports as having no
    // server.
    if (options.contains(QStringLiteral("server")) && !location->setServer(server)) {
        err << "bad server address: " << server << "\n";
        return false;
    }
    // The default folder is resolved against the working directory at run time. The file name
    // comes from DatabaseCreator::fileName(year), so it matches what create-db makes.
    const QString folder = options.value(QStringLiteral("folder"), QDir::current().filePath(QStringLiteral("DATA")));
    location->path = QDir(folder).filePath(DatabaseCreator::fileName(year));
    return true;
}

// The program's messages printed one per line; questions are answered Yes (the year-end asks
// whether to make the next year's database, or to finish one whose making was cut short, and
// uses it).
class PrintedMessages : public Messages {
public:
    explicit PrintedMessages(QTextStream& out) : m_out(out) {}
    void show(const QString& text) override
    {
        // Carriage returns become newlines and outer whitespace is trimmed, so a message built
        // with \r prints as separate lines with no blank line after it.
        m_out << QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).trimmed() << "\n";
    }
    Answer ask(const QString& text) override
    {
        // Echoes the question followed by the answer "Evet", so the printed log shows what was
        // agreed to.
        m_out << text << " Evet\n";
        return Answer::Yes;
    }
    // The file dialogs give an empty name and input gives nothing, as if the user chose nothing.
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }

private:
    QTextStream& m_out;
};

// Connects to the year's existing database of this program version; the exit code on failure.
std::optional<int> openYear(const QHash<QString, QString>& options, const QString& year, DataModule& dm,
                            QTextStream& err)
{
    // The codes returned: 2 for a bad server address; 1 for a failed connection, an identity
    // refusal or a version mismatch. nullopt means dm is connected to the right year at the
    // current version.
    DbLocation location;
    if (!existingDatabase(options, year, &location, err))
        return 2;
    if (DbError e = dm.connect(location)) {
        err << e.text() << "\n";
        return 1;
    }
    // A non-empty refusal text from DatabaseIdentity stops the command before the version is read.
    if (const QString refusal = DatabaseIdentity::refusal(dm.mainConnection(), year); !refusal.isEmpty()) {
        err << refusal << "\n";
        return 1;
    }
    // The command does not upgrade: a database of another version is refused as the program's
    // start would refuse it (an older one is upgraded by starting the program).
    const QString version = Query::scalar(dm.mainConnection(), QString::fromUtf8(kVersion)).toString();
    switch (SchemaUpgrade::decide(SchemaUpgrade::versionNumber(version)).action) {
    case SchemaUpgrade::Action::GoOn:
        break;
    case SchemaUpgrade::Action::TooNew:
        err << SchemaUpgrade::tooNewMessage() << "\n";
        return 1;
    case SchemaUpgrade::Action::Upgrade:
    case SchemaUpgrade::Action::TooOld:
        err << SchemaUpgrade::tooOldMessage() << "\n";
        return 1;
    }
    return std::nullopt;
}

int yearEnd(const QHash<QString, QString>& options, const QString& year, QTextStream& out, QTextStream& err)
{
    // Steps in order: open the year, activate and run the carry, print its counts, check
    // quantities for consumables and then all durables, and finally prove closing equals opening.
    // The exit code is 0 only when that proof finds no difference.
    DataModule dm;
    if (const std::optional<int> failed = openYear(options, year, dm, err))
        return *failed;
    PrintedMessages messages(out);
    Session session(dm, messages);
    session.workingYear = year;
    CarryForwardLogic carry(session);
    // A false activate returns 1 without printing anything further here.
    if (!carry.activate())
        return 1;
    out << "next year: " << carry.nextLocation().target() << " version " << carry.nextVersion() << "\n";
    // Text goes to err only when lastError is set; otherwise the failure shows only in the exit
    // code.
    if (!carry.run()) {
        if (carry.lastError())
            err << carry.lastError().text() << "\n";
        return 1;
    }
    const CarryForwardLogic::Counts& c = carry.counts();
    out << "carried: " << c.durableSlips << " durable slips with " << c.durableLines << " lines, " << c.consumableSlips
        << " consumables opening slips with " << c.consumableLines << " lines, " << c.archiveRows
        << " archived write-off lines, " << c.custodyDocuments << " custody documents with " << c.custodyLines
        << " lines\n";

    CarryForwardControlLogic control(session);
    // The control logic must be told where the next year's database is before it activates.
    control.setNextLocation(carry.nextLocation());
    if (!control.activate())
        return 1;
    // kindNames() is indexed by int(kind), so its list must follow the enum's order.
    for (auto kind : {CarryForwardControlLogic::Kind::Consumables, CarryForwardControlLogic::Kind::AllDurables}) {
        control.kind = kind;
        if (DbError e = control.query()) {
            err << e.text() << "\n";
            return 1;
        }
        out << CarryForwardControlLogic::kindNames().at(int(kind)) << ":\n";
        // The result of checkQuantities does not affect the exit code; only the opening balance
        // proof below does.
        control.checkQuantities();
    }
    OpeningBalanceCheck::Result proof;
    // Compares this year's closing with the next year's opening, reading the main connection and
    // the next year's database.
    if (DbError e = OpeningBalanceCheck::run(dm.mainConnection(), carry.nextDb(), carry.nextYear(), &proof)) {
        err << e.text() << "\n";
        return 1;
    }
    out << "closing = opening: " << proof.groups << " groups compared, " << proof.differences.size()
        << " differences\n";
    for (const OpeningBalanceCheck::Difference& d : std::as_const(proof.differences))
        out << "  " << d.text() << "\n";
    // Returns 1 when any group differs, even though the carry itself has already been run.
    return proof.differences.isEmpty() ? 0 : 1;
}

int backupOrRestore(const QString& command, const QHash<QString, QString>& options, const QString& year,
                    QTextStream& out, QTextStream& err)
{
    // The command word chooses the direction and the file option: --to for backup, --from for
    // restore.
    const bool backup = command == QLatin1String("backup");
    const QString file = options.value(backup ? QStringLiteral("to") : QStringLiteral("from"));
    // --year must be given explicitly here, even though runCli fills in the current year as a
    // default.
    if (!options.contains(QStringLiteral("year")) || file.isEmpty()) {
        err << command << (backup ? " needs --year YYYY and --to FILE\n" : " needs --from FILE and --year YYYY\n");
        return 2;
    }
    // Accepts exactly four characters with a value of at least 1000. "2024" passes; "0999" fails
    // because it reads as 999; "20x4" fails because toInt gives 0.
    if (year.size() != 4 || year.toInt() < 1000) {
        err << "year must be four digits: " << year << "\n";
        return 2;
    }
    DbLocation location;
    if (!existingDatabase(options, year, &location, err))
        return 2;
    const auto fileOn = options.contains(QStringLiteral("on-server")) ? DatabaseBackup::FileOn::Server
                                                                      : DatabaseBackup::FileOn::ThisComputer;
    // A file kept on the server needs a server to keep it on.
    if (fileOn == DatabaseBackup::FileOn::Server && location.embedded()) {
        err << "--on-server needs --server HOST[:PORT]\n";
        return 2;
    }
    const bool replace = options.contains(QStringLiteral("replace"));
    // An existing target is refused before anything is touched; with --replace the restore is told
    // to overwrite it.
    if (!backup && !replace && DatabaseBackup::exists(location)) {
        err << "refused: " << location.target()
            << " exists; restoring over it needs --replace (nobody may be connected to it)\n";
        return 1;
    }
    const DatabaseBackup::Outcome done = backup ? DatabaseBackup::backup(location, file, fileOn)
                                                : DatabaseBackup::restore(file, location, replace, fileOn);
    if (done.error) {
        err << done.error.text() << "\n";
        return 1;
    }
    // Prints the source and then the destination, which swap between backup and restore.
    out << (backup ? "backed up " : "restored ") << (backup ? location.target() : file) << " to "
        << (backup ? file : location.target()) << "\n";
    return 0;
}

} // namespace

// Runs the file check, printing each line it reports to out. With --repair-generators it first
// insists that no other connection is open, then commits what generalCheck changed. Returns 1 when
// a count, the check or the commit fails, or when anything was found; 0 otherwise.
int fileCheck(const QHash<QString, QString>& options, const QString& year, QTextStream& out, QTextStream& err)
{
    DataModule dm;
    if (const std::optional<int> failed = openYear(options, year, dm, err))
        return *failed;
    PrintedMessages messages(out);
    Session session(dm, messages);
    session.workingYear = year;
    ConsistencyCheck check(session, [&out](const QString& line) { out << line << "\n"; });
    const bool repair = options.contains(QStringLiteral("repair-generators"));
    if (repair) {
        DbError e;
        // nullopt means the count itself failed and e holds the error.
        const std::optional<int> others = check.otherConnections(&e);
        if (!others) {
            err << e.text() << "\n";
            return 1;
        }
        if (*others > 0) {
            err << ConsistencyCheck::othersConnectedMessage(*others) << "\n";
            return 1;
        }
    }
    int found = 0;
    // A false generalCheck returns 1 with no text of its own here.
    if (!check.generalCheck(repair, &found))
        return 1;
    // Only the temporary line table was changed.
    if (repair) {
        // The commit runs only with --repair-generators; a plain check commits nothing.
        if (DbError e = dm.commit()) {
            err << e.text() << "\n";
            return 1;
        }
    }
    // found is the number of findings the check reported, and it alone decides between 0 and 1.
    return found > 0 ? 1 : 0;
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in)
{
    // value(0) gives an empty command when there are no arguments, which leads to the usage text
    // and exit code 2.
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out << kUsage;
        return 0;
    }
    QHash<QString, QString> options;
    QString bad;
    // With no arguments at all, bad stays empty, so only the usage text is printed.
    if (command.isEmpty() || !parseOptions(arguments, &options, &bad)) {
        if (!bad.isEmpty())
            err << "unexpected argument: " << bad << "\n";
        err << kUsage;
        return 2;
    }
    // Defaults to the current calendar year. Every command but demo rejects a missing --year, so
    // only demo uses this default.
    const QString year = options.value(QStringLiteral("year"), QString::number(QDate::currentDate().year()));

    if (command == QLatin1String("create-db")) {
        if (!options.contains(QStringLiteral("year"))) {
            err << "create-db needs --year YYYY\n";
            return 2;
        }
        DatabaseCreator::Options o;
        o.year = year;
        o.folder = options.value(QStringLiteral("folder"));
        o.server = options.value(QStringLiteral("server"));
        o.password = databasePassword();
        o.servicePassword = options.value(QStringLiteral("service-password"));
        // A program user exists only on a server; on the embedded engine, --db-user is refused.
        if (!o.server.isEmpty()) {
            o.programUser = programUser(options);
            // An empty normalised name, or an administrator's name, is refused as the
            // workstations' user.
            if (DbUsers::normalName(o.programUser).isEmpty() || DbUsers::isAdministrator(o.programUser)) {
                err << "not a name for the program's database user: " << o.programUser << "\n";
                return 2;
            }
            // The password is read only after the name has passed, so a bad name consumes no
            // input.
            o.programPassword = programPassword(in);
        } else if (options.contains(QStringLiteral("db-user"))) {
            err << "--db-user needs --server HOST[:PORT]: the embedded engine has no users\n";
            return 2;
        }
        DbLocation created;
        if (DbError e = DatabaseCreator::create(o, &created)) {
            err << e.text() << "\n";
            return 1;
        }
        out << "created " << created.target() << "\n";
        if (!o.server.isEmpty())
            out << "the workstations connect as " << DbUsers::normalName(o.programUser) << "\n";
        // The note appears when --service-password was missing or empty.
        if (o.servicePassword.isEmpty())
            out << "note: the service user ZEMU has no password; give it one with 'zentaro-cli set-password' "
                   "before logins are switched on\n";
        return 0;
    }

    if (command == QLatin1String("set-password")) {
        if (!options.contains(QStringLiteral("year"))) {
            err << "set-password needs --year YYYY\n";
            return 2;
        }
        DbLocation location;
        if (!existingDatabase(options, year, &location, err))
            return 2;
        const QString user = options.value(QStringLiteral("user"), QStringLiteral("ZEMU"));
        // Takes the first line of standard input; an empty line or an empty stream gives exit code
        // 2.
        const QString password = in.readLine();
        if (password.isEmpty()) {
            err << "no password on standard input\n";
            return 2;
        }
        // The UUID makes the connection name unique, so it cannot clash with another named
        // connection in this process.
        const QString connection = QStringLiteral("zentaro-password-") + QUuid::createUuid().toString(QUuid::Id128);
        DbError error;
        int changed = 0;
        {
            // The braces end db and q before closeConnection, so no handle to the named connection
            // is still alive when it is closed.
            QSqlDatabase db = openConnection(location, connection, &error);
            if (!error) {
                Query q(db);
                if (q.exec(QString::fromUtf8(kSetPassword), {PasswordHash::hash(password), user}))
                    changed = q.rowsAffected();
                else
                    error = q.error();
            }
        }
        closeConnection(connection);
        if (error) {
            err << error.text() << "\n";
            return 1;
        }
        if (changed == 0) {
            err << "no user " << user << " in " << location.target() << "\n";
            return 1;
        }
        out << "password of " << user << " set\n";
        return 0;
    }

    if (command == QLatin1String("grant")) {
        // grant works only on a server, since users exist only there.
        if (!options.contains(QStringLiteral("year")) || !options.contains(QStringLiteral("server"))) {
            err << "grant needs --year YYYY and --server HOST[:PORT]\n";
            return 2;
        }
        DbLocation location;
        if (!existingDatabase(options, year, &location, err))
            return 2;
        const QString user = programUser(options);
        if (DbUsers::normalName(user).isEmpty() || DbUsers::isAdministrator(user)) {
            err << "not a name for the program's database user: " << user << "\n";
            return 2;
        }
        const QString connection = QStringLiteral("zentaro-grant-") + QUuid::createUuid().toString(QUuid::Id128);
        DbError error;
        bool created = false;
        {
            QSqlDatabase db = openConnection(location, connection, &error);
            if (!error)
                error = DbUsers::ensureUser(db, user, programPassword(in), &created);
            if (!error)
                error = DbUsers::grant(db, user);
        }
        closeConnection(connection);
        if (error) {
            err << error.text() << "\n";
            return 1;
        }
        if (created)
            out << "made the database user " << DbUsers::normalName(user) << "\n";
        out << "granted " << location.target() << " to " << DbUsers::normalName(user) << "\n";
        return 0;
    }

    if (command == QLatin1String("demo")) {
        DatasetGenerator::Options o;
        // Defaults to demo; any other word than demo or large gives exit code 2.
        const QString size = options.value(QStringLiteral("size"), QStringLiteral("demo"));
        if (size == QLatin1String("demo"))
            o.size = DatasetGenerator::Size::Demo;
        else if (size == QLatin1String("large"))
            o.size = DatasetGenerator::Size::Large;
        else {
            err << "size must be demo or large: " << size << "\n";
            return 2;
        }
        bool ok = false;
        o.year = year.toInt(&ok);
        // Demo accepts any four characters that parse as a number; unlike year-end, check and
        // backup, it has no lower bound of 1000.
        if (!ok || year.size() != 4) {
            err << "year must be four digits: " << year << "\n";
            return 2;
        }
        // toUInt gives 0 for text that is not a number. Without --seed, o.seed keeps its default.
        if (options.contains(QStringLiteral("seed")))
            o.seed = options.value(QStringLiteral("seed")).toUInt();
        DbLocation location;
        if (!existingDatabase(options, year, &location, err))
            return 2;
        const QString connection = QStringLiteral("zentaro-demo-") + QUuid::createUuid().toString(QUuid::Id128);
        DbError error;
        DatasetGenerator::Summary summary;
        {
            QSqlDatabase db = openConnection(location, connection, &error);
            if (!error)
                error = DatasetGenerator::generate(db, o, &summary);
        }
        closeConnection(connection);
        if (error) {
            err << error.text() << "\n";
            return 1;
        }
        out << "generated " << summary.text() << " into " << location.target() << "\n";
        return 0;
    }

    if (command == QLatin1String("year-end")) {
        if (!options.contains(QStringLiteral("year"))) {
            err << "year-end needs --year YYYY\n";
            return 2;
        }
        if (year.size() != 4 || year.toInt() < 1000) {
            err << "year must be four digits: " << year << "\n";
            return 2;
        }
        return yearEnd(options, year, out, err);
    }

    if (command == QLatin1String("check")) {
        if (!options.contains(QStringLiteral("year")) || year.size() != 4 || year.toInt() < 1000) {
            err << "check needs --year YYYY\n";
            return 2;
        }
        return fileCheck(options, year, out, err);
    }

    // backup and restore check their own --year and file options inside backupOrRestore.
    if (command == QLatin1String("backup") || command == QLatin1String("restore"))
        return backupOrRestore(command, options, year, out, err);

    err << "unknown command: " << command << "\n" << kUsage;
    return 2;
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // An empty stream: readLine gives an empty string. So set-password is refused, and a program
    // user's password is empty unless ZENTARO_DBUSER_PASSWORD is set.
    QString nothing;
    QTextStream in(&nothing);
    return runCli(arguments, out, err, in);
}
