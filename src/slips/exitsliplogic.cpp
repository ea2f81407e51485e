/*
 * Reads the exit slip's choice lists and keeps each line from issuing more than its code and unit
 * price still has in stock. A single line's availability comes from one two-figure query. The save
 * and print check first holds the matching entry lines through holdEntryLines, then reads all
 * codes in grouped chunks and draws the lines down in order. Typed quantities and numbers pass the
 * SlipStore refusal rules before a line changes, and changes to lines end by recomputing the
 * totals.
 */
#include "slips/exitsliplogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QHash>
#include <QPair>

namespace {

// Exit kinds only (TUR 'Ç'), ordered by code; the other lists are ordered by name.
const char* const kKinds = R"(SELECT CESKOD, CESIT FROM CESIT WHERE TUR = 'Ç' ORDER BY CESKOD)";
const char* const kUnits = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BIRIM)";
const char* const kWarehouses = R"(SELECT AKOD, AMBAR FROM AMBAR ORDER BY AMBAR)";
const char* const kSubUnits = R"(SELECT BDKOD, BIRDET FROM BIRDET WHERE BKOD = ? ORDER BY BIRDET)";
const char* const kControlOfficial = R"(SELECT KKYET, KKGOR FROM BIRIM WHERE BKOD = ?)";
const char* const kEntryNote = R"(SELECT ACIK FROM TASHAR WHERE HARNO = ?)";
// Entered on entry slips and issued on the other exit slips, at one code and unit price, over
// all units and warehouses. Opening-inventory slips do not count. Quantities add up as
// NUMERIC(18,4), the fixed point of Currency.
const char* const kEnteredAndIssued = R"(
    SELECT
      (SELECT SUM(CAST(H.MIKTAR AS NUMERIC(18,4))) FROM TASHAR H JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
       WHERE T.TUR = 'G' AND H.HESKOD = ? AND H.BFIYAT = ?),
      (SELECT SUM(CAST(H.MIKTAR AS NUMERIC(18,4))) FROM TASHAR H JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
       WHERE T.TUR = 'Ç' AND H.HESKOD = ? AND H.BFIYAT = ? AND T.KAYNO <> ?)
    FROM RDB$DATABASE)";

// The same figures for several codes at once, per code and unit price: "?" stands for each code.
const char* const kEnteredAndIssuedByCode = R"(
    SELECT H.HESKOD, H.BFIYAT,
           SUM(IIF(T.TUR = 'G', CAST(H.MIKTAR AS NUMERIC(18,4)), 0)),
           SUM(IIF(T.TUR = 'Ç' AND T.KAYNO <> ?, CAST(H.MIKTAR AS NUMERIC(18,4)), 0))
    FROM TASHAR H JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
    WHERE T.TUR IN ('G', 'Ç') AND H.HESKOD IN (%1)
    GROUP BY H.HESKOD, H.BFIYAT)";

// Holds the entry lines of one code at one unit price (see SlipWindowLogic::holdEntryLines).
const char* const kHoldStock = R"(
    UPDATE TASHAR H SET H.SICIL = H.SICIL
    WHERE H.HESKOD = ? AND H.BFIYAT = ?
      AND EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = H.KAYNO AND T.TUR = 'G'))";

const char* const kEntryHeader = R"(SELECT MKTAR, BELTAR, BELSAY, MKSAY FROM TISLEM WHERE KAYNO = ?)";
// Only lines whose code begins with 150 come over, in their entry order.
const char* const kEntryLines = R"(
    SELECT HARNO, HESKOD, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, ISKONTO FROM TASHAR
    WHERE HESKOD LIKE '150%' AND KAYNO = ? ORDER BY HARNO)";

// Returns each row's first column as key and second as text; a failed statement writes e and
// returns an empty list, while success leaves e untouched, so several calls can share one error.
QList<ExitSlipLogic::Choice> readChoices(QSqlDatabase db, const char* sql, const QVariantList& values, DbError* e)
{
    QList<ExitSlipLogic::Choice> list;
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql), values)) {
        *e = q.error();
        return list;
    }
    while (q.next())
        list << ExitSlipLogic::Choice{q.value(0), q.text(1)};
    return list;
}

} // namespace

const QString ExitSlipLogic::tooMuchMessage = QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...");
const QString ExitSlipLogic::importNotEmptyMessage =
    QStringLiteral("DİKKAT! Aktarma işleminin yapılabilmesi için fiş içeriği boş olmalıdır.");
const QString ExitSlipLogic::importNothingMessage = QStringLiteral("Aktarılacak Hesap Bulunamadı");
const QString ExitSlipLogic::importDoneMessage = QStringLiteral("Aktarma işlemi sona erdi");

ExitSlipLogic::ExitSlipLogic(Session& session) : SlipWindowLogic(session, SlipKind::Exit) {}

DbError ExitSlipLogic::prepare(int mode, int kayno)
{
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    kinds = readChoices(db, kKinds, {}, &e);
    units = readChoices(db, kUnits, {}, &e);
    warehouses = readChoices(db, kWarehouses, {}, &e);
    // Checked once after all three lists; a failure in any of them stops the opening.
    if (e)
        return e;
    if ((e = mode == 0 ? m_store.openNew() : m_store.openExisting(kayno)))
        return e;
    // Defaults apply only to a new slip; an opened slip keeps what is stored.
    if (mode == 0) {
        header().set(QStringLiteral("CESKOD"), 10);
        header().set(QStringLiteral("GBKOD"), header().bkod());
        header().set(QStringLiteral("ILGNO"), 0);
    }
    if ((e = loadSubUnits()))
        return e;
    return m_store.recomputeTotals();
}

DbError ExitSlipLogic::loadSubUnits()
{
    DbError e;
    subUnits = readChoices(m_session.dm().mainConnection(), kSubUnits, {header().bkod()}, &e);
    return e;
}

void ExitSlipLogic::setUnit(const QString& bkod)
{
    header().set(QStringLiteral("BKOD"), bkod);
    // The unit's control official is copied only into an empty name, so a typed one is kept; a
    // failed or empty lookup leaves both fields as they were.
    if (header().text(QStringLiteral("TKADSOY")).isEmpty()) {
        Query q(m_session.dm().mainConnection());
        if (q.exec(QString::fromUtf8(kControlOfficial), {bkod}) && q.next()) {
            header().set(QStringLiteral("TKADSOY"), q.text(0));
            header().set(QStringLiteral("TKGOR"), q.text(1));
        }
    }
    // The sub-unit list follows the new unit; a read error is shown but the unit change stays.
    show(loadSubUnits());
}

bool ExitSlipLogic::rateEditable() const
{
    return m_session.user.isServiceUser();
}

QString ExitSlipLogic::entryNote(int row) const
{
    // Rows outside the slip and lines with no entry line behind them (gharno 0, as takeStock sets)
    // give an empty note.
    if (row < 0 || row >= m_store.lines.size() || m_store.lines.at(row).gharno <= 0)
        return {};
    return Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kEntryNote), {m_store.lines.at(row).gharno})
        .toString();
}

Currency ExitSlipLogic::available(int row, DbError* error) const
{
    const SlipLine& line = m_store.lines.at(row);
    Query q(m_session.dm().mainConnection());
    const QVariant price = line.bfiyat.toVariant();
    if (!q.exec(QString::fromUtf8(kEnteredAndIssued),
                {line.heskod, price, line.heskod, price, m_store.header.kayno()}) ||
        !q.next()) {
        if (error)
            *error = q.error();
        return {};
    }
    return Currency::fromVariant(q.value(0)) - Currency::fromVariant(q.value(1)) - takenByOtherLines(row);
}

bool ExitSlipLogic::typeQuantity(int row, Currency quantity)
{
    if (row < 0 || row >= lines().size())
        return false;
    // The quantity's own rules are checked before any database read.
    if (const QString refusal = SlipStore::quantityRefusal(quantity); !refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    DbError e;
    const Currency free = available(row, &e);
    if (e) {
        show(e);
        return false;
    }
    // Lowering a line is always allowed, even on a slip that takes more than is there.
    if (quantity > free && quantity > lines().at(row).miktar) {
        // Refused only when the new quantity exceeds both the available amount and the line's
        // previous quantity: with 5 available and the line at 8, typing 7 passes and 9 is refused.
        m_session.messages().show(tooMuchMessage);
        return false;
    }
    SlipLine& line = lines()[row];
    line.miktar = quantity;
    line.dirty = true;
    // VAT follows the new quantity before the totals are summed, so the totals see it.
    recomputeVat(line);
    recomputeTotals();
    return true;
}

bool ExitSlipLogic::typeQuantityText(int row, const QString& text)
{
    // Parsing is left to typeNumber; the lambda carries row so the parsed value reaches
    // typeQuantity with all its checks.
    return typeNumber(row, text, [this, row](Currency quantity) { return typeQuantity(row, quantity); });
}

bool ExitSlipLogic::typeNumberText(int row, Field field, const QString& text)
{
    return typeNumber(row, text, [this, row, field](Currency value) { return setNumber(row, field, value); });
}

bool ExitSlipLogic::setNumber(int row, Field field, Currency value)
{
    if (row < 0 || row >= lines().size())
        return false;
    // A rate from a user who may not edit it is refused without a message.
    if (field == Field::Rate && !rateEditable())
        return false;
    // Discount and VAT amount are no more negative than a price; a rate stays a percentage.
    const QString refusal = field == Field::Rate ? SlipStore::rateRefusal(value) : SlipStore::priceRefusal(value);
    if (!refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    SlipLine& line = lines()[row];
    switch (field) {
    case Field::Discount:
        line.iskonto = value;
        break;
    case Field::Rate:
        line.kdvor = value;
        break;
    // A typed VAT amount is rounded to two decimals and kept: recomputeVat is skipped for it
    // below, so no derived amount overwrites it.
    case Field::Vat:
        line.kdv = value.roundTo2();
        break;
    }
    line.dirty = true;
    if (field != Field::Vat)
        recomputeVat(line);
    recomputeTotals();
    return true;
}

void ExitSlipLogic::takeStock(int row, const StockChoice& choice)
{
    if (row < 0 || row >= lines().size())
        return;
    SlipLine& line = lines()[row];
    line.heskod = choice.heskod;
    line.olcu = choice.olcu;
    // The quantity starts at the lot's whole available amount; lowering it later through
    // typeQuantity needs no stock check.
    line.miktar = choice.available;
    line.bfiyat = choice.bfiyat;
    line.iskonto = choice.iskonto;
    line.kdvor = choice.kdvor;
    line.sicil = 0;
    line.gharno = 0; // taken from the stock list: no entry line behind it
    line.dirty = true;
    recomputeVat(line);
    recomputeTotals();
}

QString ExitSlipLogic::stockRefusal(QSqlDatabase db) const
{
    // One grouped statement for every code of the slip, then the lines in order.
    QStringList codes;
    for (const SlipLine& line : m_store.lines)
        if (!line.heskod.isEmpty() && !codes.contains(line.heskod))
            codes << line.heskod;
    // Maps each code and unit price to entered minus issued on other exit slips; one code may
    // appear under several prices.
    QHash<QPair<QString, Currency>, Currency> free;
    // At most 500 codes per statement, each with the slip's kayno first for the T.KAYNO <> ? test:
    // 1200 codes run three statements of 500, 500 and 200.
    for (qsizetype from = 0; from < codes.size(); from += 500) {
        const QStringList chunk = codes.mid(from, 500);
        QStringList marks;
        QVariantList values{m_store.header.kayno()};
        for (const QString& code : chunk) {
            marks << QStringLiteral("?");
            values << code;
        }
        Query q(db);
        if (!q.exec(QString::fromUtf8(kEnteredAndIssuedByCode).arg(marks.join(QLatin1Char(','))), values))
            return q.error().text();
        while (q.next())
            free[{q.text(0), Currency::fromVariant(q.value(1))}] +=
                Currency::fromVariant(q.value(2)) - Currency::fromVariant(q.value(3));
    }
    // Lines draw down the shared amount in slip order, so lines of the same code and price
    // together cannot exceed it: with 6 free and two lines of 4, the first leaves 2 and the second
    // goes to −2 and is refused. A pair with no stock row starts from a default Currency.
    for (const SlipLine& line : m_store.lines) {
        Currency& left = free[{line.heskod, line.bfiyat}];
        left -= line.miktar;
        if (left < Currency())
            return tooMuchMessage;
    }
    return {};
}

QString ExitSlipLogic::quantityCheck()
{
    // One code and price per coded line, repeats included, for holdEntryLines to hold the matching
    // entry lines with kHoldStock.
    QList<QVariantList> lots;
    for (const SlipLine& line : lines())
        if (!line.heskod.isEmpty())
            lots << QVariantList{line.heskod, line.bfiyat.toVariant()};
    DbError e;
    // Held: the count is read on the main connection under the hold. Contended: the committed data
    // is read only to give a stock refusal if there is one, otherwise the busy message, so the
    // slip is refused either way. Failed: the hold's error text is returned.
    switch (holdEntryLines(kHoldStock, lots, &e)) {
    case Hold::Held:
        return stockRefusal(m_session.dm().mainConnection());
    case Hold::Contended: {
        const QSqlDatabase committed = committedDb(&e);
        const QString refusal = e ? QString() : stockRefusal(committed);
        return refusal.isEmpty() ? SlipStore::busyMessage : refusal;
    }
    case Hold::Failed:
        break;
    }
    return e.text();
}

bool ExitSlipLogic::importEntrySlip(const std::function<int(const QString&)>& finder)
{
    Messages& messages = m_session.messages();
    // Only a total above zero counts as not empty.
    if (m_store.totals.general > Currency()) {
        messages.show(importNotEmptyMessage);
        return false;
    }
    // Without a finder, or with a result of 0 or less, nothing changes and no message is shown.
    const int entry = finder ? finder(header().bkod()) : 0;
    if (entry <= 0)
        return false;
    QSqlDatabase db = m_session.dm().mainConnection();
    // ILGNO is set once an entry slip is chosen, before its header and lines are read, and stays
    // even when no lines come over.
    header().set(QStringLiteral("ILGNO"), entry);
    Query h(db);
    if (h.exec(QString::fromUtf8(kEntryHeader), {entry}) && h.next()) {
        // Null dates on the entry slip leave this slip's dates alone; BELSAY and MKSAY are copied
        // as read, null included.
        if (!h.value(0).isNull())
            header().set(QStringLiteral("MKTAR"), h.value(0));
        if (!h.value(1).isNull())
            header().set(QStringLiteral("BELTAR"), h.value(1));
        header().set(QStringLiteral("BELSAY"), h.value(2));
        header().set(QStringLiteral("MKSAY"), h.value(3));
    }
    Query q(db);
    if (!q.exec(QString::fromUtf8(kEntryLines), {entry})) {
        show(q.error());
        return false;
    }
    // Each row becomes a new line keeping the entry line's HARNO in gharno, so entryNote can find
    // its note; VAT is taken as stored, and the quantities are not checked against stock here.
    bool any = false;
    while (q.next()) {
        any = true;
        const int row = m_store.appendLine();
        SlipLine& line = lines()[row];
        line.gharno = q.value(0).toInt();
        line.heskod = q.text(1);
        line.olcu = q.text(2);
        line.sicil = 0;
        line.miktar = Currency::fromVariant(q.value(3));
        line.bfiyat = Currency::fromVariant(q.value(4));
        line.kdvor = Currency::fromVariant(q.value(5));
        line.kdv = Currency::fromVariant(q.value(6));
        line.iskonto = Currency::fromVariant(q.value(7));
        line.dirty = true;
    }
    if (!any) {
        messages.show(importNothingMessage);
        return false;
    }
    recomputeTotals();
    messages.show(importDoneMessage);
    return true;
}

bool ExitSlipLogic::deleteLine(int row)
{
    // The store decides whether the row may go; on its error the message is shown and the totals
    // stay as they were.
    if (DbError e = m_store.deleteLine(row)) {
        show(e);
        return false;
    }
    recomputeTotals();
    return true;
}
