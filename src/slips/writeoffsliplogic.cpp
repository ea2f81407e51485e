/*
 * Logic of the write-off slip, which the transfer slip also builds on. prepare loads the choice
 * lists and opens a new or stored slip, together with its DUSUM row kept in details. The store
 * calls storeExtras through the hook set in the constructor, and storeExtras writes details back.
 * Lines are filled from a stock choice and edited by typing, with quantities checked against what
 * is left at that code and price. quantityCheck holds the unit's entry lines of every registry
 * number and refuses a number another slip already took. printProposal feeds the same lines and
 * details to the form-10 printout.
 */
#include "slips/writeoffsliplogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"
#include "slips/writeoffproposalprintout.h"

namespace {

// The exit kinds offered on the slip, excluding CESKOD 10.
const char* const kKinds = R"(SELECT CESKOD, CESIT FROM CESIT WHERE TUR = 'Ç' AND CESKOD <> 10 ORDER BY CESKOD)";
const char* const kUnits = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BIRIM)";
const char* const kWarehouses = R"(SELECT AKOD, AMBAR FROM AMBAR ORDER BY AMBAR)";
const char* const kFirms = R"(SELECT FKOD, FIRMA FROM FIRMA ORDER BY FIRMA)";
const char* const kControlOfficial = R"(SELECT KKYET, KKGOR FROM BIRIM WHERE BKOD = ?)";
const char* const kDetails = R"(
    SELECT DUSNED, DUSDUR, DUSACK1, DUSACK2, KBAS, KGOR, UYE, UGOR, HYET, HGOR, UST, USGOR
    FROM DUSUM WHERE KAYNO = ?)";
// Updates the slip's DUSUM row, or inserts it when none matches KAYNO. The parameters are the
// detailColumns values in order, then KAYNO.
const char* const kStoreDetails = R"(
    UPDATE OR INSERT INTO DUSUM (DUSNED, DUSDUR, DUSACK1, DUSACK2, KBAS, KGOR, UYE, UGOR, HYET, HGOR, UST, USGOR,
                                 KAYNO)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (KAYNO))";

// Received (opening inventory and entries) less taken (exits, transfers and the other
// write-offs) at one code and unit price, over all units and warehouses.
const char* const kAvailable = R"(
    SELECT SUM(IIF(T.TUR = 'D' OR T.TUR = 'G', CAST(H.MIKTAR AS NUMERIC(18,4)), 0)),
           SUM(IIF(T.TUR = 'Ç' OR T.TUR = 'B' OR T.TUR = 'K', CAST(H.MIKTAR AS NUMERIC(18,4)), 0))
    FROM TASHAR H JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
    WHERE H.HESKOD = ? AND H.BFIYAT = ? AND T.KAYNO <> ?)";

// One registry number of one code in the slip's unit: how much came into the unit with it and how
// much other slips of the unit took out of it (write-offs and transfers, and exits of the older
// kind that kept the number). A number transferred away came into the receiving unit with the
// transfer's mirror entry: it may leave from there, not again from the unit it left.
const char* const kRegistryLeft = R"(
    SELECT (SELECT SUM(CAST(H.MIKTAR AS NUMERIC(18,4))) FROM TASHAR H JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
            WHERE (T.TUR = 'D' OR T.TUR = 'G') AND H.HESKOD = ? AND H.SICIL = ? AND T.BKOD = ?),
           (SELECT SUM(CAST(H.MIKTAR AS NUMERIC(18,4))) FROM TASHAR H JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
            WHERE (T.TUR = 'K' OR T.TUR = 'B' OR T.TUR = 'Ç') AND H.HESKOD = ? AND H.ESICIL = ? AND T.BKOD = ?
              AND T.KAYNO <> ?)
    FROM RDB$DATABASE)";

// Holds the unit's entry lines of one registry number (see SlipWindowLogic::holdEntryLines).
const char* const kHoldRegistry = R"(
    UPDATE TASHAR H SET H.SICIL = H.SICIL
    WHERE H.SICIL = ? AND H.HESKOD = ?
      AND EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = H.KAYNO AND T.BKOD = ? AND T.TUR IN ('G', 'D')))";

// The document date of the entry a registry number came in with.
const char* const kEntryDocumentDate = R"(
    SELECT FIRST 1 T.BELTAR FROM TISLEM T JOIN TASHAR H ON (H.KAYNO = T.KAYNO)
    WHERE H.HESKOD = ? AND H.SICIL = ? AND (T.TUR = 'G' OR T.TUR = 'D')
    ORDER BY T.KAYNO)";

// On failure *e is set and an empty list is returned. On success *e is left alone, so in prepare
// an earlier error survives the later successful reads.
QList<WriteOffSlipLogic::Choice> readChoices(QSqlDatabase db, const char* sql, const QVariantList& values, DbError* e)
{
    QList<WriteOffSlipLogic::Choice> list;
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql), values)) {
        *e = q.error();
        return list;
    }
    while (q.next())
        list << WriteOffSlipLogic::Choice{q.value(0), q.text(1)};
    return list;
}

} // namespace

const QString WriteOffSlipLogic::negativeRegistryMessage = QStringLiteral("DİKKAT! Sicil numarası eksi olamaz.");
const QString WriteOffSlipLogic::tooMuchMessage =
    QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...");

WriteOffSlipLogic::WriteOffSlipLogic(Session& session) : WriteOffSlipLogic(session, SlipKind::WriteOff) {}

WriteOffSlipLogic::WriteOffSlipLogic(Session& session, SlipKind kind) : SlipWindowLogic(session, kind)
{
    // The lambda runs only when the store saves, after construction is done, so a subclass's
    // storeExtras override is the one called.
    m_store.setExtraStore([this] { return storeExtras(); });
}

// The positions matter: loadDetails reads kDetails by index, and storeDetails binds kStoreDetails
// in this order.
const QStringList& WriteOffSlipLogic::detailColumns()
{
    static const QStringList columns{"DUSNED", "DUSDUR", "DUSACK1", "DUSACK2", "KBAS", "KGOR",
                                     "UYE",    "UGOR",   "HYET",    "HGOR",    "UST",  "USGOR"};
    return columns;
}

QStringList WriteOffSlipLogic::firstReasons()
{
    return {QStringLiteral("Yıpranmış ve Hurdalaşmış"), QStringLiteral("Kulanım Süresi Dolmuş"),
            QStringLiteral("Tamir İmkanı Olmadığından"), QStringLiteral("Canlı Taşınır Öldüğünden"),
            QStringLiteral("Diğer")};
}

QStringList WriteOffSlipLogic::secondReasons()
{
    return {QStringLiteral("İmha Edilmek"), QStringLiteral("Ayrı Ayrı Satılma"),
            QStringLiteral("Sorumludan Tahsil Edilme "), QStringLiteral("Diğer")};
}

// The stored code is the text's first letter, for example "Yıpranmış ve Hurdalaşmış" gives "Y" and
// "Diğer" gives "D". These are the codes the printout marks.
QString WriteOffSlipLogic::reasonCode(const QString& text)
{
    return text.left(1);
}

// An empty code finds nothing; without that check every text would start with it, and the first
// reason would be returned.
QString WriteOffSlipLogic::reasonText(const QStringList& reasons, const QString& code)
{
    for (const QString& r : reasons)
        if (!code.isEmpty() && r.startsWith(code))
            return r;
    return {};
}

DbError WriteOffSlipLogic::reloadFirms()
{
    DbError e;
    firms = readChoices(m_session.dm().mainConnection(), kFirms, {}, &e);
    return e;
}

// Mode 0 opens a new slip, and any other mode opens the stored slip kayno. All four lists are read
// before errors are checked.
DbError WriteOffSlipLogic::prepare(int mode, int kayno)
{
    QSqlDatabase db = m_session.dm().mainConnection();
    DbError e;
    kinds = readChoices(db, kKinds, {}, &e);
    units = readChoices(db, kUnits, {}, &e);
    warehouses = readChoices(db, kWarehouses, {}, &e);
    firms = readChoices(db, kFirms, {}, &e);
    if (e)
        return e;
    if ((e = mode == 0 ? m_store.openNew() : m_store.openExisting(kayno)))
        return e;
    if (mode == 0) {
        // A new slip starts with ILGNO 0, linked to no other slip, and with the default reasons.
        header().set(QStringLiteral("ILGNO"), 0);
        newDetails();
    } else if ((e = loadDetails())) {
        return e;
    }
    return m_store.recomputeTotals();
}

void WriteOffSlipLogic::newDetails()
{
    details.clear();
    details.insert(QStringLiteral("DUSNED"), QStringLiteral("Y"));
    details.insert(QStringLiteral("DUSDUR"), QStringLiteral("İ"));
}

DbError WriteOffSlipLogic::loadDetails()
{
    details.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kDetails), {header().kayno()}))
        return q.error();
    if (!q.next()) {
        // A stored slip with no DUSUM row falls back to the defaults rather than failing.
        newDetails(); // a slip without details gets them at its next store
        return {};
    }
    for (int i = 0; i < detailColumns().size(); ++i)
        details.insert(detailColumns().at(i), q.value(i));
    return {};
}

DbError WriteOffSlipLogic::storeDetails()
{
    QVariantList values;
    for (const QString& column : detailColumns())
        values << details.value(column);
    // KAYNO is bound last, after the twelve detail values, to match the VALUES order.
    values << header().kayno();
    return Query::run(m_session.dm().mainConnection(), QString::fromUtf8(kStoreDetails), values);
}

DbError WriteOffSlipLogic::storeExtras()
{
    return storeDetails();
}

// The control official is filled from BIRIM only while TKADSOY is empty, so changing the unit
// never overwrites a loaded or typed name. A failed or empty lookup leaves both fields as they
// were.
void WriteOffSlipLogic::setUnit(const QString& bkod)
{
    header().set(QStringLiteral("BKOD"), bkod);
    if (header().text(QStringLiteral("TKADSOY")).isEmpty()) {
        Query q(m_session.dm().mainConnection());
        if (q.exec(QString::fromUtf8(kControlOfficial), {bkod}) && q.next()) {
            header().set(QStringLiteral("TKADSOY"), q.text(0));
            header().set(QStringLiteral("TKGOR"), q.text(1));
        }
    }
}

namespace {
Currency vatOf(const SlipLine& line)
{
    return (line.kdvor * line.amount() / 100).roundTo2();
}
} // namespace

// Both SICIL and ESICIL take the chosen registry number. The price is cut to 4 places, discount
// and GHARNO are cleared, and VAT is recomputed from the new quantity and price.
void WriteOffSlipLogic::takeStock(int row, const StockChoice& choice)
{
    if (row < 0 || row >= lines().size())
        return;
    SlipLine& line = lines()[row];
    line.heskod = choice.heskod;
    line.olcu = choice.olcu;
    line.sicil = choice.registry;
    line.esicil = choice.registry;
    line.miktar = choice.quantity;
    line.bfiyat = choice.bfiyat.roundTo(4);
    line.kdvor = choice.kdvor;
    line.kdv = vatOf(line);
    line.iskonto = {};
    line.gharno = 0;
    line.dirty = true;
    recomputeTotals();
}

// Example: 10 came in, 4 went out on other slips, and 2 are on this slip's other lines, leaving 4.
// A failed query returns zero and reports through error only when one is given.
Currency WriteOffSlipLogic::available(int row, DbError* error) const
{
    const SlipLine& line = m_store.lines.at(row);
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kAvailable), {line.heskod, line.bfiyat.toVariant(), m_store.header.kayno()}) ||
        !q.next()) {
        if (error)
            *error = q.error();
        return {};
    }
    return Currency::fromVariant(q.value(0)) - Currency::fromVariant(q.value(1)) - takenByOtherLines(row);
}

// The order is a row with a code, then the general quantity rule, then availability, each refusal
// shown to the user. VAT follows the new quantity.
bool WriteOffSlipLogic::typeQuantity(int row, Currency quantity)
{
    if (row < 0 || row >= lines().size() || lines().at(row).heskod.isEmpty())
        return false;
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
    if (quantity > free) {
        m_session.messages().show(tooMuchMessage);
        return false;
    }
    SlipLine& line = lines()[row];
    line.miktar = quantity;
    line.kdv = vatOf(line);
    line.dirty = true;
    recomputeTotals();
    return true;
}

bool WriteOffSlipLogic::typeVat(int row, Currency vat)
{
    if (row < 0 || row >= lines().size() || lines().at(row).heskod.isEmpty())
        return false;
    // VAT goes through the store's price rule.
    if (const QString refusal = SlipStore::priceRefusal(vat); !refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    SlipLine& line = lines()[row];
    line.kdv = vat.roundTo2();
    line.dirty = true;
    recomputeTotals();
    return true;
}

bool WriteOffSlipLogic::typeQuantityText(int row, const QString& text)
{
    return typeNumber(row, text, [this, row](Currency quantity) { return typeQuantity(row, quantity); });
}

bool WriteOffSlipLogic::typeVatText(int row, const QString& text)
{
    if (row < 0 || row >= lines().size())
        return false;
    // Retyping the current VAT returns false without touching the line, so it is not marked dirty.
    return typeNumber(row, text, [this, row](Currency vat) { return vat != lines().at(row).kdv && typeVat(row, vat); });
}

// Empty text counts as registry 0, and non-numeric text is refused. The line is left only after
// the number was accepted.
bool WriteOffSlipLogic::typeRegistryText(int row, const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = trimmed.isEmpty();
    const int sicil = ok ? 0 : trimmed.toInt(&ok);
    if (!ok) {
        m_session.messages().show(SlipStore::notNumberMessage);
        return false;
    }
    if (!typeRegistry(row, sicil))
        return false;
    leaveLine(row);
    return true;
}

bool WriteOffSlipLogic::typeRegistry(int row, int sicil)
{
    // Where registryEditable is false, the typed number is refused without a message.
    if (!registryEditable() || row < 0 || row >= lines().size() || lines().at(row).heskod.isEmpty())
        return false;
    if (sicil < 0) {
        m_session.messages().show(negativeRegistryMessage);
        return false;
    }
    SlipLine& line = lines()[row];
    line.sicil = sicil;
    line.dirty = true;
    recomputeTotals();
    return true;
}

QString WriteOffSlipLogic::registryText(int row) const
{
    if (row < 0 || row >= m_store.lines.size())
        return {};
    const SlipLine& line = m_store.lines.at(row);
    // The entry date is looked up by ESICIL, falling back to SICIL when ESICIL is not positive.
    // The text itself always shows ESICIL.
    const int number = line.esicil > 0 ? line.esicil : line.sicil;
    const QDate beltar =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kEntryDocumentDate), {line.heskod, number})
            .toDate();
    // Two characters from position 8 of the entry's date text form the middle part, the yy of the
    // printout line.
    return line.heskod + QLatin1Char('/') + SlipStore::dateText(beltar).mid(8, 2) + QLatin1Char('/') +
           QString::number(line.esicil);
}

QString WriteOffSlipLogic::alreadyTakenMessage(int registry)
{
    return QStringLiteral("DİKKAT! %1 Sicil Numaralı Taşınır Başka Bir Fişle Kayıttan Düşülmüş ya da Devredilmiş.")
        .arg(registry);
}

// For each code and registry pair, the amounts that earlier lines of this slip take are added up.
// Example: one unit came in and none went out. The first line takes 1, and a second line of the
// same number then finds 1 - 0 - 1 = 0 left and is refused. Lines without a code or a positive
// ESICIL are skipped, and a failed query returns its error text as the refusal.
QString WriteOffSlipLogic::registryRefusal(QSqlDatabase db) const
{
    QHash<QPair<QString, int>, Currency> taken; // by this slip, line by line
    for (const SlipLine& line : m_store.lines) {
        if (line.heskod.isEmpty() || line.esicil <= 0)
            continue;
        Currency& mine = taken[{line.heskod, line.esicil}];
        Query q(db);
        if (!q.exec(QString::fromUtf8(kRegistryLeft), {line.heskod, line.esicil, m_store.header.bkod(), line.heskod,
                                                       line.esicil, m_store.header.bkod(), m_store.header.kayno()}) ||
            !q.next())
            return q.error().text();
        const Currency left = Currency::fromVariant(q.value(0)) - Currency::fromVariant(q.value(1)) - mine;
        if (line.miktar > left)
            return alreadyTakenMessage(line.esicil);
        mine += line.miktar;
    }
    return {};
}

QString WriteOffSlipLogic::quantityCheck()
{
    QList<QVariantList> items;
    for (const SlipLine& line : lines())
        if (!line.heskod.isEmpty() && line.esicil > 0)
            items << QVariantList{line.esicil, line.heskod, header().bkod()};
    DbError e;
    switch (holdEntryLines(kHoldRegistry, items, &e)) {
    case Hold::Held:
        return registryRefusal(m_session.dm().mainConnection());
    // The rows are held by another transaction. The check runs on committed data instead: a
    // refusal found there is shown, and otherwise the slip is reported busy rather than passed.
    case Hold::Contended: {
        const QSqlDatabase committed = committedDb(&e);
        const QString refusal = e ? QString() : registryRefusal(committed);
        return refusal.isEmpty() ? SlipStore::busyMessage : refusal;
    }
    case Hold::Failed:
        break;
    }
    // An empty text means the check passed; after a failed hold, the error text is the refusal.
    return e.text();
}

bool WriteOffSlipLogic::printProposal(ReportOutput& output)
{
    // A slip dated outside the working year is not printed. Cancelling the printer choice ends the
    // print without a message.
    if (header().tarih().year() != m_session.workingYear.toInt()) {
        m_session.messages().show(SlipStore::wrongYearMessage);
        return false;
    }
    if (!output.choosePrinter())
        return false;
    WriteOffProposalPrintout::Head head;
    if (DbError e = WriteOffProposalPrintout::readUnit(m_session, header().bkod(), &head)) {
        show(e);
        return false;
    }
    head.tarih = header().tarih();
    head.tkadsoy = header().text(QStringLiteral("TKADSOY"));
    head.tkgor = header().text(QStringLiteral("TKGOR"));
    head.details = details;
    QList<WriteOffProposalPrintout::Line> printed;
    for (int row = 0; row < lines().size(); ++row) {
        const SlipLine& l = lines().at(row);
        if (l.heskod.isEmpty())
            continue;
        printed << WriteOffProposalPrintout::Line{registryText(row), itemName(l.heskod), l.olcu, l.miktar, l.bfiyat};
        head.quantityTotal += l.miktar;
        // The general total adds each line's VAT to its amount, while the printed TUTAR column
        // does not.
        head.general += l.amount() + l.kdv;
    }
    m_session.reportShown = true;
    output.show(WriteOffProposalPrintout::render(head, printed), ReportOutput::previewRequested(m_session.tanim.oniz));
    return true;
}
