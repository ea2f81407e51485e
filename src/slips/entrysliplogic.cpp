/*
 * Holds the entry slip's rules on top of SlipWindowLogic and its store. prepare() must run first:
 * it loads the choice lists and the plan names, then opens a new or existing slip and recomputes
 * its totals. Header setters write kind, counterpart and unit into the store's header. Each value
 * typed into a line is checked before it is stored on that line and the line is marked dirty:
 * codes against the code plan, which also supplies a default measure and a VAT rate; registry
 * numbers through RegistryNumbers; numbers through SlipStore's refusal rules, followed by the
 * line's VAT and the slip totals. importRequest() fills an empty slip from a request and marks the
 * request with this slip's record number, and afterReconnect() writes that mark again.
 */
#include "slips/entrysliplogic.h"

#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"
#include "slips/registrynumbers.h"
#include "slips/transactionslipprintout.h"

namespace {

// Only kinds of type 'G' are offered.
const char* const kKinds = R"(
    SELECT CESKOD, CESIT FROM CESIT WHERE TUR = 'G' ORDER BY CESKOD)";

// LEFT JOINs keep firms that lack a province or district in the list, with those fields empty; the
// five columns go to key, name and extra1 to extra3.
const char* const kFirms = R"(
    SELECT FKOD, FIRMA, ADRES, ILADI, ILCE FROM FIRMA K
    LEFT JOIN IL I ON (I.ILKOD = K.ILKOD)
    LEFT JOIN ILCE IC ON (IC.ILCEKOD = K.ILCEKOD)
    ORDER BY FIRMA)";

// DADSOY and DGOR become extra1 and extra2, which setUnit() copies into TKADSOY and TKGOR.
const char* const kUnits = R"(
    SELECT BKOD, BIRIM, DADSOY, DGOR FROM BIRIM ORDER BY BIRIM)";

const char* const kWarehouses = R"(
    SELECT AKOD, AMBAR, AADSOY, AGOR FROM AMBAR ORDER BY AMBAR)";

const char* const kMeasures = R"(
    SELECT OLCU FROM OLCU ORDER BY OLCU)";

const char* const kPlan = R"(
    SELECT HKOD, ACIK FROM HPLAN ORDER BY HKOD)";

// Address and province of a firm only when it has both a province and a district.
const char* const kFirmAddress = R"(
    SELECT ADRES, ILADI, ILCE FROM FIRMA K
    JOIN IL I ON (I.ILKOD = K.ILKOD)
    JOIN ILCE IC ON (IC.ILCEKOD = K.ILCEKOD)
    WHERE K.FKOD = ?)";

const char* const kAccountingName = R"(
    SELECT BIRIM FROM BIRIM B WHERE BKOD = ?)";

// What has entered and left at each code and unit price of the slip's lines, over all units and
// warehouses: one grouped pass instead of two sums per line. Quantities add up as NUMERIC(18,4),
// the fixed point of Currency.
const char* const kEnteredAndIssued = R"(
    SELECT L.HESKOD, L.BFIYAT,
           SUM(IIF(T.TUR = ?, CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) GIR,
           SUM(IIF(T.TUR = ?, CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) CIK
    FROM (SELECT DISTINCT HESKOD, BFIYAT FROM TASHAR WHERE KAYNO = ?) L
    JOIN TASHAR H ON (H.HESKOD = L.HESKOD AND H.BFIYAT = L.BFIYAT)
    JOIN TISLEM T ON (T.KAYNO = H.KAYNO)
    GROUP BY L.HESKOD, L.BFIYAT)";

const char* const kRequestHeader = R"(
    SELECT BKOD, AKOD, BADSOY, BGOR, TKADSOY, TKGOR, FKOD FROM ISTEK WHERE KAYNO = ?)";

// Ordered by HARNO, so imported lines keep the request's order.
const char* const kRequestLines = R"(
    SELECT HESKOD, OLCU, KMIKTAR, SFIYAT FROM ISHAR WHERE KAYNO = ? ORDER BY HARNO)";

// Marks the request with the record number of the slip that imported it.
const char* const kMarkRequest = R"(
    UPDATE ISTEK SET TKAYNO = ? WHERE KAYNO = ?)";

} // namespace

const QString EntrySlipLogic::belowIssuedMessage =
    QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Az Olamaz...");
const QString EntrySlipLogic::importNotEmptyMessage =
    QStringLiteral("DİKKAT! Aktarma işleminin yapılabilmesi için fiş içeriği boş olmalıdır.");
const QString EntrySlipLogic::importDoneMessage = QStringLiteral("Aktarma işlemi sona erdi");

EntrySlipLogic::EntrySlipLogic(Session& session) : SlipWindowLogic(session, SlipKind::Entry) {}

DbError EntrySlipLogic::loadLists()
{
    QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    // The column count decides which fields are filled: with one column, key and name both come
    // from column 0; with more than two, extra1 and extra2 are filled; with five, extra3 too.
    auto fill = [&q](const char* sql, QList<Choice>& list, int columns) -> DbError {
        // Cleared before the query runs, so a failed query leaves that list empty.
        list.clear();
        if (!q.exec(QString::fromUtf8(sql)))
            return q.error();
        while (q.next()) {
            Choice c;
            c.key = q.value(0);
            c.name = columns > 1 ? q.text(1) : q.text(0);
            if (columns > 2) {
                c.extra1 = q.text(2);
                c.extra2 = q.text(3);
            }
            if (columns > 4)
                c.extra3 = q.text(4);
            list << c;
        }
        return {};
    };
    // Stops at the first failure; the lists after it keep their earlier contents.
    if (DbError e = fill(kKinds, kinds, 2))
        return e;
    if (DbError e = fill(kFirms, firms, 5))
        return e;
    if (DbError e = fill(kUnits, units, 4))
        return e;
    if (DbError e = fill(kWarehouses, warehouses, 4))
        return e;
    if (DbError e = fill(kMeasures, measures, 1))
        return e;
    // Maps each plan code to its description.
    m_names.clear();
    if (!q.exec(QString::fromUtf8(kPlan)))
        return q.error();
    while (q.next())
        m_names.insert(q.text(0), q.text(1));
    return {};
}

DbError EntrySlipLogic::reloadFirms()
{
    firms.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kFirms)))
        return q.error();
    while (q.next()) {
        Choice c;
        c.key = q.value(0);
        c.name = q.text(1);
        c.extra1 = q.text(2);
        c.extra2 = q.text(3);
        c.extra3 = q.text(4);
        firms << c;
    }
    return {};
}

DbError EntrySlipLogic::prepare(int mode, int kayno)
{
    // Forgets a request imported into an earlier slip, so afterReconnect() does not mark it again.
    m_request = 0;
    if (DbError e = loadLists())
        return e;
    // Mode 0 opens a new slip; any other mode opens the slip with the given record number.
    DbError e = mode == 0 ? m_store.openNew() : m_store.openExisting(kayno);
    if (e)
        return e;
    return m_store.recomputeTotals();
}

bool EntrySlipLogic::unitLocked() const
{
    return m_session.user.restricted();
}

QString EntrySlipLogic::counterpartColumn() const
{
    // The counterpart is kept in GBKOD when it is a unit and in KURKOD otherwise.
    return counterpartIsUnit() ? QStringLiteral("GBKOD") : QStringLiteral("KURKOD");
}

void EntrySlipLogic::setKind(int ceskod)
{
    m_store.header.set(QStringLiteral("CESKOD"), ceskod);
}

void EntrySlipLogic::setCounterpart(const QVariant& key)
{
    m_store.header.set(counterpartColumn(), key);
}

QString EntrySlipLogic::counterpartName() const
{
    // Keys are compared as strings; a null key gives an empty name.
    const QVariant key = counterpart();
    for (const Choice& c : counterparts())
        if (!key.isNull() && c.key.toString() == key.toString())
            return c.name;
    return {};
}

void EntrySlipLogic::setUnit(const QString& bkod)
{
    m_store.header.set(QStringLiteral("BKOD"), bkod);
    // The responsible person is filled in only while empty, so a name already typed or imported
    // survives a change of unit.
    if (!m_store.header.text(QStringLiteral("TKADSOY")).isEmpty())
        return;
    // There is no break: should two units share a key, the last one's values remain.
    for (const Choice& c : units) {
        if (c.key.toString() == bkod) {
            m_store.header.set(QStringLiteral("TKADSOY"), c.extra1);
            m_store.header.set(QStringLiteral("TKGOR"), c.extra2);
        }
    }
}

QString EntrySlipLogic::firmAddress() const
{
    // A unit counterpart has no firm address.
    if (counterpartIsUnit())
        return {};
    // The query joins without LEFT, so a firm lacking a province or district yields no row.
    return Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kFirmAddress),
                         {m_store.header.value(QStringLiteral("KURKOD")).toInt()})
        .toString();
}

QString EntrySlipLogic::firmCity() const
{
    if (counterpartIsUnit())
        return {};
    Query q(m_session.dm().mainConnection());
    // Column 1 of that query is the province name.
    if (!q.exec(QString::fromUtf8(kFirmAddress), {m_store.header.value(QStringLiteral("KURKOD")).toInt()}) || !q.next())
        return {};
    return q.text(1);
}

QString EntrySlipLogic::accountingUnitName() const
{
    return Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kAccountingName),
                         {m_store.header.text(QStringLiteral("MKOD"))})
        .toString();
}

EntrySlipLogic::CodeResult EntrySlipLogic::typeCode(int row, const QString& code)
{
    // A row outside the lines is refused without consulting the plan.
    if (row < 0 || row >= lines().size())
        return CodeResult::Refused;
    const CodePlan plan(m_session.dm().mainConnection());
    const CodePlan::Check check = plan.checkLineCode(code.trimmed(), CodePlan::DetailLength::Entry);
    // A database failure is shown as an error, and the code is refused.
    if (check.status == CodePlan::Check::Failed) {
        show(check.error);
        return CodeResult::Refused;
    }
    if (!check.accepted()) {
        m_session.messages().show(check.message);
        // The plan's message is shown in both cases; only a non-detail code asks for the picker.
        return check.status == CodePlan::Check::NotDetail ? CodeResult::NeedsPicker : CodeResult::Refused;
    }
    // The trimmed code is stored, matching the text that was checked.
    takeCode(row, code.trimmed());
    return CodeResult::Taken;
}

void EntrySlipLogic::takeCode(int row, const QString& code)
{
    SlipLine& line = lines()[row];
    line.heskod = code;
    line.dirty = true;
    const CodePlan plan(m_session.dm().mainConnection());
    DbError e;
    // A default measure is given only when the line has none, so a measure set before, as
    // importRequest() does, is kept.
    if (line.olcu.trimmed().isEmpty())
        line.olcu = plan.defaultMeasure(&e);
    // The rate changes, and VAT is recomputed, only when the plan has a rate for the code.
    if (const auto rate = plan.vatRateOf(code, &e)) {
        line.kdvor = Currency::fromDouble(*rate);
        recomputeVat(line);
    }
    show(e);
}

bool EntrySlipLogic::registryEditable(int row) const
{
    if (row < 0 || row >= m_store.lines.size())
        return false;
    const QString& code = m_store.lines.at(row).heskod;
    // An empty code or a consumable code has no registry number.
    return !code.isEmpty() && !CodePlan::isConsumable150(code);
}

bool EntrySlipLogic::setNumber(int row, Field field, Currency value)
{
    if (row < 0 || row >= lines().size())
        return false;
    // A VAT amount is no more negative than a price; a rate stays a percentage.
    const QString refusal = field == Field::Quantity ? SlipStore::quantityRefusal(value)
                            : field == Field::Rate   ? SlipStore::rateRefusal(value)
                                                     : SlipStore::priceRefusal(value);
    if (!refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    SlipLine& line = lines()[row];
    switch (field) {
    case Field::Quantity:
        line.miktar = value;
        break;
    case Field::Price:
        line.bfiyat = value;
        break;
    case Field::Discount:
        line.iskonto = value;
        break;
    case Field::Rate:
        line.kdvor = value;
        break;
    case Field::Vat:
        // The VAT amount is kept at two decimals: 12,3456 becomes 12,35.
        line.kdv = value.roundTo2();
        break;
    }
    line.dirty = true;
    // Only a reminder; the value has already been taken.
    if (field != Field::Rate && field != Field::Vat && line.olcu.trimmed().isEmpty())
        m_session.messages().show(QStringLiteral("Lütfen Ölçü alanına Bilgi Giriniz.."));
    // A typed VAT amount is kept as typed; any other field recomputes VAT from the line.
    if (field != Field::Vat)
        recomputeVat(line);
    recomputeTotals();
    return true;
}

void EntrySlipLogic::setMeasure(int row, const QString& olcu)
{
    if (row < 0 || row >= lines().size())
        return;
    lines()[row].olcu = olcu;
    lines()[row].dirty = true;
}

void EntrySlipLogic::setNote(int row, const QString& acik)
{
    if (row < 0 || row >= lines().size())
        return;
    lines()[row].acik = acik;
    lines()[row].dirty = true;
}

bool EntrySlipLogic::typeRegistryNumber(int row, int sicil)
{
    // Also refuses rows outside the lines and consumable lines.
    if (!registryEditable(row))
        return false;
    if (sicil <= 0) {
        // A cleared number is no number: the save issues one.
        lines()[row].sicil = 0;
        lines()[row].dirty = true;
        return true;
    }
    DbError e;
    const QString refusal =
        RegistryNumbers::checkTyped(m_session.dm().mainConnection(), sicil, m_store.header.kayno(), &e);
    if (e) {
        show(e);
        return false;
    }
    if (!refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    lines()[row].sicil = sicil;
    lines()[row].dirty = true;
    return true;
}

bool EntrySlipLogic::mayEdit(int row)
{
    // New lines, consumable lines and rows outside the lines are editable without a check; only
    // stored durable lines are checked against their registry number.
    if (row < 0 || row >= lines().size() || !lines().at(row).stored || !registryEditable(row))
        return true;
    DbError e;
    const QString refusal = RegistryNumbers::checkEdit(m_session.dm().mainConnection(), lines().at(row).sicil, &e);
    show(e);
    if (!refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    // A failed lookup also refuses the edit.
    return !e;
}

bool EntrySlipLogic::deleteLine(int row)
{
    if (row < 0 || row >= lines().size())
        return false;
    const SlipLine& line = lines().at(row);
    // Only stored durable lines are checked before deletion; other lines go straight to the store.
    if (line.stored && registryEditable(row)) {
        DbError e;
        const QString refusal =
            RegistryNumbers::checkDelete(m_session.dm().mainConnection(), line.sicil, line.heskod, &e);
        if (e) {
            show(e);
            return false;
        }
        if (!refusal.isEmpty()) {
            m_session.messages().show(refusal);
            return false;
        }
    }
    if (DbError e = m_store.deleteLine(row)) {
        show(e);
        return false;
    }
    recomputeTotals();
    return true;
}

QString EntrySlipLogic::quantityCheck()
{
    Query q(m_session.dm().mainConnection());
    // Bound in order: the entry kind, the exit kind and this slip's record number.
    if (!q.exec(QString::fromUtf8(kEnteredAndIssued),
                {QStringLiteral("G"), QStringLiteral("Ç"), m_store.header.kayno()})) {
        show(q.error());
        // The error text is returned as a refusal, so a failed check also stops the caller.
        return q.error().text();
    }
    while (q.next()) {
        // Entered minus issued below zero for any code and price refuses: 10 entered against 12
        // issued gives -2.
        if (Currency::fromVariant(q.value(2)) - Currency::fromVariant(q.value(3)) < Currency())
            return belowIssuedMessage;
    }
    return {};
}

bool EntrySlipLogic::importRequest(const std::function<int()>& finder)
{
    recomputeTotals();
    // Only a slip whose general total is not above zero can take an import.
    if (m_store.totals.general > Currency()) {
        m_session.messages().show(importNotEmptyMessage);
        return false;
    }
    // The finder returns the chosen request number; no finder, or 0 or less, cancels.
    const int request = finder ? finder() : 0;
    if (request <= 0)
        return false;
    QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kRequestHeader), {request})) {
        show(q.error());
        return false;
    }
    // Header values are copied only when the request has a header row; its lines are read either
    // way.
    if (q.next()) {
        SlipHeader& h = m_store.header;
        h.set(QStringLiteral("BKOD"), q.text(0));
        h.set(QStringLiteral("AKOD"), q.text(1));
        h.set(QStringLiteral("TKADSOY"), q.text(4));
        h.set(QStringLiteral("TKGOR"), q.text(5));
        h.set(QStringLiteral("KURKOD"), q.value(6));
    }
    if (!q.exec(QString::fromUtf8(kRequestLines), {request})) {
        show(q.error());
        return false;
    }
    struct RequestLine {
        QString heskod, olcu;
        Currency quantity, price;
    };
    QList<RequestLine> requested;
    while (q.next())
        requested.append({q.text(0), q.text(1), Currency::fromVariant(q.value(2)), Currency::fromVariant(q.value(3))});
    // The result set is read fully and closed before the loop, whose takeCode() calls run their
    // own queries on the same connection.
    q.close();
    for (const RequestLine& r : requested) {
        const int row = appendLine();
        SlipLine& line = lines()[row];
        // Set before takeCode(), so takeCode() keeps this measure instead of the plan's default.
        line.olcu = r.olcu;
        takeCode(row, r.heskod);
        line.miktar = r.quantity;
        line.bfiyat = r.price;
        line.kdvor = Currency::fromInt(18); // set after the code: it overrides the plan's rate
        recomputeVat(line);
        line.dirty = true;
    }
    // A failed mark returns false, although the lines have already been added.
    if (DbError e = Query::run(db, QString::fromUtf8(kMarkRequest), {m_store.header.kayno(), request})) {
        show(e);
        return false;
    }
    // Remembered so afterReconnect() can write the mark again.
    m_request = request;
    recomputeTotals();
    m_session.messages().show(importDoneMessage);
    return true;
}

DbError EntrySlipLogic::afterReconnect()
{
    // Without an imported request there is nothing to mark.
    if (m_request <= 0)
        return {};
    return Query::run(m_session.dm().mainConnection(), QString::fromUtf8(kMarkRequest),
                      {m_store.header.kayno(), m_request});
}
