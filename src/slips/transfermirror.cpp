/*
 * Keeps a mirror entry slip (TUR 'G', CESKOD 8) for each transfer slip. The two TISLEM rows point
 * at each other through ILGNO; mirrorOf and transferOf follow that link and accept it only when
 * the other row points back. write() creates or refreshes the mirror from the transfer's header
 * and lines on the caller's connection, swapping the sending and receiving unit, store and
 * accounting unit columns. usedAtReceiver decides whether the mirror's registry numbers were acted
 * on at the receiving unit, and remove deletes the mirror's lines before its header.
 */
#include "slips/transfermirror.h"

#include "platform/db/generators.h"
#include "platform/db/query.h"

namespace {

const char* const kMirrorExists = R"(
    SELECT COUNT(*) FROM TISLEM WHERE KAYNO = ? AND TUR = 'G' AND ILGNO = ?)";

const char* const kTransferExists = R"(
    SELECT COUNT(*) FROM TISLEM WHERE KAYNO = ? AND TUR = 'B' AND ILGNO = ?)";

const char* const kReceivingAccountingUnit = R"(
    SELECT MKOD FROM BIRIM WHERE BKOD = ?)";

const char* const kInsertHeader = R"(
    INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, TUTAR, ILKOD, ILCEKD, BKOD, AKOD, MKOD, MKTAR, MKSAY, BELTAR,
                        BELSAY, CESKOD, KURKOD, VERBDKOD, VERACK, VERTCKNO, VERADSOY, TKADSOY, TKGOR, TESADSOY,
                        TESGOR, GBKOD, GAKOD, GMKOD, KDV, ILGNO, MKAYNO, ACIK)
    VALUES (?, ?, 'G', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 8, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

const char* const kDeleteLines = R"(
    DELETE FROM TASHAR WHERE KAYNO = ?)";

const char* const kInsertLine = R"(
    INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ESICIL)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0))";

const char* const kSetTotals = R"(
    UPDATE TISLEM SET TUTAR = ?, KDV = ?, TARIH = ?, BKOD = ?, AKOD = ?, MKOD = ? WHERE KAYNO = ?)";

const char* const kLink = R"(
    UPDATE TISLEM SET ILGNO = ? WHERE KAYNO = ?)";

const char* const kDeleteHeader = R"(
    DELETE FROM TISLEM WHERE KAYNO = ?)";

const char* const kMirrorUnit = R"(
    SELECT BKOD FROM TISLEM WHERE KAYNO = ?)";

// Slips of the receiving unit other than the transfer that took one of the mirror's registry
// numbers out again, and custody of them there.
const char* const kTakenOnward = R"(
    SELECT COUNT(*) FROM TASHAR M
    JOIN TASHAR H ON (H.HESKOD = M.HESKOD AND (H.ESICIL = M.SICIL OR H.SICIL = M.SICIL) AND H.KAYNO <> M.KAYNO)
    JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
    WHERE M.KAYNO = ? AND M.SICIL > 0 AND T.BKOD = ? AND T.KAYNO <> ?
      AND (T.TUR = 'Ç' OR T.TUR = 'K' OR T.TUR = 'B'))";

const char* const kInCustody = R"(
    SELECT COUNT(*) FROM TASHAR M
    JOIN ZIMHAR Z ON (Z.HESKOD = M.HESKOD AND Z.SICIL = M.SICIL)
    JOIN ZIMMET ZM ON (ZM.KAYNO = Z.KAYNO)
    WHERE M.KAYNO = ? AND M.SICIL > 0 AND ZM.BKOD = ?)";

const char* const kTransferOfMirror = R"(
    SELECT ILGNO FROM TISLEM WHERE KAYNO = ?)";

QVariant column(const SlipHeader& h, const char* name)
{
    return h.value(QString::fromLatin1(name));
}

} // namespace

const QString TransferMirror::usedMessage = QStringLiteral(
    "DİKKAT! Devredilen taşınırlar alan birimde çıkış, düşüm, devir ya da zimmet işlemi gördüğünden bu devir fişi "
    "silinemez.");
const QString TransferMirror::mirrorDeletionMessage = QStringLiteral(
    "DİKKAT! Bu giriş fişi birimler arası devrin karşılığıdır; devir fişi silindiğinde onunla birlikte silinir.");

int TransferMirror::mirrorOf(QSqlDatabase db, int transferKayno, DbError* error)
{
    DbError e;
    // A missing link, a zero ILGNO, or a row that is not a 'G' slip pointing back at this transfer
    // all give 0. error is written only on that path, so a found mirror leaves it untouched.
    const int mirror = Query::scalar(db, QString::fromUtf8(kTransferOfMirror), {transferKayno}, &e).toInt();
    if (!e && mirror > 0 &&
        Query::scalar(db, QString::fromUtf8(kMirrorExists), {mirror, transferKayno}, &e).toInt() > 0) {
        return mirror;
    }
    if (error)
        *error = e;
    return 0;
}

int TransferMirror::transferOf(QSqlDatabase db, int mirrorKayno, DbError* error)
{
    DbError e;
    const int transfer = Query::scalar(db, QString::fromUtf8(kTransferOfMirror), {mirrorKayno}, &e).toInt();
    // This mirrors mirrorOf: the link is accepted only when the named row is a 'B' slip whose
    // ILGNO points back at the mirror.
    if (!e && transfer > 0 &&
        Query::scalar(db, QString::fromUtf8(kTransferExists), {transfer, mirrorKayno}, &e).toInt() > 0) {
        return transfer;
    }
    if (error)
        *error = e;
    return 0;
}

DbError TransferMirror::write(QSqlDatabase db, SlipHeader& transfer, const QList<SlipLine>& lines)
{
    Currency goods, vat;
    // Lines with a blank code are skipped here and again when lines are copied, so the totals
    // match the mirror's lines. Lines worth 100 and 50 with VAT 18 and 9 give a TUTAR of 177 and a
    // KDV of 27.
    for (const SlipLine& l : lines) {
        if (l.heskod.trimmed().isEmpty())
            continue;
        goods += l.amount();
        vat += l.kdv;
    }
    const int kayno = transfer.kayno();
    DbError e;
    int mirror = mirrorOf(db, kayno, &e);
    if (e)
        return e;
    // The transfer's GMKOD becomes the mirror's MKOD; when it is empty, the receiving unit's
    // accounting unit is read from BIRIM by GBKOD.
    QVariant mkod = column(transfer, "GMKOD");
    if (mkod.toString().isEmpty()) {
        mkod = Query::scalar(db, QString::fromUtf8(kReceivingAccountingUnit), {column(transfer, "GBKOD")}, &e);
        if (e)
            return e;
    }
    if (mirror == 0) {
        const auto number = Generators::next(db, QStringLiteral("GEN_TKAYNO"), &e);
        if (!number)
            return e;
        mirror = int(*number);
        // The values follow kInsertHeader's column list, which fixes TUR and CESKOD in the
        // statement itself. The transfer's GBKOD and GAKOD become the mirror's BKOD and AKOD, its
        // BKOD, AKOD and MKOD become the mirror's GBKOD, GAKOD and GMKOD, and ILGNO points at the
        // transfer.
        const QVariantList values{mirror,
                                  transfer.fisno(),
                                  column(transfer, "TARIH"),
                                  (goods + vat).toVariant(),
                                  column(transfer, "ILKOD"),
                                  column(transfer, "ILCEKD"),
                                  column(transfer, "GBKOD"),
                                  column(transfer, "GAKOD"),
                                  mkod,
                                  column(transfer, "MKTAR"),
                                  column(transfer, "MKSAY"),
                                  column(transfer, "BELTAR"),
                                  column(transfer, "BELSAY"),
                                  column(transfer, "KURKOD"),
                                  column(transfer, "VERBDKOD"),
                                  column(transfer, "VERACK"),
                                  column(transfer, "VERTCKNO"),
                                  column(transfer, "VERADSOY"),
                                  column(transfer, "TKADSOY"),
                                  column(transfer, "TKGOR"),
                                  column(transfer, "TESADSOY"),
                                  column(transfer, "TESGOR"),
                                  column(transfer, "BKOD"),
                                  column(transfer, "AKOD"),
                                  column(transfer, "MKOD"),
                                  vat.toVariant(),
                                  kayno,
                                  column(transfer, "MKAYNO"),
                                  column(transfer, "ACIK")};
        if ((e = Query::run(db, QString::fromUtf8(kInsertHeader), values)))
            return e;
    } else {
        // All lines of an existing mirror are deleted and written again, so a line removed from
        // the transfer also disappears from the mirror.
        if ((e = Query::run(db, QString::fromUtf8(kDeleteLines), {mirror})))
            return e;
        // The header keeps what it had at the first store, but its total follows its lines, and its
        // date and receiving unit follow the transfer's.
        if ((e = Query::run(db, QString::fromUtf8(kSetTotals),
                            {(goods + vat).toVariant(), vat.toVariant(), column(transfer, "TARIH"),
                             column(transfer, "GBKOD"), column(transfer, "GAKOD"), mkod, mirror})))
            return e;
    }
    for (const SlipLine& l : lines) {
        if (l.heskod.trimmed().isEmpty())
            continue;
        // Each copied line takes a new HARNO from GEN_THARNO rather than the transfer line's
        // number.
        const auto harno = Generators::next(db, QStringLiteral("GEN_THARNO"), &e);
        if (!harno)
            return e;
        // The mirror line's SICIL is the transfer line's esicil, and its ESICIL is always 0.
        if ((e = Query::run(db, QString::fromUtf8(kInsertLine),
                            {mirror, int(*harno), l.heskod, l.esicil, l.olcu, l.miktar.toVariant(),
                             l.bfiyat.toVariant(), l.kdvor.toVariant(), l.kdv.toVariant()})))
            return e;
    }
    // The link is written to the transfer's row and set on the in-memory header, so both
    // directions of ILGNO agree.
    if ((e = Query::run(db, QString::fromUtf8(kLink), {mirror, kayno})))
        return e;
    transfer.set(QStringLiteral("ILGNO"), mirror);
    return {};
}

bool TransferMirror::usedAtReceiver(QSqlDatabase db, int mirrorKayno, DbError* error)
{
    DbError e;
    // The mirror's BKOD is the receiving unit that both counts are restricted to.
    const QVariant unit = Query::scalar(db, QString::fromUtf8(kMirrorUnit), {mirrorKayno}, &e);
    // Each query runs only if the previous one succeeded. On an error, used stays 0 and the
    // function returns false, so the caller must check error as well.
    const QVariant transfer =
        e ? QVariant() : Query::scalar(db, QString::fromUtf8(kTransferOfMirror), {mirrorKayno}, &e);
    int used = 0;
    if (!e)
        used = Query::scalar(db, QString::fromUtf8(kTakenOnward), {mirrorKayno, unit, transfer.toInt()}, &e).toInt();
    // The custody count runs only when no onward slip was found; either count above zero means
    // used.
    if (!e && used == 0)
        used = Query::scalar(db, QString::fromUtf8(kInCustody), {mirrorKayno, unit}, &e).toInt();
    if (error)
        *error = e;
    return used > 0;
}

DbError TransferMirror::remove(QSqlDatabase db, int mirrorKayno)
{
    // Lines are deleted before the header, and a failure on the lines skips the header deletion.
    if (DbError e = Query::run(db, QString::fromUtf8(kDeleteLines), {mirrorKayno}))
        return e;
    return Query::run(db, QString::fromUtf8(kDeleteHeader), {mirrorKayno});
}
