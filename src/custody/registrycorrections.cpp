/*
 * Carries out registry-number corrections on slip and custody lines. It can renumber all shown
 * entry lines, replace one number everywhere it appears, and move the lines of one number from one
 * account code to another. Each write goes through a SaveUnit whose commit is reached only when
 * every statement has succeeded; failures are reported through showFailure(). renumber() checks
 * the user, the sort order and a confirmation before writeRenumbering(). That method backs up the
 * current numbers, works out every new number, and reads all referring lines before it writes
 * anything.
 */
#include "custody/registrycorrections.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

#include <QSqlQuery>

namespace {

// Asks the database catalogue whether TASHAR already has the ESSIC backup column.
const char* const kBackupColumnExists = R"(
    SELECT COUNT(*) FROM RDB$RELATION_FIELDS
    WHERE RDB$RELATION_NAME = 'TASHAR' AND RDB$FIELD_NAME = 'ESSIC')";
const char* const kAddBackupColumn = "ALTER TABLE TASHAR ADD ESSIC INTEGER";
// Copies each numbered line's current number into ESSIC before renumbering, skipping codes
// starting with 150.
const char* const kBackUp = R"(
    UPDATE TASHAR SET ESSIC = SICIL WHERE SICIL > 0 AND HESKOD NOT STARTING WITH '150')";

// Every line that may refer to a numbered entry line, read before anything is written.
const char* const kExitSideLines = R"(
    SELECT T.BKOD, TH.KAYNO, TH.HARNO, TH.HESKOD, TH.SICIL, TH.ESICIL, TH.BFIYAT
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR <> 'G' AND T.TUR <> 'D' AND (TH.SICIL > 0 OR TH.ESICIL > 0))";
// A custody line is read when either its current number or its former number is set.
const char* const kCustodyLines = R"(
    SELECT Z.BKOD, ZH.KAYNO, ZH.HARNO, ZH.HESKOD, ZH.SICIL, ZH.ESICIL
    FROM ZIMHAR ZH
    LEFT JOIN ZIMMET Z ON Z.KAYNO = ZH.KAYNO
    WHERE ZH.SICIL > 0 OR ZH.ESICIL > 0)";

const char* const kSetEntryNumber = "UPDATE TASHAR SET SICIL = ? WHERE KAYNO = ? AND HARNO = ?";
const char* const kSetLineNumbers = "UPDATE TASHAR SET SICIL = ?, ESICIL = ? WHERE KAYNO = ? AND HARNO = ?";
const char* const kSetCustodyNumbers = "UPDATE ZIMHAR SET SICIL = ?, ESICIL = ? WHERE KAYNO = ? AND HARNO = ?";

const char* const kNumberOnLine = "SELECT COUNT(*) FROM TASHAR WHERE SICIL = ?";
const char* const kChangeLineNumber = "UPDATE TASHAR SET SICIL = ? WHERE SICIL = ?";
const char* const kChangeLineFormer = "UPDATE TASHAR SET ESICIL = ? WHERE ESICIL = ?";
const char* const kChangeCustodyNumber = "UPDATE ZIMHAR SET SICIL = ? WHERE SICIL = ?";
const char* const kChangeCustodyFormer = "UPDATE ZIMHAR SET ESICIL = ? WHERE ESICIL = ?";

// Only lines carrying both the number and the old code move, so the same number under another code
// is left alone.
const char* const kChangeLineCode = "UPDATE TASHAR SET HESKOD = ? WHERE SICIL = ? AND HESKOD = ?";
const char* const kChangeCustodyCode = "UPDATE ZIMHAR SET HESKOD = ? WHERE SICIL = ? AND HESKOD = ?";

const QString kFailed = QStringLiteral("DİKKAT! Hata olduğundan Değişiklik Yapılamadı.");

// For example, unit "01", code "X" and number 7 give "01\nX\n7"; the newline keeps the three parts
// from running together.
QString itemKey(const QString& unit, const QString& code, int sicil)
{
    return unit + QLatin1Char('\n') + code + QLatin1Char('\n') + QString::number(sicil);
}

// One statement prepared once and run for many rows.
class Repeated {
public:
    // A prepare failure is kept and returned by every run(), so the caller sees it at the first
    // row.
    Repeated(QSqlDatabase db, const char* sql) : m_query(db), m_sql(QString::fromUtf8(sql))
    {
        if (!m_query.prepare(m_sql))
            m_error = DbError::fromSqlError(m_query.lastError(), m_sql);
    }
    DbError run(const QVariantList& values)
    {
        if (m_error)
            return m_error;
        // Values are bound by position, in the order of the ? marks.
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            return DbError::fromSqlError(m_query.lastError(), m_sql);
        return {};
    }

private:
    QSqlQuery m_query;
    QString m_sql;
    DbError m_error;
};

// A line that refers to numbered entry lines, and the numbers it will carry.
struct Reference {
    int kayno = 0;
    int harno = 0;
    int sicil = 0;
    int esicil = 0;
    // Set when sicil or esicil was remapped; only such lines are written back.
    bool changed = false;
};

} // namespace

void RegistryCorrections::showFailure(const DbError& error)
{
    // A refusal says why itself (a year whose books are closed).
    m_session.messages().show(error.refusal ? error.message : kFailed);
}

bool RegistryCorrections::renumber(const QList<RegistryRow>& shown, RegistryListFilter::Order order)
{
    Messages& messages = m_session.messages();
    // Only the service user may renumber.
    if (!m_session.user.isServiceUser()) {
        messages.show(QStringLiteral("İşlem Yetkiniz Yoktur."));
        return false;
    }
    // New numbers follow the shown order, so the list must be sorted by number.
    if (order != RegistryListFilter::Order::Number) {
        messages.show(QStringLiteral("Sıralama Sicil Nosuna Göre Olmalı"));
        return false;
    }
    if (messages.ask(QStringLiteral("DİKKAT! Taşınır Sicil Numaraları yeniden oluşturulacaktır.Onaylıyormusunuz")) !=
        Messages::Answer::Yes)
        return false;
    if (DbError e = writeRenumbering(shown)) {
        showFailure(e);
        return false;
    }
    messages.show(QStringLiteral("Sıralama İşlemi Tamamlandı"));
    return true;
}

// An existing column returns no error. An added column is committed on its own before the
// renumbering's SaveUnit begins.
DbError RegistryCorrections::addBackupColumn()
{
    DbError error;
    const QSqlDatabase db = m_session.dm().mainConnection();
    const int present = Query::scalar(db, QString::fromUtf8(kBackupColumnExists), {}, &error).toInt();
    if (error || present > 0)
        return error;
    if (DbError e = Query::run(db, QString::fromUtf8(kAddBackupColumn)))
        return e;
    return m_session.dm().commit();
}

DbError RegistryCorrections::writeRenumbering(const QList<RegistryRow>& rows)
{
    if (DbError e = addBackupColumn())
        return e;

    // Every old number with its new one, before anything is written: the first entry line of a
    // unit, code and number decides where that number's references go.
    struct Target {
        int sicil;
        Currency price;
    };
    // Keyed by the old unit, code and number of each entry line.
    QHash<QString, Target> targets;
    QList<std::pair<const RegistryRow*, int>> entries;
    int next = 0;
    for (const RegistryRow& r : rows) {
        if (!r.isEntry())
            continue;
        // Entry rows get 1, 2, 3 and so on in list order; for example, rows with old numbers 12, 3
        // and 7 become 1, 2 and 3.
        const int sicil = ++next;
        entries.append({&r, sicil});
        const QString key = itemKey(r.unitCode, r.code, r.sicil);
        // When several entry rows share a key, the first keeps the target and its price.
        if (!targets.contains(key))
            targets.insert(key, Target{sicil, r.price});
    }

    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (DbError e = unit.run(kBackUp))
        return e;

    QList<Reference> lines;
    Query q(unit.db());
    if (!q.exec(QString::fromUtf8(kExitSideLines)))
        return q.error();
    while (q.next()) {
        // Fields are taken by position: KAYNO from 1, HARNO from 2, SICIL from 4 and ESICIL from
        // 5.
        Reference ref{q.value(1).toInt(), q.value(2).toInt(), q.value(4).toInt(), q.value(5).toInt()};
        const QString unitCode = q.text(0);
        const QString code = q.text(3);
        const Currency price = Currency::fromVariant(q.value(6));
        // The current and the former number are remapped independently of each other.
        for (int* number : {&ref.sicil, &ref.esicil}) {
            const auto t = targets.constFind(itemKey(unitCode, code, *number));
            // An exit-side line follows only when its unit price equals the entry's price; a
            // number that is already right causes no write.
            if (*number > 0 && t != targets.cend() && t->price == price && t->sicil != *number) {
                *number = t->sicil;
                ref.changed = true;
            }
        }
        if (ref.changed)
            lines.append(ref);
    }
    QList<Reference> custody;
    if (!q.exec(QString::fromUtf8(kCustodyLines)))
        return q.error();
    while (q.next()) {
        Reference ref{q.value(1).toInt(), q.value(2).toInt(), q.value(4).toInt(), q.value(5).toInt()};
        const QString unitCode = q.text(0);
        const QString code = q.text(3);
        for (int* number : {&ref.sicil, &ref.esicil}) {
            const auto t = targets.constFind(itemKey(unitCode, code, *number));
            // Custody lines have no price, so the number is remapped on unit, code and number
            // alone.
            if (*number > 0 && t != targets.cend() && t->sicil != *number) {
                *number = t->sicil;
                ref.changed = true;
            }
        }
        if (ref.changed)
            custody.append(ref);
    }
    // The read query is closed before the prepared updates run on the same connection.
    q.close();

    Repeated setEntry(unit.db(), kSetEntryNumber);
    // Entry rows that already carry their new number are skipped.
    for (const auto& [row, sicil] : entries)
        if (row->sicil != sicil)
            if (DbError e = setEntry.run({sicil, row->kayno, row->harno}))
                return e;
    Repeated setLine(unit.db(), kSetLineNumbers);
    for (const Reference& r : lines)
        if (DbError e = setLine.run({r.sicil, r.esicil, r.kayno, r.harno}))
            return e;
    Repeated setCustody(unit.db(), kSetCustodyNumbers);
    for (const Reference& r : custody)
        if (DbError e = setCustody.run({r.sicil, r.esicil, r.kayno, r.harno}))
            return e;
    return unit.commit();
}

int RegistryCorrections::changeNumber(int sicil)
{
    Messages& messages = m_session.messages();
    const std::optional<QString> text = messages.input(QStringLiteral("Sicil Değiştirme"),
                                                       QStringLiteral("Yeni Sicil Noyu Giriniz"), QStringLiteral("0"));
    // A cancelled input returns 0 and changes nothing.
    if (!text)
        return 0;
    bool ok = false;
    const int newSicil = text->trimmed().toInt(&ok);
    // Text that is not a number, or a negative number, is rejected with a message.
    if (!ok || newSicil < 0) {
        messages.show(QStringLiteral("Hatalı Numara Girdiniz.."));
        return 0;
    }
    // Zero, or the same number, quietly changes nothing.
    if (newSicil == 0 || newSicil == sicil)
        return 0;
    return writeNumberChange(sicil, newSicil) == Change::Done ? newSicil : 0;
}

RegistryCorrections::Change RegistryCorrections::writeNumberChange(int sicil, int newSicil)
{
    DbError error;
    // The change is refused when any TASHAR line already carries the new number.
    const int used =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kNumberOnLine), {newSicil}, &error).toInt();
    if (error) {
        showFailure(error);
        return Change::Failed;
    }
    if (used > 0) {
        m_session.messages().show(QStringLiteral("DİKKAT! Bu Sicil Kullanılmaktadır."));
        return Change::Refused;
    }
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    // The old number is replaced by the new one in both the current and the former columns of both
    // tables.
    for (const char* sql : {kChangeLineNumber, kChangeLineFormer, kChangeCustodyNumber, kChangeCustodyFormer}) {
        if (DbError e = unit.run(sql, {newSicil, sicil})) {
            showFailure(e);
            return Change::Failed;
        }
    }
    if (DbError e = unit.commit()) {
        showFailure(e);
        return Change::Failed;
    }
    return Change::Done;
}

bool RegistryCorrections::changeCode(int sicil, const QString& code, const QString& newCode)
{
    // An empty code means nothing was picked, and it returns false without a message.
    if (newCode.isEmpty())
        return false;
    if (newCode == code) {
        m_session.messages().show(QStringLiteral("DİKKAT! Aynı Kodu Girdiniz."));
        return false;
    }
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    for (const char* sql : {kChangeLineCode, kChangeCustodyCode}) {
        if (DbError e = unit.run(sql, {newCode, sicil, code})) {
            showFailure(e);
            return false;
        }
    }
    if (DbError e = unit.commit()) {
        showFailure(e);
        return false;
    }
    return true;
}
