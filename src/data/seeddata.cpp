/*
 * Fills a freshly created database with its starting rows, all on the caller's connection and
 * transaction, without committing. readCsv reads the CSV resources and insertRows writes them,
 * with one prepared statement per table. seed runs the tables in a fixed order and returns the
 * first error, so later tables stay unwritten. Besides the CSV tables it writes the measure list,
 * the price index months, the settings row with the current version, the service user, and one
 * full-rights row per section code.
 */
#include "data/seeddata.h"

#include "data/dataresources.h"
#include "data/passwordhash.h"
#include "data/priceindextable.h"
#include "data/schemaversion.h"

#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

namespace {

const char* const kInsertCesit = R"(INSERT INTO CESIT (CESKOD, TUR, CESIT) VALUES (?, ?, ?))";
const char* const kInsertOlcu = R"(INSERT INTO OLCU (OLCU) VALUES (?))";
const char* const kInsertIl = R"(INSERT INTO IL (ILKOD, ILADI) VALUES (?, ?))";
const char* const kInsertIlce = R"(INSERT INTO ILCE (ILCEKOD, ILCE, ILKOD) VALUES (?, ?, ?))";
const char* const kInsertHplan = R"(INSERT INTO HPLAN (HKOD, ACIK, TUR, KDV) VALUES (?, ?, '', ?))";
const char* const kInsertTanim = R"(
    INSERT INTO TANIM (KURUM, VER, ONIZ, UDUR, IZL, RNK, BFISNODUR, UYEDUR, YMAKT)
    VALUES ('', ?, 'E', '0', 'E', 'O', 'B', 'H', 'H'))";
const char* const kInsertUser = R"(
    INSERT INTO USERS (USR, HNO, PSSWD, ACIK, ACIK1, OZEL) VALUES ('ZEMU', 1, ?, 'ZEMU', '', '0'))";
const char* const kInsertRight = R"(
    INSERT INTO RIGHTS (HNO, KOD, G, K, D, S) VALUES (1, ?, 'E', 'E', 'E', 'E'))";

const QStringList kMeasures = {
    QStringLiteral("ADET"),  QStringLiteral("KG"),     QStringLiteral("GR"),  QStringLiteral("LT"),
    QStringLiteral("METRE"), QStringLiteral("M2"),     QStringLiteral("M3"),  QStringLiteral("PAKET"),
    QStringLiteral("KUTU"),  QStringLiteral("TAKIM"),  QStringLiteral("TOP"), QStringLiteral("RULO"),
    QStringLiteral("ÇİFT"),  QStringLiteral("DÜZİNE"), QStringLiteral("TON"), QStringLiteral("KOLİ"),
};

// Rows of a ';'-separated UTF-8 resource, header skipped.
QList<QStringList> readCsv(const QString& resource)
{
    initDataResources();
    QList<QStringList> rows;
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // Only the first line is skipped as the header. Blank lines are dropped, and an unreadable
    // resource gives no rows.
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (header) {
            header = false;
            continue;
        }
        if (!line.trimmed().isEmpty())
            rows << line.split(QLatin1Char(';'));
    }
    return rows;
}

// Runs one prepared insert per row; stops at the first failure.
DbError insertRows(QSqlDatabase db, const char* sql, const QList<QVariantList>& rows)
{
    QSqlQuery q(db);
    // The statement is prepared once and rebound per row by position. An empty row list executes
    // nothing and returns no error.
    if (!q.prepare(QString::fromUtf8(sql)))
        return DbError::fromQuery(q);
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row.at(i));
        if (!q.exec())
            return DbError::fromQuery(q);
    }
    return {};
}

} // namespace

namespace SeedData {

const QList<int>& sectionCodes()
{
    static const QList<int> codes = {1, 2, 3, 4, 5, 11, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 47};
    return codes;
}

DbError seed(QSqlDatabase db, const QString& servicePassword)
{
    QList<QVariantList> rows;
    for (const QStringList& r : readCsv(QStringLiteral(":/seed/islem_cesitleri.csv")))
        rows << QVariantList{r.value(0).toInt(), r.value(1), r.value(2)};
    // Only this resource is checked for being empty; the other CSV tables just get no rows when
    // theirs is missing.
    if (rows.isEmpty())
        return DbError::plain(QStringLiteral("seed data missing from the program"));
    if (DbError e = insertRows(db, kInsertCesit, rows))
        return e;

    rows.clear();
    for (const QString& m : kMeasures)
        rows << QVariantList{m};
    if (DbError e = insertRows(db, kInsertOlcu, rows))
        return e;

    rows.clear();
    for (const QStringList& r : readCsv(QStringLiteral(":/seed/iller.csv")))
        rows << QVariantList{r.value(0), r.value(1)};
    if (DbError e = insertRows(db, kInsertIl, rows))
        return e;

    rows.clear();
    for (const QStringList& r : readCsv(QStringLiteral(":/seed/ilceler.csv")))
        rows << QVariantList{r.value(0), r.value(1), r.value(2)};
    if (DbError e = insertRows(db, kInsertIlce, rows))
        return e;

    rows.clear();
    for (const QStringList& r : readCsv(QStringLiteral(":/seed/kod_listesi.csv"))) {
        const QString code = r.value(0);
        // Three-character codes get defaultVatRate and longer codes get 0; descriptions are cut to
        // 75 characters.
        const double vat = code.size() == 3 ? defaultVatRate : 0.0;
        rows << QVariantList{code, r.value(1).left(75), vat};
    }
    if (DbError e = insertRows(db, kInsertHplan, rows))
        return e;

    // The price index months join the same transaction, since fill commits nothing.
    if (DbError e = PriceIndexTable::fill(db))
        return e;

    if (DbError e = insertRows(db, kInsertTanim, {QVariantList{SchemaVersion::currentText()}}))
        return e;

    // Otherwise the string from PasswordHash::hash goes into PSSWD; hashing may throw when memory
    // runs out.
    const QString stored = servicePassword.isEmpty() ? QStringLiteral("") : PasswordHash::hash(servicePassword);
    if (DbError e = insertRows(db, kInsertUser, {QVariantList{stored}}))
        return e;

    rows.clear();
    for (int code : sectionCodes())
        rows << QVariantList{code};
    // Each section code gets a row with all four rights set to E for user number 1.
    return insertRows(db, kInsertRight, rows);
}

} // namespace SeedData
