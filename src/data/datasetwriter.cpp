/*
 * Writes generated rows in bulk through one prepared statement per table, kept only for the
 * current transaction. begin() opens a transaction and prepares all statements. insert() binds
 * values by position, executes, and after rowsPerCommit rows commits and begins again, preparing
 * the statements anew. exec() runs a one-off statement on the same connection. commit() and
 * rollback() drop the prepared queries before ending the transaction, and the destructor rolls
 * back anything not committed, so rows survive only an explicit commit().
 */
#include "data/datasetwriter.h"

#include <QDate>
#include <QSqlError>

namespace {

const char* const kInsertBirim = R"(
    INSERT INTO BIRIM (BKOD, BIRIM, DADSOY, DGOR, HADSOY, HGOR, MKOD, MUHASEBE, MYADSOY, MYGOR, KKYET, KKGOR,
                       KBAS, KBUNV, UYE1, UNV1, UYE2, UNV2)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertBirdet = R"(INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (?, ?, ?))";
const char* const kInsertAmbar = R"(INSERT INTO AMBAR (AKOD, AMBAR, BKOD, AADSOY, AGOR) VALUES (?, ?, ?, ?, ?))";
const char* const kInsertFaal = R"(INSERT INTO FAAL (FTKOD, FAAL) VALUES (?, ?))";
const char* const kInsertFirma = R"(
    INSERT INTO FIRMA (FKOD, FIRMA, YETKILI, TUR, VERDA, VERNO, FTKOD, ADRES, ILKOD, ILCEKOD, BANKA, SUBE, BANHES,
                       TEL1, TEL2, TCKNO)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertTislem = R"(
    INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, TUTAR, ILKOD, ILCEKD, BKOD, AKOD, MKOD, MKTAR, MKSAY, BELTAR,
                        BELSAY, CESKOD, KURKOD, VERBDKOD, VERACK, VERTCKNO, VERADSOY, TKADSOY, TKGOR, TESADSOY,
                        TESGOR, GBKOD, GAKOD, GMKOD, KDV, ILGNO, MKAYNO, ISKONTO, ACIK)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertTashar = R"(
    INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ALTAR, ESICIL, ISKONTO,
                        ACIK, GHARNO, ARTIS)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertDusum = R"(
    INSERT INTO DUSUM (KAYNO, DTAR, DUSNED, DUSDUR, DUSACK1, DUSACK2, KBAS, KGOR, UYE, UGOR, HYET, HGOR, UST, USGOR)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertZimmet = R"(
    INSERT INTO ZIMMET (KAYNO, FISNO, TUR, TARIH, TUTAR, ILKOD, ILCEKD, BKOD, TCKNO, VADSOY, VGOR, BDKOD, ACIK,
                        TKADSOY, TKGOR, ZDTAR, ZDADSOY, ZDGOR, DUR, KDVOR)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertZimhar = R"(
    INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL, MARKA, MODEL, SASE, MOTOR, PLAKA, DIGER, ACIK, ESICIL, ZACIK,
                        MIKTAR, GHARNO)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertIstek = R"(
    INSERT INTO ISTEK (KAYNO, FISNO, BKOD, AKOD, TARIH, BADSOY, BGOR, TKADSOY, TKGOR, TKAYNO, ACIK, FKOD)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kInsertIshar = R"(
    INSERT INTO ISHAR (KAYNO, HARNO, HESKOD, OLCU, TMIKTAR, KMIKTAR, SFIYAT) VALUES (?, ?, ?, ?, ?, ?, ?))";

// The order must match the Table enum, because insert() uses the enum value as the index into the
// prepared queries.
const char* const kStatements[DatasetWriter::TableCount] = {
    kInsertBirim,  kInsertBirdet, kInsertAmbar,  kInsertFaal,   kInsertFirma, kInsertTislem,
    kInsertTashar, kInsertDusum,  kInsertZimmet, kInsertZimhar, kInsertIstek, kInsertIshar,
};

} // namespace

// No transaction is opened here; begin() must run before the first insert().
DatasetWriter::DatasetWriter(QSqlDatabase db, int rowsPerCommit) : m_db(db), m_rowsPerCommit(rowsPerCommit) {}

DatasetWriter::~DatasetWriter()
{
    // Rows written since the last commit are discarded; after a successful commit() m_active is
    // false and nothing happens.
    rollback();
}

DbError DatasetWriter::begin()
{
    if (!m_db.transaction())
        return DbError::fromSqlError(m_db.lastError(), QStringLiteral("start transaction"));
    m_active = true;
    m_pending = 0;
    return prepare();
}

DbError DatasetWriter::prepare()
{
    // Statements from an earlier transaction are dropped, and all are prepared again against the
    // new one.
    m_queries.clear();
    for (const char* sql : kStatements) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        if (!q->prepare(QString::fromUtf8(sql)))
            return DbError::fromQuery(*q);
        m_queries.push_back(std::move(q));
    }
    return {};
}

DbError DatasetWriter::insert(Table table, const QVariantList& values)
{
    QSqlQuery& q = *m_queries.at(table);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        return DbError::fromQuery(q);
    // With the default 100000, the 100000th row commits, and begin() starts the next transaction
    // with a zero count and fresh statements.
    if (++m_pending >= m_rowsPerCommit) {
        if (DbError e = commit())
            return e;
        return begin();
    }
    return {};
}

DbError DatasetWriter::exec(const char* sql, const QVariantList& values)
{
    QSqlQuery q(m_db);
    if (!q.prepare(QString::fromUtf8(sql)))
        return DbError::fromQuery(q);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        return DbError::fromQuery(q);
    return {};
}

DbError DatasetWriter::commit()
{
    // Prepared queries are released even when no transaction is active; commit() then returns no
    // error.
    m_queries.clear();
    if (!m_active)
        return {};
    m_active = false;
    if (!m_db.commit())
        return DbError::fromSqlError(m_db.lastError(), QStringLiteral("commit"));
    return {};
}

void DatasetWriter::rollback()
{
    m_queries.clear();
    if (m_active)
        m_db.rollback();
    m_active = false;
}

// A QVariant with a type but no value, which Qt's SQL layer binds as a NULL of that type.
QVariant DatasetWriter::nullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

QVariant DatasetWriter::nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

QVariant DatasetWriter::nullDate()
{
    return QVariant(QMetaType::fromType<QDate>());
}

QVariant DatasetWriter::nullDouble()
{
    return QVariant(QMetaType::fromType<double>());
}
