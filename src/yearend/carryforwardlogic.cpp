/*
 * Carries the working year's books into the next year's database over a separately named
 * connection. activate finds the next year's file beside the current one, creates or finishes it
 * with administrator credentials when it is missing or half made, clears null figures in the
 * working year and loads the lists of what will be carried. run then works in one transaction on
 * the next year's connection. It copies reference tables and settings, durable slips still holding
 * stock, the archive, custody records and one consumables opening slip per unit. It then sets the
 * next year's generators, marks the working year closed and commits. m_slipCounter and
 * m_lineCounter run on from copyDurables into copyConsumables and end in the generators.
 */
#include "yearend/carryforwardlogic.h"

#include "data/databasecreator.h"
#include "data/databaseidentity.h"
#include "data/priceindextable.h"
#include "data/session.h"
#include "data/tanimreader.h"
#include "data/yearclosure.h"
#include "platform/db/datamodule.h"
#include "platform/db/dbusers.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Reference tables copied whole, in this order: emptied in the next year, then filled with every
// row of the working year. The settings row goes between the two groups.
struct ReferenceTable {
    const char* name;
    // The same comma-separated list builds both the SELECT and the INSERT. columnCount counts its
    // commas, so the list must not end in a comma.
    const char* columns;
    const char* order; // empty: as stored
};

// This group is emptied and refilled before the settings row is updated; STOK has no order and is
// copied as stored.
const ReferenceTable kFirstTables[] = {
    {"AMBAR", "AKOD, AMBAR, BKOD, AADSOY, AGOR", "AKOD"},
    {"BIRDET", "BDKOD, BIRDET, BKOD", "BDKOD"},
    {"BIRIM",
     "BKOD, BIRIM, DADSOY, DGOR, HADSOY, HGOR, MKOD, MUHASEBE, MYADSOY, MYGOR, KKYET, KKGOR, GOR1, GUNV1, GOR2, "
     "GUNV2, GOR3, GUNV3, GOR4, GUNV4, GOR5, GUNV5, GOR6, GUNV6, KBAS, KBUNV, UYE1, UYE2, UYE3, UYE4, UNV1, UNV2, "
     "UNV3, UNV4",
     "BKOD"},
    {"CESIT", "CESKOD, TUR, CESIT", "CESKOD"},
    {"HPLAN", "HKOD, ACIK, TUR, KDV", "HKOD"},
    {"FIRMA",
     "FKOD, FIRMA, YETKILI, TUR, VERDA, VERNO, FTKOD, ADRES, ILKOD, ILCEKOD, BANKA, SUBE, BANHES, TEL1, TEL2, TCKNO",
     "FKOD"},
    {"STOK", "SKOD, STOKADI, OLCU, GKOD, TUR, HKOD", ""},
};

// copyPriceIndex compares read errors with this code and treats it as the table being absent, not
// as a failure.
constexpr int kTableUnknown = -204;

const ReferenceTable kSecondTables[] = {
    {"RIGHTS", "HNO, KOD, G, K, D, S", ""},
    {"USERS", "USR, HNO, PSSWD, ACIK, ACIK1, OZEL", ""},
    {"OLCU", "OLCU", ""},
    {"ACKSAB", "SABNO, ACIK, NOTLAR", ""},
    {"FAAL", "FTKOD, FAAL", ""},
    {"GRUP", "GKOD, GRUP", ""},
    {"USUL", "MADDE, ACIK", ""},
};

// The settings row's columns carried to the next year (the row there is updated, not replaced).
const char* const kSettingsColumns =
    "KURUM, KKOD, EKKOD, ILKOD, ILCEKD, AKAKOD, AKBKOD, AMKOD, RNK, VER, ONIZ, UDUR, KYET, KUNV, IZL, EMAIL, SUBE2, "
    "FTIP, BASLIK1, IYET, IUNV, KBAS, UYE1, UNV1, UYE2, UNV2, UYE3, UNV3, UYE4, UNV4, BASLIK2, IHLIDR, LOGO, GOR1, "
    "GUNV1, GOR2, GUNV2, GOR3, GUNV3, GOR4, GUNV4, GOR5, GUNV5, GOR6, GUNV6, MAKAM, SAYI, MUHKOD, SAYKOD, MTUR, TL1, "
    "TL2, YMAKT, BFISNODUR, UYEDUR";

// Read in both databases by copyGeneral, which compares the two values after trimming. openNext
// keeps the next year's value in m_nextVersion.
const char* const kVersion = R"(SELECT FIRST 1 VER FROM TANIM)";
// %1 is filled with kSettingsColumns; the column order here is the order copyGeneral binds values
// in.
const char* const kSettingsRow = R"(SELECT FIRST 1 %1 FROM TANIM)";

// These four fixes run in the working year through cleanNulls before any list is read.
const char* const kNullVat = R"(UPDATE TASHAR SET KDVOR = 0 WHERE KDVOR IS NULL)";
const char* const kNullVatAmount = R"(UPDATE TASHAR SET KDV = 0 WHERE KDV IS NULL)";
const char* const kNullPrice = R"(UPDATE TASHAR SET BFIYAT = 0 WHERE BFIYAT IS NULL)";
const char* const kNullQuantity = R"(UPDATE TASHAR SET MIKTAR = 0 WHERE MIKTAR IS NULL)";

// A run left its slips: a carried-over durable slip, or a consumables opening slip of 2 January.
const char* const kCarried = R"(
    SELECT COUNT(*) FROM TISLEM
    WHERE TUR = 'D' OR (TUR = 'G' AND FISNO = 1 AND CESKOD = 2 AND TARIH = ?))";

// Must hold exactly kHeaderColumnCount names, 28, because copyDurables reads values 1 to 28 after
// KAYNO and closeSlip checks that count.
const char* const kHeaderColumns = "FISNO, TARIH, ILKOD, ILCEKD, BKOD, AKOD, MKOD, MKTAR, MKSAY, BELTAR, BELSAY, "
                                   "CESKOD, KURKOD, VERBDKOD, VERACK, VERTCKNO, VERADSOY, TKADSOY, TKGOR, TESADSOY, "
                                   "TESGOR, GBKOD, GAKOD, GMKOD, KDV, ILGNO, MKAYNO, ACIK";
const int kHeaderColumnCount = 28;

// Headers of the slips that have numbered durable lines.
const char* const kDurableHeaders = R"(
    SELECT T.KAYNO, %1 FROM TISLEM T
    WHERE (T.TUR = 'G' OR T.TUR = 'D')
      AND EXISTS (SELECT 1 FROM TASHAR H
                  WHERE H.KAYNO = T.KAYNO AND H.SICIL <> 0 AND H.HESKOD NOT STARTING WITH '150'))";

// Each carried header gets a new KAYNO and total and is stored as TUR 'D', which is the mark
// kCarried later finds.
const char* const kInsertHeader = R"(INSERT INTO TISLEM (KAYNO, TUR, TUTAR, %1) VALUES (?, 'D', ?, %2))";

// There are twelve placeholders, bound in the order copyDurables passes its values.
const char* const kInsertLine = R"(
    INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ESICIL, ARTIS, ALTAR)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

// MAX over an empty EKAYDUS gives NULL, which toInt turns into 0, so numbering starts at 1.
const char* const kArchiveTop = R"(SELECT MAX(KAYNO) FROM EKAYDUS)";
// Ordered by slip and line so all lines of one source slip come together; copyArchive depends on
// that when it moves to a new number.
const char* const kArchiveSource = R"(
    SELECT T.KAYNO, T.TUR, T.TARIH, T.BKOD, T.AKOD, T.MKOD, T.CESKOD, T.KURKOD, H.HARNO, H.HESKOD, H.ESICIL, H.OLCU,
           H.MIKTAR, H.BFIYAT, H.KDVOR, H.KDV, H.ALTAR, H.ARTIS
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'K' OR T.TUR = 'B'
    ORDER BY T.KAYNO, H.HARNO)";
const char* const kInsertArchive = R"(
    INSERT INTO EKAYDUS (KAYNO, TUR, TARIH, BKOD, AKOD, MKOD, CESKOD, KURKOD, HARNO, HESKOD, SICIL, OLCU, MIKTAR,
                         BFIYAT, KDVOR, KDV, ALTAR, ARTIS)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

const char* const kCustodyColumns = "KAYNO, FISNO, TUR, TARIH, TUTAR, ILKOD, ILCEKD, BKOD, TCKNO, VADSOY, VGOR, BDKOD, "
                                    "ACIK, TKADSOY, TKGOR, ZDTAR, ZDADSOY, ZDGOR, DUR, KDVOR";
const char* const kCustodyLineColumns =
    "KAYNO, HARNO, HESKOD, SICIL, MARKA, MODEL, SASE, MOTOR, PLAKA, DIGER, ACIK, ESICIL, ZACIK, MIKTAR, GHARNO";

// FISNO 1, TUR 'G' and CESKOD 2 with a date of 2 January are exactly what kCarried looks for, so a
// finished run blocks a second one.
const char* const kInsertOpening = R"(
    INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, TUTAR, ILKOD, ILCEKD, BKOD, AKOD, MKOD, MKTAR, MKSAY, BELTAR, BELSAY,
                        CESKOD, KURKOD, TKADSOY, TKGOR, TESADSOY, TESGOR)
    VALUES (?, 1, 'G', ?, ?, ?, ?, ?, ?, '', NULL, '', NULL, '', 2, 0, '', '', '', ''))";
const char* const kInsertOpeningLine = R"(
    INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV)
    VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?))";
const char* const kOpeningSettings = R"(SELECT FIRST 1 ILKOD, ILCEKD, AKAKOD FROM TANIM)";

// COALESCE makes an empty table give 0, while kTopSkod has none and gives NULL when there is no
// stock card; setGenerators skips that NULL.
const char* const kTopBdkod = R"(SELECT COALESCE(MAX(BDKOD), 0) FROM BIRDET)";
const char* const kTopSicil = R"(SELECT COALESCE(MAX(SICIL), 0) FROM TASHAR)";
const char* const kTopZharno = R"(SELECT COALESCE(MAX(HARNO), 0) FROM ZIMHAR)";
const char* const kTopZkayno = R"(SELECT COALESCE(MAX(KAYNO), 0) FROM ZIMMET)";
const char* const kTopSkod = R"(SELECT MAX(SKOD) FROM STOK)";

// For example, placeholders(3) gives "?, ?, ?" and a count of 0 gives an empty string.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

int columnCount(const char* columns)
{
    // The count is the number of commas plus one, so "A, B, C" gives 3.
    return int(QString::fromLatin1(columns).count(QLatin1Char(','))) + 1;
}

// A statement prepared once and executed per row.
class Insert {
public:
    Insert(QSqlDatabase db, const QString& sql) : m_query(db)
    {
        // A failed prepare is kept and returned by every exec, so the caller gets it on the first
        // row.
        if (!m_query.prepare(sql))
            m_error = DbError::fromQuery(m_query);
    }
    DbError exec(const QVariantList& values)
    {
        if (m_error)
            return m_error;
        // Values are bound by position, so the list order must match the statement's placeholders.
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            return DbError::fromQuery(m_query);
        return {};
    }

private:
    QSqlQuery m_query;
    DbError m_error;
};

// Copies every row of columns of a table from one database to the same table of the other.
DbError copyRows(QSqlDatabase from, QSqlDatabase to, const QString& table, const QString& columns, const QString& order,
                 int* copied = nullptr)
{
    QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns, table);
    if (!order.isEmpty())
        select += QStringLiteral(" ORDER BY ") + order;
    // n sets both how many values each row reads by index and how many placeholders the INSERT
    // gets.
    const int n = columnCount(columns.toLatin1().constData());
    Query read(from);
    if (!read.exec(select))
        return read.error();
    // The insert is prepared only after the SELECT has succeeded.
    Insert insert(to, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, placeholders(n)));
    int rows = 0;
    while (read.next()) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << read.value(i);
        if (DbError e = insert.exec(values))
            return e;
        ++rows;
    }
    // The count is written only when every row has been copied.
    if (copied)
        *copied = rows;
    return {};
}

} // namespace

CarryForwardLogic::CarryForwardLogic(Session& session) : m_session(session) {}

CarryForwardLogic::~CarryForwardLogic()
{
    // Destroying the object closes the next-year connection.
    close();
}

QString CarryForwardLogic::nextYear() const
{
    // The year is the working year plus one; text that does not parse gives 0 and so "1".
    return QString::number(m_session.workingYear.toInt() + 1);
}

QString CarryForwardLogic::buttonCaption() const
{
    return nextYear() + QStringLiteral(" Devir Yap");
}

DbLocation CarryForwardLogic::nextLocation() const
{
    if (m_nextSet)
        return m_next;
    DbLocation next = m_session.dm().location();
    const QString path = next.path;
    // For a path such as C:\data\file.fdb, left(slash + 1) keeps "C:\data\" and appends the next
    // year's file name. With no separator, slash is -1 and only the file name remains.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    next.path = path.left(slash + 1) + DatabaseCreator::fileName(nextYear());
    return next;
}

void CarryForwardLogic::setNextLocation(const DbLocation& location)
{
    m_next = location;
    m_nextSet = true;
}

QSqlDatabase CarryForwardLogic::nextDb() const
{
    // Passing false returns the named connection without trying to open it again.
    return QSqlDatabase::database(m_connection, false);
}

CarryForwardLogic::NextState CarryForwardLogic::openNext(DbError* error, DatabaseCreator::Unfinished* unfinished)
{
    close();
    *error = {};
    *unfinished = DatabaseCreator::Unfinished::No;
    // A fresh name for every attempt: the client keeps what it learnt of a failed one.
    m_connection = QStringLiteral("zentaro-nextyear-") + QUuid::createUuid().toString(QUuid::Id128);
    openConnection(nextLocation(), m_connection, error);
    if (*error)
        return NextState::Failed;
    // A creation cut short: nothing in it yet, so the user may have it finished.
    *unfinished = DatabaseCreator::unfinished(nextDb(), error);
    if (*error) {
        close();
        return NextState::Failed;
    }
    if (*unfinished != DatabaseCreator::Unfinished::No)
        return NextState::Unfinished;
    // The next year's file must be a database of this program holding the next year's books (or
    // none yet): carrying into a copy of another year's database would mix two years.
    if (const QString refusal = DatabaseIdentity::refusal(nextDb(), nextYear(), error); !refusal.isEmpty()) {
        if (!*error)
            *error = DbError::plain(refusal);
        close();
        return NextState::Failed;
    }
    // The version is read before the archive column is widened. Either error closes the
    // connection, so m_open is set only on full success.
    const QVariant version = Query::scalar(nextDb(), QString::fromUtf8(kVersion), {}, error);
    // The archive takes every item code (databases made with a narrower column are widened).
    if (!*error)
        *error = TanimReader::widenArchiveCode(nextDb());
    if (*error) {
        close();
        return NextState::Failed;
    }
    m_nextVersion = version.toString();
    m_open = true;
    return NextState::Open;
}

bool CarryForwardLogic::nextMissing(const DbError& openError) const
{
    // A missing embedded file is caught by activate before opening, so only server errors are
    // matched here, by the engine's message text.
    if (nextLocation().embedded())
        return false;
    const QString text = openError.message;
    return text.contains(QStringLiteral("No such file"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("I/O error"), Qt::CaseInsensitive);
}

QString CarryForwardLogic::unfinishedQuestion() const
{
    return QStringLiteral("DİKKAT! ") + nextYear() +
           QStringLiteral(" Taşınır Veritabanı var ama boş; oluşturulması yarım kalmış, içinde fiş yok. Eksikleri "
                          "tamamlanarak bu veritabanı kullanılsın mı?");
}

QString CarryForwardLogic::runQuestion() const
{
    return QStringLiteral("DİKKAT! %1 yılı %2 yılına devredilecek. Devir işlemi tekrarlanamaz; devirden sonra %1 "
                          "yılının fiş, zimmet ve sicil kayıtları değiştirilemez. Onaylıyor musunuz?")
        .arg(m_session.workingYear, nextYear());
}

std::optional<DbLocation> CarryForwardLogic::administratorLogin(const DbLocation& next)
{
    // Embedded databases and administrator logins need no password and come back unchanged. A
    // cancelled or empty password gives nullopt, which makes callers give up.
    if (next.embedded() || DbUsers::isAdministrator(next.user))
        return next;
    const std::optional<QString> password = m_session.messages().secret(
        QStringLiteral("Sunucu Yöneticisi Şifresi"),
        QStringLiteral("%1 Taşınır Veritabanını sunucuda ancak sunucu yöneticisi (%2) oluşturabilir. Yöneticinin "
                       "şifresini girin; şifre yalnızca bu devir için kullanılır, hiçbir yerde saklanmaz:")
            .arg(nextYear(), DbUsers::administrator));
    if (!password || password->isEmpty())
        return std::nullopt;
    DbLocation admin = next;
    admin.user = DbUsers::administrator;
    admin.password = *password;
    return admin;
}

QStringList CarryForwardLogic::programUsers() const
{
    QStringList users = DbUsers::grantees(m_session.dm().mainConnection());
    const DbLocation& own = m_session.dm().location();
    // The current login is added when it is a non-administrator server user that is not already
    // granted, comparing by normalized name.
    if (!own.embedded() && !DbUsers::isAdministrator(own.user) && !users.contains(DbUsers::normalName(own.user)))
        users << own.user;
    return users;
}

DbError CarryForwardLogic::finishNext(const DbLocation& admin, DatabaseCreator::Unfinished unfinished)
{
    // Finishing uses its own administrator connection, separate from m_connection. Its
    // QSqlDatabase handle goes out of scope before closeConnection.
    const QString connection = QStringLiteral("zentaro-nextyear-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    {
        QSqlDatabase db = openConnection(admin, connection, &error);
        if (!error)
            error = DatabaseCreator::finish(db, unfinished, QString());
        // Grants run in order and stop at the first error, which becomes the result.
        if (!error && !admin.embedded())
            for (const QString& user : programUsers())
                if (!error)
                    error = DbUsers::grant(db, user);
    }
    closeConnection(connection);
    return error;
}

bool CarryForwardLogic::activate()
{
    // A new activation allows one more run.
    m_done = false;
    Messages& messages = m_session.messages();
    const QString cannotOpen =
        QStringLiteral("DİKKAT! ") + nextYear() + QStringLiteral(" Taşınır Veritabanı Açılırken Bir Hata Oluştu...");
    // A reason the user can act on (not a database, another year's books, a read-only folder)
    // goes with the message; an engine text does not.
    const auto refuse = [&](const DbError& e) {
        messages.show(e.isClear() || e.code == 0 ? cannotOpen + QLatin1Char('\n') + e.text() : cannotOpen);
        return false;
    };
    const DbLocation next = nextLocation();
    DbError error;
    DatabaseCreator::Unfinished unfinished = DatabaseCreator::Unfinished::No;
    NextState state = NextState::Failed;
    // The embedded engine does not open a file it once failed to find, so a missing local file
    // is found before any attempt.
    bool missing = next.embedded() && !QFileInfo::exists(next.path);
    if (!missing) {
        state = openNext(&error, &unfinished);
        if (state == NextState::Failed) {
            if (!nextMissing(error))
                return refuse(error);
            missing = true;
        }
    }
    // Making or finishing the next year's database on a server changes the server and the schema:
    // the administrator's work. A workstation connected as the program user asks for the
    // administrator's password, once, and keeps it only for this opening.
    std::optional<DbLocation> admin;
    // The password is asked for once and kept in admin. If a created database then opens as
    // unfinished, the same login finishes it without a second prompt. A cancelled prompt leaves
    // admin empty.
    const auto administrator = [&]() -> bool {
        if (!admin)
            admin = administratorLogin(next);
        return admin.has_value();
    };
    if (missing) {
        const QString question = QStringLiteral("DİKKAT! ") + nextYear() +
                                 QStringLiteral(" Taşınır Veritabanı Bulunamadı. Boş Bir Veritabanı Oluşturulsun mu?");
        if (messages.ask(question) != Messages::Answer::Yes || !administrator()) {
            messages.show(cannotOpen);
            return false;
        }
        DatabaseCreator::Options o;
        o.year = nextYear();
        // Unlike nextLocation, the folder is kept without its trailing separator.
        const qsizetype slash =
            std::max(next.path.lastIndexOf(QLatin1Char('/')), next.path.lastIndexOf(QLatin1Char('\\')));
        o.folder = next.path.left(slash);
        if (!next.embedded())
            o.server = next.port ? QStringLiteral("%1:%2").arg(next.server).arg(next.port) : next.server;
        o.password = admin->password;
        o.alsoGrant = programUsers();
        if (DbError e = DatabaseCreator::create(o)) {
            messages.show(cannotOpen + QLatin1Char('\n') + e.text());
            return false;
        }
        // A newly created database can still open as Failed or Unfinished; the checks below handle
        // both.
        state = openNext(&error, &unfinished);
    }
    if (state == NextState::Unfinished) {
        if (messages.ask(unfinishedQuestion()) != Messages::Answer::Yes) {
            close();
            return refuse(DbError::plain(DbError::notDatabaseMessage));
        }
        // The program-user connection is closed before the administrator connection changes the
        // database.
        close();
        if (!administrator()) {
            messages.show(cannotOpen);
            return false;
        }
        if (DbError e = finishNext(*admin, unfinished)) {
            close();
            return refuse(DbError::plain(e.text()));
        }
        state = openNext(&error, &unfinished);
    }
    // A database still unfinished after finishing is refused as not a database of this program.
    if (state != NextState::Open)
        return refuse(state == NextState::Unfinished ? DbError::plain(DbError::notDatabaseMessage) : error);
    // Without the clean-up the run would read the nulls it removes: it is not offered.
    if (DbError e = cleanNulls()) {
        close();
        messages.show(QStringLiteral("BİR HATA OLUŞTU: ") + e.text());
        return false;
    }
    if (DbError e = reloadLists()) {
        close();
        messages.show(QStringLiteral("BİR HATA OLUŞTU: ") + e.text());
        return false;
    }
    return true;
}

bool CarryForwardLogic::confirmRun()
{
    return m_session.messages().ask(runQuestion()) == Messages::Answer::Yes;
}

// Compares the working year's main connection with the next year's for the next year's opening
// figures.
DbError CarryForwardLogic::proof(OpeningBalanceCheck::Result* result) const
{
    return OpeningBalanceCheck::run(m_session.dm().mainConnection(), nextDb(), nextYear(), result);
}

void CarryForwardLogic::showProof()
{
    OpeningBalanceCheck::Result result;
    if (DbError e = proof(&result)) {
        m_session.messages().show(QStringLiteral("BİR HATA OLUŞTU: ") + e.text());
        return;
    }
    m_session.messages().show(result.message(m_session.workingYear, nextYear()));
}

void CarryForwardLogic::close()
{
    m_open = false;
    // The contains check lets close run before any opening and more than once.
    if (QSqlDatabase::contains(m_connection))
        closeConnection(m_connection);
}

DbError CarryForwardLogic::cleanNulls()
{
    // All four updates share one unit and are committed only when each has succeeded; the first
    // failure returns without committing.
    SaveUnit unit(m_session.dm());
    for (const char* sql : {kNullVat, kNullVatAmount, kNullPrice, kNullQuantity})
        if (DbError e = unit.run(sql))
            return e;
    return unit.commit();
}

DbError CarryForwardLogic::reloadLists()
{
    // What the run will carry, by its own rule.
    const QSqlDatabase db = m_session.dm().mainConnection();
    QList<ConsumablesStockRow> consumables;
    if (DbError e = CarriedStock::consumables(db, &consumables))
        return e;
    QList<DurableStockLine> durables;
    if (DbError e = CarriedStock::durables(db, &durables, {}, {}, QStringLiteral("T.BKOD, H.HESKOD, H.KAYNO, H.HARNO")))
        return e;
    // The member lists are replaced only after both reads have succeeded, so a failed read keeps
    // the previous lists.
    m_consumables.clear();
    for (const ConsumablesStockRow& r : std::as_const(consumables))
        if (r.carried())
            m_consumables.append(r);
    m_durables.clear();
    for (const DurableStockLine& l : std::as_const(durables))
        if (l.carried())
            m_durables.append(l);
    return {};
}

bool CarryForwardLogic::alreadyCarried(QSqlDatabase next, const QString& nextYear, DbError* error)
{
    // The date is 2 January of the next year. On a query error the result converts to 0, so the
    // caller must also check error.
    const QVariant n = Query::scalar(next, QString::fromUtf8(kCarried), {QDate(nextYear.toInt(), 1, 2)}, error);
    return n.toInt() > 0;
}

bool CarryForwardLogic::run()
{
    Messages& messages = m_session.messages();
    m_error = {};
    // m_done stops a second run in the same activation, even before alreadyCarried is asked.
    if (!m_open || m_done)
        return false;
    QSqlDatabase next = nextDb();
    DbError error;
    if (alreadyCarried(next, nextYear(), &error) || error) {
        messages.show(error ? QStringLiteral("BİR HATA OLUŞTU: ") + error.text()
                            : QStringLiteral("DİKKAT! ") + nextYear() +
                                  QStringLiteral(" Veritabanına Devir İşlemi Daha Önce Yapılmış. Devir İşlemi "
                                                 "Tekrarlanamaz.."));
        return false;
    }

    m_counts = {};
    // The transaction covers only the next year's connection. YearClosure works on the working
    // year outside it, which is why a failed commit reopens the year.
    if (!next.transaction()) {
        messages.show(QStringLiteral("BİR HATA OLUŞTU: ") + next.lastError().text());
        return false;
    }
    QString failure;
    bool versionMismatch = false;
    // Each step runs only when the ones before it succeeded. m_error keeps the failing step's
    // error and failure picks the message for its group.
    if ((m_error = copyGeneral(&versionMismatch)))
        failure = QStringLiteral("Genel Dosya Devir İşlemi Yapılamadı");
    else if ((m_error = copyDurables()) || (m_error = copyArchive()) || (m_error = copyCustody()))
        failure = QStringLiteral("Dayanılı Taşınır Devir İşlemi Yapılamadı");
    else if ((m_error = copyConsumables()))
        failure = QStringLiteral("Tüketim Malzemeleri Devir İşlemi Yapılamadı");
    // The generators before the commit: a run cut short after its commit must not leave the
    // next year numbering from below what it already holds (and refusing a second run).
    else if ((m_error = setGenerators()))
        failure = nextYear() + QStringLiteral(" Devir işlemleri Hata Oluştuğundan Yapılamadı..");
    // The working year is closed before the next one commits: a run cut short between the two
    // leaves the year closed and the next year to be carried again, never the next year carried
    // while the books it was carried from can still change.
    else if ((m_error = YearClosure::markCarried(m_session.dm())))
        failure = QStringLiteral("BİR HATA OLUŞTU: ") + m_error.text();

    if (failure.isEmpty() && !next.commit()) {
        m_error = DbError::fromSqlError(next.lastError(), QStringLiteral("COMMIT"));
        failure = QStringLiteral("BİR HATA OLUŞTU: ") + next.lastError().text();
        // The year was already marked closed, so a failed commit reopens it and the working year
        // can still change.
        YearClosure::reopen(m_session.dm());
    }
    if (!failure.isEmpty()) {
        next.rollback();
        m_counts = {};
        // A version mismatch shows its own message before the general failure message.
        if (versionMismatch)
            messages.show(QStringLiteral("Devir Yapılacak Yıl Versiyonu Hatalı."));
        messages.show(failure);
        return false;
    }
    m_done = true;
    messages.show(nextYear() + QStringLiteral(" Devir işlemleri Yapıldı.."));
    return true;
}

DbError CarryForwardLogic::copyGeneral(bool* versionMismatch)
{
    const QSqlDatabase current = m_session.dm().mainConnection();
    const QSqlDatabase next = nextDb();
    DbError error;
    const QString version = Query::scalar(current, QString::fromUtf8(kVersion), {}, &error).toString();
    if (error)
        return error;
    const QString nextVersion = Query::scalar(next, QString::fromUtf8(kVersion), {}, &error).toString();
    if (error)
        return error;
    // Versions are compared trimmed, so "5.1 " and "5.1" match. A mismatch sets the flag for run's
    // extra message.
    if (version.trimmed() != nextVersion.trimmed()) {
        *versionMismatch = true;
        return DbError::plain(QStringLiteral("version %1 against %2").arg(version, nextVersion));
    }

    auto copyTables = [&](const auto& tables) -> DbError {
        for (const ReferenceTable& t : tables) {
            const QString name = QString::fromLatin1(t.name);
            // Each table is emptied before it is filled, so the next year ends with exactly the
            // working year's rows.
            if (DbError e = Query::run(next, QStringLiteral("DELETE FROM ") + name))
                return e;
            if (DbError e = copyRows(current, next, name, QString::fromLatin1(t.columns), QString::fromLatin1(t.order)))
                return e;
        }
        return {};
    };
    if (DbError e = copyTables(kFirstTables))
        return e;

    const QString columns = QString::fromLatin1(kSettingsColumns);
    Query row(current);
    if (!row.exec(QString::fromUtf8(kSettingsRow).arg(columns)))
        return row.error();
    // With no settings row in the working year, the next year's TANIM stays as it is. The UPDATE
    // has no WHERE and so sets every TANIM row there.
    if (row.next()) {
        // Splitting on ", " depends on kSettingsColumns using exactly that separator. names[i] is
        // bound to row.value(i), so the two lists stay aligned.
        const QStringList names = columns.split(QStringLiteral(", "));
        QStringList sets;
        QVariantList values;
        for (int i = 0; i < names.size(); ++i) {
            sets << names.at(i) + QStringLiteral(" = ?");
            values << row.value(i);
        }
        if (DbError e = Query::run(next, QStringLiteral("UPDATE TANIM SET ") + sets.join(QStringLiteral(", ")), values))
            return e;
    }
    if (DbError e = copyTables(kSecondTables))
        return e;
    return copyPriceIndex();
}

DbError CarryForwardLogic::copyPriceIndex()
{
    // The months of the price index the next year lacks (those added by hand this year); a month
    // the next year has keeps its value there. A database without the table (made before it, not
    // yet met by the desktop program, which adds it) has nothing to give or gets it later.
    PriceIndexTable current;
    PriceIndexTable next;
    if (DbError e = PriceIndexTable::read(m_session.dm().mainConnection(), &current))
        return e.code == kTableUnknown ? DbError{} : e;
    if (DbError e = PriceIndexTable::read(nextDb(), &next))
        return e.code == kTableUnknown ? DbError{} : e;
    // Only months the next year lacks are stored; values it already holds are not overwritten.
    for (const PriceIndexTable::Month& m : current.months())
        if (!next.value(m.year, m.month))
            if (DbError e = PriceIndexTable::store(nextDb(), m.year, m.month, m.value))
                return e;
    return {};
}

DbError CarryForwardLogic::copyDurables()
{
    const QSqlDatabase current = m_session.dm().mainConnection();
    const QSqlDatabase next = nextDb();
    // Both counters start at 1 in the next year. copyConsumables continues from where this leaves
    // them.
    m_slipCounter = 1;
    m_lineCounter = 1;

    QHash<int, QVariantList> headers;
    {
        Query q(current);
        if (!q.exec(QString::fromUtf8(kDurableHeaders).arg(QString::fromLatin1(kHeaderColumns))))
            return q.error();
        while (q.next()) {
            QVariantList values;
            values.reserve(kHeaderColumnCount);
            for (int i = 1; i <= kHeaderColumnCount; ++i)
                values << q.value(i);
            // Headers are keyed by the source KAYNO; column 0 is the key and columns 1 to 28
            // follow kHeaderColumns.
            headers.insert(q.value(0).toInt(), values);
        }
    }
    QList<DurableStockLine> lines;
    if (DbError e = CarriedStock::durables(current, &lines))
        return e;

    Insert line(next, QString::fromUtf8(kInsertLine));
    Insert header(
        next,
        QString::fromUtf8(kInsertHeader).arg(QString::fromLatin1(kHeaderColumns), placeholders(kHeaderColumnCount)));

    int slip = 0;
    bool any = false;
    Currency total;
    int carried = 0;
    // A slip is written only if at least one of its lines was carried. A missing header leaves
    // values at two entries and fails the size check.
    auto closeSlip = [&]() -> DbError {
        if (!any || carried == 0)
            return {};
        QVariantList values{m_slipCounter, total.toVariant()};
        values << headers.value(slip);
        if (values.size() != 2 + kHeaderColumnCount)
            return DbError::plain(QStringLiteral("no header for slip %1").arg(slip));
        if (DbError e = header.exec(values))
            return e;
        ++m_slipCounter;
        ++m_counts.durableSlips;
        return {};
    };
    for (const DurableStockLine& l : std::as_const(lines)) {
        // Moving to a new slip depends on the lines of each source slip arriving next to each
        // other.
        if (!any || l.kayno != slip) {
            if (DbError e = closeSlip())
                return e;
            slip = l.kayno;
            any = true;
            total = {};
            carried = 0;
        }
        if (!l.carried())
            continue;
        // The year is zero-padded to four digits, so 2024 gives "2024"; an invalid date gives an
        // empty string.
        const QString altar =
            l.tarih.isValid() ? QString::number(l.tarih.year()).rightJustified(4, QLatin1Char('0')) : QString();
        if (DbError e = line.exec({m_slipCounter, m_lineCounter, l.heskod, l.sicil, l.olcu, l.remaining().toVariant(),
                                   l.bfiyat, l.kdvor, l.kdv, l.esicil, l.artis, altar}))
            return e;
        ++m_lineCounter;
        ++m_counts.durableLines;
        // The slip's total is that of the source lines, whatever is left of them.
        total += l.miktar * Currency::fromVariant(l.bfiyat) + Currency::fromVariant(l.kdv);
        ++carried;
    }
    return closeSlip();
}

DbError CarryForwardLogic::copyArchive()
{
    const QSqlDatabase current = m_session.dm().mainConnection();
    const QSqlDatabase next = nextDb();
    DbError error;
    // Numbering continues after the next year's archive. With a top of 40 and source slips 5, 5,
    // 8, the rows get 41, 41, 42.
    int number = Query::scalar(next, QString::fromUtf8(kArchiveTop), {}, &error).toInt() + 1;
    if (error)
        return error;
    Query q(current);
    if (!q.exec(QString::fromUtf8(kArchiveSource)))
        return q.error();
    Insert insert(next, QString::fromUtf8(kInsertArchive));
    bool first = true;
    int slip = 0;
    while (q.next()) {
        const int kayno = q.value(0).toInt();
        if (!first && kayno != slip)
            ++number;
        first = false;
        slip = kayno;
        QVariantList values{number};
        // Columns 1 to 17 plus the new number make the insert's eighteen values; ESICIL from the
        // source fills SICIL.
        for (int i = 1; i < 18; ++i)
            values << q.value(i);
        if (DbError e = insert.exec(values))
            return e;
        ++m_counts.archiveRows;
    }
    return {};
}

DbError CarryForwardLogic::copyCustody()
{
    const QSqlDatabase current = m_session.dm().mainConnection();
    const QSqlDatabase next = nextDb();
    // Custody documents and lines keep their source KAYNO and HARNO values; the copied row counts
    // go straight into m_counts.
    if (DbError e = copyRows(current, next, QStringLiteral("ZIMMET"), QString::fromLatin1(kCustodyColumns),
                             QStringLiteral("KAYNO"), &m_counts.custodyDocuments))
        return e;
    return copyRows(current, next, QStringLiteral("ZIMHAR"), QString::fromLatin1(kCustodyLineColumns),
                    QStringLiteral("KAYNO, HARNO"), &m_counts.custodyLines);
}

DbError CarryForwardLogic::copyConsumables()
{
    const QSqlDatabase current = m_session.dm().mainConnection();
    const QSqlDatabase next = nextDb();
    QList<ConsumablesStockRow> rows;
    if (DbError e = CarriedStock::consumables(current, &rows))
        return e;
    Query settings(current);
    if (!settings.exec(QString::fromUtf8(kOpeningSettings)))
        return settings.error();
    const bool haveSettings = settings.next();
    const QVariant ilkod = haveSettings ? settings.value(0) : QVariant();
    const QVariant ilcekd = haveSettings ? settings.value(1) : QVariant();
    const QVariant akakod = haveSettings ? settings.value(2) : QVariant();
    // The opening date is 2 January of the next year, the date kCarried checks.
    const QDate opening(nextYear().toInt(), 1, 2);

    Insert line(next, QString::fromUtf8(kInsertOpeningLine));
    Insert header(next, QString::fromUtf8(kInsertOpening));
    Currency total;
    int lines = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ConsumablesStockRow& r = rows.at(i);
        const Currency stock = r.mevcut();
        if (r.carried()) {
            const Currency price = Currency::fromVariant(r.bfiyat);
            // For a price of 12.50, a stock of 3 and a rate of 18, the VAT is 37.50 × 18 / 100 =
            // 6.75, and the slip total grows by 44.25.
            const Currency vat = (price * stock * Currency::fromVariant(r.kdvor) / 100).roundTo2();
            total += stock * price + vat;
            // The line is written under m_slipCounter before its header, and the header later
            // takes the same number.
            if (DbError e = line.exec({m_slipCounter, m_lineCounter, r.heskod, r.olcu, stock.toVariant(), r.bfiyat,
                                       r.kdvor, vat.toVariant()}))
                return e;
            ++m_lineCounter;
            ++m_counts.consumableLines;
            ++lines;
        }
        // A unit ends at the last row or when the next row's bkod differs, so rows of one unit
        // must be adjacent.
        const bool unitEnds = i + 1 == rows.size() || rows.at(i + 1).bkod != r.bkod;
        if (unitEnds && lines > 0) {
            // The header takes the bkod of the unit's last row. When the working year has no
            // settings row, ilkod, ilcekd and akakod are null.
            if (DbError e = header.exec({m_slipCounter, opening, total.toVariant(), ilkod, ilcekd, r.bkod, akakod}))
                return e;
            ++m_slipCounter;
            ++m_counts.consumableSlips;
        }
        if (unitEnds) {
            total = {};
            lines = 0;
        }
    }
    return {};
}

DbError CarryForwardLogic::setGenerators()
{
    const QSqlDatabase current = m_session.dm().mainConnection();
    QSqlDatabase next = nextDb();
    DbError error;
    auto top = [&](const char* sql) { return Query::scalar(current, QString::fromUtf8(sql), {}, &error); };
    // These maxima come from the working year, because the durable registry numbers, custody
    // records and stock codes carried over keep their values.
    const QVariant bdkod = top(kTopBdkod);
    const QVariant sicil = top(kTopSicil);
    const QVariant zharno = top(kTopZharno);
    const QVariant zkayno = top(kTopZkayno);
    const QVariant skod = top(kTopSkod);
    if (error)
        return error;
    // GEN_THARNO and GEN_TKAYNO take the counters, which point one past the last line and slip
    // written. Slip-number generators restart at 1, and the others listed with 0 start at 0.
    const QList<std::pair<const char*, QVariant>> values{{"GEN_BDKOD", bdkod},
                                                         {"GEN_SICIL", sicil},
                                                         {"GEN_ISHARNO", 1},
                                                         {"GEN_ISKAYNO", 1},
                                                         {"GEN_TFISNO", 1},
                                                         {"GEN_THARNO", m_lineCounter},
                                                         {"GEN_TKAYNO", m_slipCounter},
                                                         {"GEN_ZHARNO", zharno},
                                                         {"GEN_ZKAYNO", zkayno},
                                                         {"GEN_ZFISNO", 1},
                                                         {"GEN_SKOD", skod},
                                                         {"GEN_FAKAYNO", 0},
                                                         {"GEN_ONKAYNO", 0},
                                                         {"GEN_SKAYNO", 0}};
    for (const auto& [name, value] : values) {
        if (value.isNull())
            continue; // no stock card: GEN_SKOD stays as it is
        if (!Generators::set(next, QString::fromLatin1(name), value.toLongLong(), &error))
            return error;
    }
    return {};
}
