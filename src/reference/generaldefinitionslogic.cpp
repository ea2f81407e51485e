/*
 * Backs the general definitions window. activate reads the three number generators, the provinces,
 * units and warehouses, and the first TANIM row with its row version, then the districts of that
 * row's province. save checks every typed number against the highest number in use before writing
 * anything. It then updates only the TANIM columns that differ from the stored copy, under the row
 * version, sets the changed generators and commits. cancel reads the row again, and addEmblem
 * loads a picture file into the row's logo.
 */
#include "reference/generaldefinitionslogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <limits>

namespace {

const char* const kRow = R"(
    SELECT KURUM, VER, ILKOD, ILCEKD, ONIZ, RNK, AKBKOD, AKAKOD, KKOD, AMKOD, EMAIL, LOGO FROM TANIM)";

// Followed by "<column> = ?" for each column the user changed, joined by commas.
const char* const kWriteRow = R"(
    UPDATE TANIM SET )";

const char* const kProvinces = R"(
    SELECT ILKOD, ILADI FROM IL)";

const char* const kDistricts = R"(
    SELECT ILCEKOD, ILCE FROM ILCE WHERE ILKOD = ? ORDER BY ILCE)";

// The highest numbers in use, read as the consistency check reads them.
const char* const kHighestRegistry = R"(
    SELECT MAX(SICIL) FROM TASHAR)";

// TISLEM rows with TUR 'D' are left out of the highest slip number.
const char* const kHighestSlip = R"(
    SELECT MAX(FISNO) FROM TISLEM WHERE TUR <> 'D')";

// Custody numbers are checked only among the slips dated in the working year.
const char* const kHighestCustody = R"(
    SELECT MAX(FISNO) FROM ZIMMET WHERE EXTRACT(YEAR FROM TARIH) = ?)";

// error is dereferenced on failure, so it must not be null. A failed query returns an empty list.
QList<CodeName> readList(QSqlDatabase db, const char* sql, const QVariantList& values, DbError* error)
{
    QList<CodeName> list;
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql), values)) {
        *error = q.error();
        return list;
    }
    while (q.next())
        list.append({q.text(0), q.text(1)});
    return list;
}

// An empty logo is bound as a null byte array, so LOGO is written as NULL rather than as an empty
// blob.
QVariant blob(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes);
}

// The columns the window edits, with the row's field for each.
using Row = GeneralDefinitionsLogic::Row;
// The member pointer lets save compare each column of row with m_stored, and bind it, in one loop.
struct TextColumn {
    const char* name;
    QString Row::*field;
};
// VER and LOGO are not listed: VER is read but never written, and LOGO is a byte array that save
// compares on its own.
const TextColumn kTextColumns[] = {
    {"KURUM", &Row::kurum}, {"ILKOD", &Row::ilkod},   {"ILCEKD", &Row::ilcekd}, {"ONIZ", &Row::oniz},
    {"RNK", &Row::rnk},     {"AKBKOD", &Row::akbkod}, {"AKAKOD", &Row::akakod}, {"KKOD", &Row::kkod},
    {"AMKOD", &Row::amkod}, {"EMAIL", &Row::email},
};

} // namespace

const QList<GeneralDefinitionsLogic::Choice>& GeneralDefinitionsLogic::previewChoices()
{
    static const QList<Choice> list{{QStringLiteral("Evet"), QStringLiteral("E")},
                                    {QStringLiteral("Hayır"), QStringLiteral("H")}};
    return list;
}

const QList<GeneralDefinitionsLogic::Choice>& GeneralDefinitionsLogic::colourChoices()
{
    static const QList<Choice> list{{QStringLiteral("Yeşil"), QStringLiteral("Y")},
                                    {QStringLiteral("Turuncu"), QStringLiteral("T")},
                                    {QStringLiteral("Mavi"), QStringLiteral("M")},
                                    {QStringLiteral("Zemu"), QStringLiteral("O")}};
    return list;
}

// Returns an empty string when nothing matches; for example, nameOf(colourChoices(), "X") gives an
// empty name.
QString GeneralDefinitionsLogic::nameOf(const QList<Choice>& choices, const QString& code)
{
    for (const Choice& c : choices)
        if (c.code == code)
            return c.name;
    return {};
}

QString GeneralDefinitionsLogic::codeOf(const QList<Choice>& choices, const QString& name)
{
    for (const Choice& c : choices)
        if (c.name == name)
            return c.code;
    return {};
}

QString GeneralDefinitionsLogic::generatorOf(Number n)
{
    switch (n) {
    // Custody breaks out of the switch and shares the final return with any value outside the
    // enum.
    case Registry:
        return QStringLiteral("GEN_SICIL");
    case Slip:
        return QStringLiteral("GEN_TFISNO");
    case Custody:
        break;
    }
    return QStringLiteral("GEN_ZFISNO");
}

QString GeneralDefinitionsLogic::captionOf(Number n)
{
    switch (n) {
    case Registry:
        return QStringLiteral("Son Sicil Numarası");
    case Slip:
        return QStringLiteral("Son Taşınır Fiş No");
    case Custody:
        break;
    }
    return QStringLiteral("Son Zimmet Fiş No");
}

DbError GeneralDefinitionsLogic::activate()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    workingYear = m_session.workingYear;
    // m_shown keeps each generator's value as read, so save later tells which number texts the
    // user changed.
    for (int n = 0; n < numberCount; ++n) {
        DbError e;
        const std::optional<qint64> value = Generators::current(db, generatorOf(Number(n)), &e);
        if (!value)
            return e;
        m_shown[n] = *value;
        numberTexts[n] = QString::number(*value);
    }
    DbError e;
    m_provinces = readList(db, kProvinces, {}, &e);
    if (e)
        return e;
    const ReferenceLookup lookup(db);
    m_units = lookup.units(ReferenceLookup::Order::Stored, &e);
    if (e)
        return e;
    m_warehouses = lookup.warehouses(ReferenceLookup::Order::Stored, &e);
    if (e)
        return e;
    // The row is read after the lists, and its province's districts last, because chooseProvince
    // needs row.ilkod.
    if ((e = readRow()))
        return e;
    return chooseProvince(row.ilkod);
}

DbError GeneralDefinitionsLogic::readRow()
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kRow)))
        return q.error();
    // With no TANIM row, row stays default-constructed, so every text column is empty and the logo
    // has no bytes.
    row = Row();
    if (q.next())
        row = Row{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4),  q.text(5),
                  q.text(6), q.text(7), q.text(8), q.text(9), q.text(10), q.value(11).toByteArray()};
    // m_stored is the copy save compares against. The version is read in the same call, so both
    // match the row as read.
    m_stored = row;
    return m_version.read(m_session.dm().mainConnection());
}

DbError GeneralDefinitionsLogic::chooseProvince(const QString& ilkod)
{
    DbError e;
    m_districts = readList(m_session.dm().mainConnection(), kDistricts, {ilkod}, &e);
    return e;
}

std::optional<qint64> GeneralDefinitionsLogic::highestInUse(Number n, DbError* error) const
{
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    QVariant value;
    switch (n) {
    case Registry:
        value = Query::scalar(db, QString::fromUtf8(kHighestRegistry), {}, &e);
        break;
    case Slip:
        value = Query::scalar(db, QString::fromUtf8(kHighestSlip), {}, &e);
        break;
    case Custody:
        value = Query::scalar(db, QString::fromUtf8(kHighestCustody), {m_session.workingYear.toInt()}, &e);
        break;
    }
    if (e) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    // An empty table makes MAX return NULL, which is taken as 0, so any nonnegative number passes.
    return value.isNull() ? 0 : value.toLongLong();
}

bool GeneralDefinitionsLogic::save()
{
    Messages& messages = m_session.messages();
    changedElsewhere = false;
    // Each number field is checked before anything is written.
    std::array<std::optional<qint64>, numberCount> changed;
    for (int n = 0; n < numberCount; ++n) {
        bool ok = false;
        const qint64 value = numberTexts[n].trimmed().toLongLong(&ok);
        // The value must fit between 0 and the largest signed 32-bit int: "-1", "abc" and
        // "3000000000" are all refused.
        if (!ok || value < 0 || value > std::numeric_limits<qint32>::max()) {
            // A pasted page of text is quoted by its start only.
            const QString typed = numberTexts[n].trimmed();
            // A 25-character entry is shown as its first 20 characters followed by an ellipsis.
            const QString quoted = typed.size() > 20 ? typed.left(20) + QStringLiteral("…") : typed;
            messages.show(QStringLiteral("DİKKAT! ") + captionOf(Number(n)) +
                          QStringLiteral(" geçerli bir sayı değil: '") + quoted + QStringLiteral("'"));
            return false;
        }
        // An unchanged number is not checked against the table, so keeping a shown value is never
        // refused.
        if (value == m_shown[n])
            continue;
        DbError e;
        const std::optional<qint64> highest = highestInUse(Number(n), &e);
        if (!highest) {
            messages.show(e.text());
            return false;
        }
        // A number equal to the highest in use is allowed: with a highest of 120, 120 passes and
        // 119 is refused.
        if (value < *highest) {
            messages.show(
                QStringLiteral("DİKKAT! ") + captionOf(Number(n)) +
                QStringLiteral(" kullanılmış en büyük numaradan küçük olamaz. Kullanılmış en büyük numara: ") +
                QString::number(*highest));
            return false;
        }
        changed[n] = value;
    }

    // Only what the user changed is written: a stored value the window cannot show (a colour
    // letter not in the list, the code of a deleted unit, NULL) keeps its value.
    QStringList assignments;
    QVariantList values;
    for (const TextColumn& c : kTextColumns) {
        if (row.*c.field == m_stored.*c.field)
            continue;
        assignments << QString::fromLatin1(c.name) + QStringLiteral(" = ?");
        values << row.*c.field;
    }
    if (row.logo != m_stored.logo) {
        assignments << QStringLiteral("LOGO = ?");
        values << blob(row.logo);
    }
    SaveUnit unit(m_session.dm());
    // When no column changed, the row version is not taken and no UPDATE runs, but changed
    // generators are still set below.
    if (!assignments.isEmpty()) {
        DbError e = m_version.take(unit);
        if (!e)
            e = unit.run(QString::fromUtf8(kWriteRow) + assignments.join(QStringLiteral(", ")), values);
        if (e) {
            messages.show(e.text());
            // On a version clash, the row is read again so the window can show the stored values,
            // and changedElsewhere tells the caller to do so.
            if (e.message == RowVersion::changedElsewhereMessage) {
                changedElsewhere = true;
                if (DbError reread = readRow())
                    messages.show(reread.text());
            }
            return false;
        }
    }
    for (int n = 0; n < numberCount; ++n) {
        if (!changed[n])
            continue;
        DbError e;
        // Generators are set only after the row update succeeded, and m_shown follows each one
        // that was set.
        if (!Generators::set(m_session.dm().mainConnection(), generatorOf(Number(n)), *changed[n], &e)) {
            messages.show(e.text());
            return false;
        }
        m_shown[n] = *changed[n];
    }
    // The version is read again before the commit so that a later save compares against this
    // write. A read error stops the commit.
    if (DbError e = m_version.read(unit.db()); e || (e = unit.commit())) {
        messages.show(e.text());
        return false;
    }
    // m_stored takes the saved row only after the commit, so after a failed save the next attempt
    // writes the same columns again.
    m_stored = row;
    return true;
}

void GeneralDefinitionsLogic::cancel()
{
    if (DbError e = readRow())
        m_session.messages().show(e.text());
}

bool GeneralDefinitionsLogic::addEmblem(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened returns false with no message.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file that no image format can decode shows an error and leaves the logo unchanged.
    if (QImage::fromData(bytes).isNull()) {
        m_session.messages().show(QStringLiteral("DİKKAT! Seçilen dosya bir resim değil.."));
        return false;
    }
    // The bytes are kept exactly as read. save writes them only when they differ from the stored
    // logo.
    row.logo = bytes;
    return true;
}
