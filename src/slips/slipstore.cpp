#include "slips/slipstore.h"

#include "data/auditlog.h"
#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "slips/transfermirror.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const char* const kHeader = R"(
    SELECT * FROM TISLEM WHERE KAYNO = ?)";

const char* const kLines = R"(
    SELECT KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO, ACIK, GHARNO, ESICIL
    FROM TASHAR WHERE KAYNO = ? ORDER BY HARNO)";

const char* const kLine = R"(
    SELECT KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO, ACIK, GHARNO, ESICIL
    FROM TASHAR WHERE KAYNO = ? AND HARNO = ?)";

const char* const kInsertLine = R"(
    INSERT INTO TASHAR (HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO, ACIK, GHARNO, ESICIL,
                        KAYNO, HARNO)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

const char* const kUpdateLine = R"(
    UPDATE TASHAR SET HESKOD = ?, SICIL = ?, OLCU = ?, MIKTAR = ?, BFIYAT = ?, KDVOR = ?, KDV = ?,
                      ISKONTO = ?, ACIK = ?, GHARNO = ?, ESICIL = ?
    WHERE KAYNO = ? AND HARNO = ?)";

const char* const kDeleteLine = R"(
    DELETE FROM TASHAR WHERE KAYNO = ? AND HARNO = ?)";

const char* const kSetRegistryNumber = R"(
    UPDATE TASHAR SET SICIL = ? WHERE KAYNO = ? AND HARNO = ?)";

// The totals are summed here line by line as fixed-point amounts, so that the goods total is the
// sum of the line amounts as they print.
const char* const kTotals = R"(
    SELECT MIKTAR, BFIYAT, KDV, ISKONTO FROM TASHAR WHERE KAYNO = ?)";

const char* const kUnitOfficial = R"(
    SELECT KKYET, KKGOR FROM BIRIM WHERE BKOD = ?)";

const char* const kFirstUnitOfficial = R"(
    SELECT KKYET, KKGOR FROM BIRIM ORDER BY BIRIM ROWS 1)";

// Deleting a slip.
const char* const kSlipForDeletion = R"(
    SELECT FISNO, TUR, TARIH FROM TISLEM WHERE KAYNO = ?)";

const char* const kCustodyOfEntry = R"(
    SELECT COUNT(*) SAY FROM TASHAR
    WHERE HESKOD NOT LIKE '15%' AND KAYNO = ? AND SICIL > 0 AND SICIL IN (SELECT SICIL FROM ZIMHAR))";

const char* const kHasDetails = R"(
    SELECT COUNT(*) SAY FROM DUSUM WHERE KAYNO = ?)";

const char* const kDeleteDetails = R"(
    DELETE FROM DUSUM WHERE KAYNO = ?)";

const char* const kTakenNumbers = R"(
    SELECT HESKOD, ESICIL FROM TASHAR WHERE KAYNO = ?)";

const char* const kGiveBack = R"(
    UPDATE TASHAR SET SICIL = ESICIL, ESICIL = 0
    WHERE KAYNO <> ? AND HESKOD = ? AND ESICIL = ? AND SICIL = 0)";

const char* const kDeleteLines = R"(
    DELETE FROM TASHAR WHERE KAYNO = ?)";

const char* const kDeleteHeader = R"(
    DELETE FROM TISLEM WHERE KAYNO = ?)";

QVariant nullable(const QString& text)
{
    return text;
}

SlipLine lineFrom(const QSqlQuery& q)
{
    SlipLine l;
    l.kayno = q.value(0).toInt();
    l.harno = q.value(1).toInt();
    l.heskod = q.value(2).toString();
    l.sicil = q.value(3).toInt();
    l.olcu = q.value(4).toString();
    l.miktar = Currency::fromVariant(q.value(5));
    l.bfiyat = Currency::fromVariant(q.value(6));
    l.kdvor = Currency::fromVariant(q.value(7));
    l.kdv = Currency::fromVariant(q.value(8));
    l.iskonto = Currency::fromVariant(q.value(9));
    l.acik = q.value(10).toString();
    l.gharno = q.value(11).toInt();
    l.esicil = q.value(12).toInt();
    l.stored = true;
    l.dirty = false;
    return l;
}

} // namespace

const QString SlipStore::wrongYearMessage = QStringLiteral("Fiş tarihi Çalışma Yılından farklı olamaz");
const QString SlipStore::emptySlipMessage = QStringLiteral("Fiş Hareketi Girmelisiniz.");
const QString SlipStore::quantityNotPositiveMessage = QStringLiteral("DİKKAT! Miktar sıfırdan büyük olmalıdır.");
const QString SlipStore::negativeAmountMessage = QStringLiteral("DİKKAT! Fiyat ve iskonto eksi olamaz.");
const QString SlipStore::tooLargeMessage =
    QStringLiteral("DİKKAT! Miktar, fiyat ve tutar 10.000.000.000.000'dan küçük olmalıdır.");

Currency SlipStore::largestAmount()
{
    return Currency::fromRaw(qint64(10'000'000'000'000) * Currency::scale - 1);
}

QString SlipStore::quantityRefusal(Currency quantity)
{
    if (quantity > largestAmount())
        return tooLargeMessage;
    return quantity > Currency() ? QString() : quantityNotPositiveMessage;
}

const QString SlipStore::rateOutOfRangeMessage = QStringLiteral("Dikkat! KDV Oranı 0 ile 100 arasında olmalıdır..");

QString SlipStore::rateRefusal(Currency rate)
{
    return rate < Currency() || rate > Currency::fromInt(100) ? rateOutOfRangeMessage : QString();
}

QString SlipStore::priceRefusal(Currency priceOrDiscount)
{
    if (priceOrDiscount > largestAmount())
        return tooLargeMessage;
    return priceOrDiscount < Currency() ? negativeAmountMessage : QString();
}

QString SlipStore::lineAmountsRefusal() const
{
    for (const SlipLine& line : lines) {
        if (line.heskod.isEmpty())
            continue; // never stored
        QString refusal = quantityRefusal(line.miktar);
        if (refusal.isEmpty())
            refusal = priceRefusal(line.bfiyat);
        if (refusal.isEmpty())
            refusal = priceRefusal(line.iskonto);
        if (refusal.isEmpty() && (line.miktar * line.bfiyat > largestAmount() || line.kdv > largestAmount()))
            refusal = tooLargeMessage;
        if (!refusal.isEmpty())
            return refusal;
    }
    if (totals.goods > largestAmount() || totals.general > largestAmount())
        return tooLargeMessage;
    return {};
}

const QString SlipStore::deleteQuestion =
    QStringLiteral("DİKKAT! Bu Taşınır İşlem Bilgileri Silinecektir.Onaylıyormusunuz");
const QString SlipStore::inCustodyMessage = QStringLiteral("DİKKAT! Bu Taşınır Zimmetli Olduğundan silemezsiniz..");
const QString SlipStore::changedElsewhereMessage =
    QStringLiteral("DİKKAT! Bu fiş başka bir bilgisayarda değiştiriliyor. Değişikliğiniz kaydedilmedi.");
const QString SlipStore::busyMessage =
    QStringLiteral("DİKKAT! Bu taşınır şu anda başka bir bilgisayarda kaydediliyor. Fiş kaydedilmedi.");

QString SlipStore::messageOf(const DbError& error)
{
    return error.isLockConflict() ? changedElsewhereMessage : error.text();
}

SlipStore::SlipStore(Session& session, SlipKind kind) : m_session(session), m_kind(kind), m_numbering(session) {}

QString SlipStore::dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

void SlipStore::reset()
{
    header.clear();
    lines.clear();
    totals = {};
    m_mode = 0;
    m_headerStored = false;
}

DbError SlipStore::openNew()
{
    reset();
    m_openedMode = 0;
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    const auto kayno = Generators::next(db, QStringLiteral("GEN_TKAYNO"), &e);
    if (!kayno)
        return e;
    const TanimRow& t = m_session.tanim;
    header.set(QStringLiteral("KAYNO"), int(*kayno));
    header.set(QStringLiteral("FISNO"), 0);
    header.set(QStringLiteral("TUR"), SlipKinds::letter(m_kind));
    header.set(QStringLiteral("TARIH"), m_session.clock().today());
    header.set(QStringLiteral("TUTAR"), Currency().toVariant());
    header.set(QStringLiteral("ILKOD"), t.ilkod);
    header.set(QStringLiteral("ILCEKD"), t.ilcekd);
    const QString unit = m_session.user.restricted() ? m_session.user.unitRestriction : t.akbkod;
    header.set(QStringLiteral("BKOD"), unit);
    header.set(QStringLiteral("AKOD"), t.akakod);
    header.set(QStringLiteral("MKOD"), t.amkod);
    header.set(QStringLiteral("CESKOD"), SlipKinds::defaultCeskod(m_kind));
    // The control official of the slip's unit (of the first unit when it has none yet).
    Query q(db);
    if (!q.exec(QString::fromUtf8(kUnitOfficial), {unit}))
        return q.error();
    if (!q.next()) {
        if (!q.exec(QString::fromUtf8(kFirstUnitOfficial)))
            return q.error();
        q.next();
    }
    header.set(QStringLiteral("TKADSOY"), q.value(0).toString());
    header.set(QStringLiteral("TKGOR"), q.value(1).toString());
    return {};
}

DbError SlipStore::openExisting(int kayno)
{
    reset();
    m_openedMode = 1;
    QSqlQuery q(m_session.dm().mainConnection());
    q.setForwardOnly(true);
    q.prepare(QString::fromUtf8(kHeader));
    q.addBindValue(kayno);
    if (!q.exec())
        return DbError::fromQuery(q);
    if (!q.next())
        return DbError::plain(QStringLiteral("slip %1 not found").arg(kayno));
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        header.set(r.fieldName(i).toUpper(), q.value(i));
    m_mode = 1;
    m_headerStored = true;
    if (DbError e = reloadLines())
        return e;
    return recomputeTotals();
}

DbError SlipStore::reloadLines()
{
    lines.clear();
    QSqlQuery q(m_session.dm().mainConnection());
    q.setForwardOnly(true);
    q.prepare(QString::fromUtf8(kLines));
    q.addBindValue(header.kayno());
    if (!q.exec())
        return DbError::fromQuery(q);
    while (q.next())
        lines << lineFrom(q);
    return {};
}

DbError SlipStore::readLine(int harno, SlipLine* line) const
{
    QSqlQuery q(m_session.dm().mainConnection());
    q.setForwardOnly(true);
    q.prepare(QString::fromUtf8(kLine));
    q.addBindValue(header.kayno());
    q.addBindValue(harno);
    if (!q.exec())
        return DbError::fromQuery(q);
    if (!q.next())
        return DbError::plain(QStringLiteral("line %1 not found").arg(harno));
    *line = lineFrom(q);
    return {};
}

int SlipStore::appendLine()
{
    SlipLine l;
    l.kayno = header.kayno();
    lines << l;
    return int(lines.size()) - 1;
}

int SlipStore::rowOfHarno(int harno) const
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).harno == harno && harno != 0)
            return i;
    return -1;
}

DbError SlipStore::storeLine(SlipLine& line)
{
    QSqlDatabase db = m_session.dm().mainConnection();
    line.kayno = header.kayno();
    if (line.harno == 0) {
        DbError e;
        const auto harno = Generators::next(db, QStringLiteral("GEN_THARNO"), &e);
        if (!harno)
            return e;
        line.harno = int(*harno);
    }
    const QVariantList values{line.heskod,
                              line.sicil,
                              nullable(line.olcu),
                              line.miktar.toVariant(),
                              line.bfiyat.toVariant(),
                              line.kdvor.toVariant(),
                              line.kdv.toVariant(),
                              line.iskonto.toVariant(),
                              nullable(line.acik),
                              line.gharno,
                              line.esicil,
                              line.kayno,
                              line.harno};
    if (DbError e = Query::run(db, QString::fromUtf8(line.stored ? kUpdateLine : kInsertLine), values)) {
        // Another workstation holds the line: the change is not stored and the line shows again
        // what is stored.
        SlipLine stored;
        if (e.isLockConflict() && line.stored && !readLine(line.harno, &stored))
            line = stored;
        return e;
    }
    line.stored = true;
    line.dirty = false;
    return {};
}

DbError SlipStore::postLine(int row, PostResult* result)
{
    if (result)
        *result = PostResult::Unchanged;
    if (row < 0 || row >= lines.size() || !lines.at(row).dirty)
        return {};
    SlipLine& line = lines[row];
    if (line.heskod.trimmed().isEmpty()) {
        if (result)
            *result = PostResult::Cancelled;
        if (!line.stored) {
            lines.removeAt(row);
            return {};
        }
        SlipLine stored;
        if (DbError e = readLine(line.harno, &stored))
            return e;
        line = stored;
        return {};
    }
    if (DbError e = m_session.dm().checkBooksWrite())
        return e;
    if (DbError e = storeLine(line))
        return e;
    if (result)
        *result = PostResult::Stored;
    return {};
}

DbError SlipStore::postPending()
{
    for (int row = 0; row < lines.size();) {
        const int before = int(lines.size());
        if (DbError e = postLine(row))
            return e;
        if (lines.size() == before)
            ++row;
    }
    return {};
}

DbError SlipStore::deleteLine(int row)
{
    if (row < 0 || row >= lines.size())
        return {};
    const SlipLine& line = lines.at(row);
    if (line.stored) {
        if (DbError e = m_session.dm().checkBooksWrite())
            return e;
        if (DbError e = Query::run(m_session.dm().mainConnection(), QString::fromUtf8(kDeleteLine),
                                   {header.kayno(), line.harno}))
            return e;
    }
    lines.removeAt(row);
    return {};
}

DbError SlipStore::recomputeTotals()
{
    if (DbError e = postPending())
        return e;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kTotals), {header.kayno()}))
        return q.error();
    Currency goods, vat, quantity, discount;
    int count = 0;
    while (q.next()) {
        const Currency miktar = Currency::fromVariant(q.value(0));
        goods += miktar * Currency::fromVariant(q.value(1));
        vat += Currency::fromVariant(q.value(2));
        quantity += miktar;
        discount += Currency::fromVariant(q.value(3));
        ++count;
    }
    totals = SlipArithmetic::totals(goods, vat, quantity, count, discount);
    header.set(QStringLiteral("TUTAR"), totals.general.toVariant());
    return {};
}

SlipStore::Outcome SlipStore::checks(bool forPrint, const QuantityCheck& quantityCheck) const
{
    Outcome o;
    if (header.tarih().year() != m_session.workingYear.toInt()) {
        o.messages << wrongYearMessage;
        return o;
    }
    if (const QString refusal = lineAmountsRefusal(); !refusal.isEmpty()) {
        o.messages << refusal;
        return o;
    }
    if (totals.general <= Currency()) {
        o.messages << emptySlipMessage;
        // The service user may store an entry slip worth nothing, never one worth less.
        const bool serviceUserGoesOn =
            !forPrint && m_kind == SlipKind::Entry && m_session.user.isServiceUser() && totals.general == Currency();
        if (!serviceUserGoesOn)
            return o;
    }
    if (quantityCheck) {
        const QString refusal = quantityCheck();
        if (!refusal.isEmpty()) {
            o.messages << refusal;
            return o;
        }
    }
    o.done = true;
    return o;
}

DbError SlipStore::issueRegistryNumbers()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    for (SlipLine& line : lines) {
        if (line.heskod.isEmpty() || CodePlan::isConsumable1(line.heskod) || line.sicil != 0)
            continue;
        DbError e;
        const auto sicil = Generators::next(db, QStringLiteral("GEN_SICIL"), &e);
        if (!sicil)
            return e;
        line.sicil = int(*sicil);
        if (line.stored && !line.dirty) {
            if (DbError u = Query::run(db, QString::fromUtf8(kSetRegistryNumber), {line.sicil, line.kayno, line.harno}))
                return u;
        } else {
            line.dirty = true;
        }
    }
    return {};
}

DbError SlipStore::storeHeader()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    QStringList names;
    QVariantList values;
    for (const QString& column : SlipHeader::columns()) {
        if (column == QLatin1String("KAYNO") || !header.values().contains(column))
            continue;
        names << column;
        values << header.value(column);
    }
    values << header.kayno();
    QString sql;
    if (m_headerStored) {
        sql = QStringLiteral("UPDATE TISLEM SET %1 = ? WHERE KAYNO = ?").arg(names.join(QStringLiteral(" = ?, ")));
    } else {
        QStringList marks;
        for (int i = 0; i <= names.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO TISLEM (%1, KAYNO) VALUES (%2)")
                  .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    if (DbError e = Query::run(db, sql, values))
        return e;
    m_headerStored = true;
    return {};
}

DbError SlipStore::storeSlip()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    const SlipHeader headerBefore = header;
    const QList<SlipLine> linesBefore = lines;
    const int modeBefore = m_mode;
    const bool storedBefore = m_headerStored;
    auto restore = [&] {
        header = headerBefore;
        lines = linesBefore;
        m_mode = modeBefore;
        m_headerStored = storedBefore;
    };

    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (unit.error())
        return unit.error();
    std::function<DbError(const DbError&)> fail = [&](const DbError& e) {
        restore();
        return e;
    };

    if (m_mode == 0 && header.fisno() == 0) {
        DbError e;
        const SlipNumbering::Request request{m_kind, header.bkod(), header.kayno(),
                                             m_kind == SlipKind::Transfer ? header.text(QStringLiteral("GBKOD"))
                                                                          : QString()};
        const auto fisno = m_numbering.assign(request, &e);
        if (!fisno)
            return fail(e);
        header.set(QStringLiteral("FISNO"), *fisno);
        // From here a failure gives the number back; the slip is numbered afresh next time.
        fail = [&](const DbError& e) {
            restore();
            m_numbering.release(header.kayno());
            return e;
        };
    }
    // A pending line without code is cancelled, not stored.
    for (int row = int(lines.size()) - 1; row >= 0; --row) {
        if (lines.at(row).dirty && lines.at(row).heskod.trimmed().isEmpty()) {
            if (DbError e = postLine(row))
                return fail(e);
        }
    }
    if (m_kind == SlipKind::Entry) {
        if (DbError e = issueRegistryNumbers())
            return fail(e);
    }
    if (DbError e = postPending())
        return fail(e);
    if (DbError e = storeHeader())
        return fail(e);
    if (m_extraStore) {
        if (DbError e = m_extraStore())
            return fail(e);
    }
    unit.release();
    m_mode = 1;
    return {};
}

void SlipStore::setAudit(const QString& section, std::function<QString()> text)
{
    m_auditSection = section;
    m_auditText = std::move(text);
}

QString SlipStore::auditSection() const
{
    if (!m_auditSection.isEmpty())
        return m_auditSection;
    return (m_kind == SlipKind::WriteOff || m_kind == SlipKind::Transfer) ? QStringLiteral("DÜŞÜM")
                                                                          : QStringLiteral("T.İŞLEM");
}

QString SlipStore::auditText() const
{
    if (m_auditText)
        return m_auditText();
    const QString lead = (m_kind == SlipKind::WriteOff || m_kind == SlipKind::Transfer) ? QStringLiteral(" Fiş No:")
                                                                                        : QStringLiteral("Fiş No:");
    return lead + QString::number(header.fisno()) + QStringLiteral(" Tar:") + dateText(header.tarih()) +
           QStringLiteral(" Açık:") + header.acik();
}

SlipStore::Outcome SlipStore::save(const QuantityCheck& quantityCheck)
{
    Outcome o;
    if ((o.error = recomputeTotals()))
        return o;
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if ((o.error = unit.error()))
        return o;
    o = checks(false, quantityCheck);
    if (!o.done)
        return o;
    o.done = false;
    if ((o.error = storeSlip()))
        return o;
    AuditLog::writeAudit(m_session, auditText(), auditSection(),
                         m_openedMode == 0 ? AuditLog::Kind::New : AuditLog::Kind::Change);
    // The slip keeps its number's claim for as long as it exists. A failed commit keeps it too:
    // the slip stays in the open transaction, and F6 gives the number back.
    if ((o.error = unit.commit()))
        return o;
    o.done = true;
    return o;
}

SlipStore::Outcome SlipStore::printChecks(const QuantityCheck& quantityCheck)
{
    Outcome o;
    if ((o.error = recomputeTotals()))
        return o;
    // What the quantity check holds stays held for the print's store, or is let go on a refusal.
    SaveUnit unit(m_session.dm());
    if ((o.error = unit.error()))
        return o;
    o = checks(true, quantityCheck);
    if (o.done)
        unit.release();
    return o;
}

DbError SlipStore::cancel()
{
    const int kayno = header.kayno();
    reset();
    DataModule& dm = m_session.dm();
    DbError e;
    if (dm.inTransaction())
        e = dm.rollback();
    // Only the claim of a slip that was never committed goes (a new or printed slip); an existing
    // slip opened for change keeps its number.
    m_numbering.release(kayno);
    return e;
}

SlipStore::DeleteOutcome SlipStore::deleteSlip(Session& session, int kayno, const QString& counterpart)
{
    DeleteOutcome o;
    QSqlDatabase db = session.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kSlipForDeletion), {kayno})) {
        o.error = q.error();
        return o;
    }
    if (!q.next()) {
        o.error = DbError::plain(QStringLiteral("slip %1 not found").arg(kayno));
        return o;
    }
    const int fisno = q.value(0).toInt();
    const QString tur = q.value(1).toString();
    const QDate tarih = q.value(2).toDate();
    q.close();

    DbError e;
    if (tur == QLatin1String("G")) {
        // Alone, a transfer's mirror would leave the transfer pointing at nothing and the goods
        // off both units' books.
        const int transfer = TransferMirror::transferOf(db, kayno, &e);
        if (e) {
            o.error = e;
            return o;
        }
        if (transfer > 0) {
            o.message = TransferMirror::mirrorDeletionMessage;
            return o;
        }
        const int inCustody = Query::scalar(db, QString::fromUtf8(kCustodyOfEntry), {kayno}, &e).toInt();
        if (e) {
            o.error = e;
            return o;
        }
        if (inCustody > 0) {
            o.message = inCustodyMessage;
            return o;
        }
    }

    // A transfer goes with its mirror entry, unless the receiving unit has used what it brought.
    int mirror = 0;
    if (tur == QLatin1String("B")) {
        mirror = TransferMirror::mirrorOf(db, kayno, &e);
        const bool used = !e && mirror > 0 && TransferMirror::usedAtReceiver(db, mirror, &e);
        if (e) {
            o.error = e;
            return o;
        }
        if (used) {
            o.message = TransferMirror::usedMessage;
            return o;
        }
    }

    SaveUnit unit(session.dm(), SaveUnit::Writes::Books);
    if ((o.error = unit.error()))
        return o;
    SlipNumbering numbering(session);
    if ((o.error = numbering.dropWithSlip(kayno)))
        return o;
    if (mirror > 0) {
        if ((o.error = numbering.dropWithSlip(mirror)) || (o.error = TransferMirror::remove(db, mirror)))
            return o;
    }
    const int details = Query::scalar(db, QString::fromUtf8(kHasDetails), {kayno}, &e).toInt();
    if (e) {
        o.error = e;
        return o;
    }
    if (details > 0) {
        // Write-off and transfer details go with the slip, and each registry number the slip took
        // out goes back to the line it was taken from.
        if ((o.error = Query::run(db, QString::fromUtf8(kDeleteDetails), {kayno})))
            return o;
        QList<std::pair<QString, int>> taken;
        if (!q.exec(QString::fromUtf8(kTakenNumbers), {kayno})) {
            o.error = q.error();
            return o;
        }
        while (q.next())
            taken.append({q.value(0).toString(), q.value(1).toInt()});
        q.close();
        for (const auto& [heskod, esicil] : taken) {
            if (esicil <= 0)
                continue;
            if ((o.error = Query::run(db, QString::fromUtf8(kGiveBack), {kayno, heskod, esicil})))
                return o;
        }
    }
    if ((o.error = Query::run(db, QString::fromUtf8(kDeleteLines), {kayno})))
        return o;
    if ((o.error = Query::run(db, QString::fromUtf8(kDeleteHeader), {kayno})))
        return o;
    AuditLog::writeAudit(session,
                         QStringLiteral("Fiş No:") + QString::number(fisno) + QStringLiteral(" Tar:") +
                             dateText(tarih) + QStringLiteral(" Açık:") + counterpart,
                         QStringLiteral("T.İŞLEM"), AuditLog::Kind::Delete);
    if ((o.error = unit.commit()))
        return o;
    // A claim the main transaction could not see (a slip numbered after it began) goes now.
    numbering.release(kayno);
    o.deleted = true;
    return o;
}
