/*
 * Drives one custody document in its form. prepare loads an existing document (mode nonzero) or a
 * new one of the given type through CustodyStore. The edit methods change lines by row and ignore
 * or refuse rows out of range. store saves through CustodyStore; when another workstation saved
 * first, it reloads the document and marks m_changedElsewhere. A vehicle document is checked on
 * its first line, and prepare and that reload add one line when it has none. A vehicle line's
 * details can be copied from an earlier release of the same item, found through its code and kept
 * registry number.
 */
#include "custody/custodydocumentlogic.h"

#include "custody/custodyformprintout.h"
#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"
#include "slips/slipstore.h"

namespace {

// Counts the lines of the item's code whose released registry number ESICIL equals the line's
// sicil: how many earlier custodies released this item.
const char* const kEarlierCount = R"(
    SELECT COUNT(*) FROM ZIMHAR Z WHERE Z.HESKOD = ? AND Z.ESICIL = ?)";

// Lists earlier releases of the item, oldest release date first. Z.DUR = 'A' in the WHERE clause
// drops lines with no header, so the LEFT JOIN acts as an inner join.
const char* const kEarlier = R"(
    SELECT Z.KAYNO, Z.VADSOY, Z.ZDTAR, H.MARKA, H.MODEL, H.SASE, H.MOTOR, H.PLAKA, H.DIGER, H.ACIK
    FROM ZIMHAR H LEFT JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
    WHERE H.HESKOD = ? AND H.ESICIL = ? AND Z.DUR = 'A'
    ORDER BY Z.ZDTAR, Z.KAYNO)";

const char* const kEarlierData = R"(
    SELECT FIRST 1 MARKA, MODEL, SASE, MOTOR, PLAKA, DIGER, ACIK FROM ZIMHAR Z
    WHERE Z.KAYNO = ? AND Z.HESKOD = ? AND Z.ESICIL = ?)";

const char* const kEarlierDataOfItem = R"(
    SELECT FIRST 1 MARKA, MODEL, SASE, MOTOR, PLAKA, DIGER, ACIK FROM ZIMHAR Z
    WHERE Z.HESKOD = ? AND Z.ESICIL = ?)";

void copyVehicleData(Query& q, CustodyLine* line)
{
    line->marka = q.text(0);
    line->model = q.text(1);
    line->sase = q.text(2);
    line->motor = q.text(3);
    line->plaka = q.text(4);
    line->diger = q.text(5);
    line->acik = q.text(6);
}

} // namespace

const QString CustodyDocumentLogic::vehicleCodeMissingMessage =
    QStringLiteral("DİKKAT! Taşıt Kodunu Belirtmelisiniz..");

CustodyDocumentLogic::CustodyDocumentLogic(Session& session, const QString& tur) : m_session(session), m_tur(tur) {}

bool CustodyDocumentLogic::prepare(int mode, int kayno)
{
    m_refusedRow = -1;
    CustodyStore store(m_session);
    ReferenceLookup lookup(m_session.dm().mainConnection());
    DbError e;
    m_units = lookup.units(ReferenceLookup::Order::Name, &e);
    if (!e)
        e = mode == 0 ? store.prepareNew(m_tur, &m_document) : store.load(kayno, &m_document);
    if (e) {
        m_session.messages().show(e.text());
        return false;
    }
    // Normalised to 0 for a new document and 1 for a stored one; a successful store sets 1, so the
    // next save updates rather than inserts.
    m_mode = mode == 0 ? 0 : 1;
    // Vehicle documents are checked on their first line, so one line, with quantity 1, is added
    // when none was read.
    if (vehicle() && m_document.lines.isEmpty())
        appendLine();
    readSubUnits();
    return true;
}

bool CustodyDocumentLogic::unitLocked() const
{
    return m_session.user.restricted();
}

void CustodyDocumentLogic::readSubUnits()
{
    DbError e;
    m_subUnits = ReferenceLookup(m_session.dm().mainConnection()).subUnits(header().bkod, &e);
    // Without a unit, the list is emptied whatever the lookup returned.
    if (header().bkod.isEmpty())
        m_subUnits.clear();
    if (e)
        m_session.messages().show(e.text());
}

void CustodyDocumentLogic::setUnit(const QString& bkod)
{
    // Restricted users keep their unit. An unchanged code does nothing, so the unit's defaults are
    // not applied again.
    if (unitLocked() || bkod == header().bkod)
        return;
    header().bkod = bkod;
    if (DbError e = CustodyStore(m_session).applyUnitDefaults(&header()))
        m_session.messages().show(e.text());
    readSubUnits();
}

void CustodyDocumentLogic::subUnitAdded()
{
    readSubUnits();
    // The newest sub-unit is taken as the highest numeric code, and non-numeric codes count as 0.
    // Codes 1, 4 and 7 give bdkod 7. With no positive code, bdkod is left as it was.
    int newest = 0;
    for (const CodeName& s : std::as_const(m_subUnits))
        newest = std::max(newest, s.code.toInt());
    if (newest > 0)
        header().bdkod = newest;
}

int CustodyDocumentLogic::appendLine()
{
    CustodyLine l;
    if (vehicle())
        l.miktar = Currency::fromInt(1);
    m_document.lines << l;
    return int(m_document.lines.size()) - 1;
}

bool CustodyDocumentLogic::typeCode(int row, const QString& code)
{
    if (row < 0 || row >= lines().size())
        return false;
    CodePlan plan(m_session.dm().mainConnection());
    const QString c = code.trimmed();
    const CodePlan::Check check = plan.checkLineCode(c, CodePlan::DetailLength::Outgoing);
    if (!check.accepted()) {
        m_session.messages().show(check.status == CodePlan::Check::Failed ? check.error.text() : check.message);
        return false;
    }
    CustodyLine& l = lines()[row];
    l.heskod = c;
    l.name = plan.itemName(c);
    // A typed code has no registry number chosen, so any earlier one is cleared.
    l.sicil = 0;
    if (vehicle())
        l.miktar = Currency::fromInt(1);
    return true;
}

bool CustodyDocumentLogic::typeQuantity(int row, Currency quantity)
{
    if (row < 0 || row >= lines().size())
        return false;
    if (const QString refusal = SlipStore::quantityRefusal(quantity); !refusal.isEmpty()) {
        m_session.messages().show(refusal);
        return false;
    }
    lines()[row].miktar = quantity;
    return true;
}

bool CustodyDocumentLogic::typeQuantityText(int row, const QString& text)
{
    // A text that is not a number is refused here; numbers go on to typeQuantity's own refusal
    // check.
    const std::optional<Currency> quantity = Currency::parse(text);
    if (!quantity) {
        m_session.messages().show(SlipStore::notNumberMessage);
        return false;
    }
    return typeQuantity(row, *quantity);
}

void CustodyDocumentLogic::setFeatures(int row, const QString& text)
{
    if (row >= 0 && row < lines().size())
        lines()[row].acik = text.left(featuresLength);
}

void CustodyDocumentLogic::takePick(int row, const StockPick& pick)
{
    if (row < 0 || row >= lines().size())
        return;
    CustodyLine& l = lines()[row];
    l.heskod = pick.code.trimmed();
    l.name = pick.name;
    l.sicil = pick.registry;
    l.miktar = vehicle() ? Currency::fromInt(1) : pick.quantity;
    if (!vehicle())
        return;
    DbError e;
    // Details are copied only when exactly one earlier release exists. With none, several, or a
    // failed count (value_or(0)), the line keeps its own fields.
    if (earlierCount(l, &e).value_or(0) != 1)
        return;
    Query q(m_session.dm().mainConnection());
    if (q.exec(QString::fromUtf8(kEarlierDataOfItem), {l.heskod, l.sicil}) && q.next())
        copyVehicleData(q, &l);
}

std::optional<int> CustodyDocumentLogic::earlierCount(const CustodyLine& line, DbError* error) const
{
    const QVariant n = Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kEarlierCount),
                                     {line.heskod, line.sicil}, error);
    // An invalid variant means the query failed and error is set, so nullopt is returned rather
    // than 0.
    if (!n.isValid())
        return std::nullopt;
    return n.toInt();
}

DbError CustodyDocumentLogic::earlierCustodies(const CustodyLine& line, QList<Earlier>* list) const
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kEarlier), {line.heskod, line.sicil}))
        return q.error();
    QList<Earlier> result;
    while (q.next()) {
        Earlier e;
        e.kayno = q.value(0).toInt();
        e.vadsoy = q.text(1);
        e.zdtar = q.value(2).toDate();
        e.marka = q.text(3);
        e.model = q.text(4);
        e.sase = q.text(5);
        e.motor = q.text(6);
        e.plaka = q.text(7);
        e.diger = q.text(8);
        e.acik = q.text(9);
        result << e;
    }
    *list = result;
    return {};
}

void CustodyDocumentLogic::copyEarlier(int row, int releaseKayno)
{
    if (row < 0 || row >= lines().size())
        return;
    CustodyLine& l = lines()[row];
    Query q(m_session.dm().mainConnection());
    if (q.exec(QString::fromUtf8(kEarlierData), {releaseKayno, l.heskod, l.sicil}) && q.next())
        copyVehicleData(q, &l);
}

bool CustodyDocumentLogic::store(bool audit, bool commit)
{
    m_refusedRow = -1;
    if (vehicle() && (lines().isEmpty() || !lines().first().hasCode())) {
        m_refusedRow = 0;
        m_session.messages().show(vehicleCodeMissingMessage);
        return false;
    }
    // Cleared before each save, so the flag only reports the latest one.
    m_changedElsewhere = false;
    CustodyStore store(m_session);
    const CustodyStore::Outcome o = store.save(m_document, m_mode == 0, audit, commit);
    if (!o.refusal.isEmpty()) {
        m_refusedRow = o.line;
        m_session.messages().show(o.refusal);
        // Reloading discards the local edits and shows what the other workstation saved.
        if (o.refusal == RowVersion::changedElsewhereMessage) {
            m_changedElsewhere = true;
            if (DbError e = store.load(m_document.header.kayno, &m_document))
                m_session.messages().show(e.text());
            if (vehicle() && m_document.lines.isEmpty())
                appendLine();
        }
        return false;
    }
    if (o.error) {
        m_session.messages().show(o.error.text());
        return false;
    }
    m_mode = 1;
    return true;
}

bool CustodyDocumentLogic::save()
{
    return store(true, true);
}

bool CustodyDocumentLogic::print(ReportOutput& output)
{
    // The same check as in store runs before the printer is asked for, so no printer is chosen for
    // a document that cannot be saved.
    if (vehicle() && (lines().isEmpty() || !lines().first().hasCode())) {
        m_refusedRow = 0;
        m_session.messages().show(vehicleCodeMissingMessage);
        return false;
    }
    if (!output.choosePrinter())
        return false;
    // Saved without audit and without commit. The commit comes only after the output is shown, so
    // a render failure leaves the save uncommitted for cancel to roll back.
    if (!store(false, false))
        return false;
    DbError e;
    const PageModel model = CustodyFormPrintout::render(m_session, m_document, false, &e);
    if (e) {
        m_session.messages().show(e.text());
        return false;
    }
    output.show(model, ReportOutput::previewRequested(m_session.tanim.oniz));
    if (DbError c = m_session.dm().commit()) {
        m_session.messages().show(c.text());
        return false;
    }
    return true;
}

void CustodyDocumentLogic::cancel()
{
    // Rolls back whatever print stored without committing.
    m_session.dm().rollback();
    m_refusedRow = -1;
}
