#include "data/tanimreader.h"

#include "data/priceindextable.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/dbusers.h"
#include "platform/db/query.h"

namespace {

const char* const kTanim = R"(
    SELECT LOGO, KURUM, RNK, ONIZ, UDUR, KKOD, EKKOD, ILCEKD, ILKOD, AKAKOD, AKBKOD, AMKOD, EMAIL, IZL
    FROM TANIM)";
const char* const kScope = R"(SELECT BFISNODUR FROM TANIM)";
const char* const kAddScope = R"(ALTER TABLE TANIM ADD BFISNODUR VARCHAR(1))";
// Slip-number claims (see the slip numbering); databases made before it get the table here.
const char* const kClaimsTable = R"(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FISNOREZ')";
const char* const kCreateClaims = R"(
    CREATE TABLE FISNOREZ (
      KAPSAM VARCHAR(8) NOT NULL, YIL INTEGER NOT NULL, FISNO INTEGER NOT NULL, KAYNO INTEGER NOT NULL,
      BAGLANTI BIGINT, KULLANICI VARCHAR(31), CONSTRAINT PK_FISNOREZ PRIMARY KEY (KAPSAM, YIL, FISNO)))";
const char* const kIndexClaims = R"(CREATE INDEX IX_FISNOREZ_KAYNO ON FISNOREZ (KAYNO))";
// The claiming workstation's attachment; claim tables made before it get the column here.
const char* const kClaimsAttachment = R"(
    SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'FISNOREZ' AND RDB$FIELD_NAME = 'BAGLANTI')";
const char* const kAddClaimsAttachment = R"(ALTER TABLE FISNOREZ ADD BAGLANTI BIGINT)";
// The claiming workstation's database user; claim tables made before it get the column here.
const char* const kClaimsUser = R"(
    SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'FISNOREZ' AND RDB$FIELD_NAME = 'KULLANICI')";
const char* const kAddClaimsUser = R"(ALTER TABLE FISNOREZ ADD KULLANICI VARCHAR(31))";
// The width of the archive's item code and of the slip lines' one.
const char* const kCodeWidth = R"(
    SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R
    JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE
    WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = 'HESKOD')";
const char* const kWidenArchiveCode = R"(ALTER TABLE EKAYDUS ALTER HESKOD TYPE VARCHAR(%1))";
const char* const kProvince = R"(SELECT ILADI FROM IL WHERE ILKOD = ?)";
const char* const kDistrict = R"(SELECT ILCE FROM TANIM T LEFT JOIN ILCE I ON (I.ILCEKOD = T.ILCEKD))";
const char* const kUnitName = R"(SELECT BIRIM FROM BIRIM WHERE BKOD = ?)";

constexpr int kColumnUnknown = -206;

} // namespace

namespace TanimReader {

DbError readSettingsRow(Session& s)
{
    QSqlDatabase db = s.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kTanim)))
        return q.error();
    TanimRow& t = s.tanim;
    if (q.next()) {
        t.logo = q.value(0).toByteArray();
        t.kurum = q.text(1);
        t.rnk = q.text(2);
        t.oniz = q.text(3);
        t.udur = q.text(4);
        t.kkod = q.text(5).left(4);
        t.ekkod = q.text(6).left(3);
        t.ilcekd = q.text(7).left(6);
        t.ilkod = q.text(8).left(6);
        t.akakod = q.text(9).left(6);
        t.akbkod = q.text(10).left(6);
        t.amkod = q.text(11).left(6);
        t.email = q.text(12);
        t.izl = q.text(13);
    }
    q.close();
    s.colours = ColourPair::forScheme(t.rnk);

    DbError e;
    const QVariant scope = Query::scalar(db, QString::fromUtf8(kScope), {}, &e);
    if (e) {
        // An older database: add the column and keep the scope the session had.
        if (e.code == kColumnUnknown || e.code == -204) {
            s.dm().commit();
            Query::run(db, QString::fromUtf8(kAddScope));
            s.dm().commit();
        }
    } else {
        t.bfisnodur = scope.toString().isEmpty() ? QStringLiteral("B") : scope.toString();
    }

    if (Query::scalar(db, QString::fromUtf8(kClaimsTable)).toInt() == 0) {
        s.dm().commit();
        if (!Query::run(db, QString::fromUtf8(kCreateClaims)) && !s.dm().commit()) {
            Query::run(db, QString::fromUtf8(kIndexClaims));
            // The program users of a server get the new table too.
            DbUsers::grantToGrantees(db);
        }
        s.dm().commit();
    } else {
        // Columns only the administrator may add: a program user's connection goes on without
        // them (the slip numbering copes with their absence).
        if (Query::scalar(db, QString::fromUtf8(kClaimsAttachment)).toInt() == 0) {
            s.dm().commit();
            Query::run(db, QString::fromUtf8(kAddClaimsAttachment));
            s.dm().commit();
        }
        if (Query::scalar(db, QString::fromUtf8(kClaimsUser)).toInt() == 0) {
            s.dm().commit();
            Query::run(db, QString::fromUtf8(kAddClaimsUser));
            s.dm().commit();
        }
    }

    // The price index of the inflation adjustment; its table and the shipped months a database
    // lacks. A failure leaves the table as it was: the adjustment then finds no index.
    PriceIndexTable::install(s.dm());

    if (archiveCodeNarrower(db)) {
        s.dm().commit();
        widenArchiveCode(db);
        s.dm().commit();
    }

    t.ilAdi = Query::scalar(db, QString::fromUtf8(kProvince), {t.ilkod}).toString();
    t.ilceAdi = Query::scalar(db, QString::fromUtf8(kDistrict)).toString();
    if (s.user.restricted())
        s.user.unitName = Query::scalar(db, QString::fromUtf8(kUnitName), {s.user.unitRestriction}).toString();
    return {};
}

int archiveCodeNarrower(QSqlDatabase db, DbError* error)
{
    DbError e;
    const int archive = Query::scalar(db, QString::fromUtf8(kCodeWidth), {QStringLiteral("EKAYDUS")}, &e).toInt();
    const int lines = e ? 0 : Query::scalar(db, QString::fromUtf8(kCodeWidth), {QStringLiteral("TASHAR")}, &e).toInt();
    if (error)
        *error = e;
    return !e && archive > 0 && archive < lines ? lines : 0;
}

DbError widenArchiveCode(QSqlDatabase db)
{
    DbError e;
    if (const int width = archiveCodeNarrower(db, &e))
        return Query::run(db, QString::fromUtf8(kWidenArchiveCode).arg(width));
    return e;
}

} // namespace TanimReader
