/*
 * Holds one release in memory between prepare and save: the loaded document, its release rows, and
 * two flags, m_new (the document is not released yet) and m_partial (a row was removed). prepare
 * must run first, because the row edits, save, print and cancel all work on what it loaded. save
 * checks the officer and the date and asks for confirmation, then picks one of CustodyRelease's
 * three writes. print builds a document from the in-memory state without writing anything.
 */
#include "custody/custodyreleaselogic.h"

#include "custody/custodyformprintout.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"

const QString CustodyReleaseLogic::durableQuestion =
    QStringLiteral("DİKKAT! Listede yer alan Demirbaşlar Zimmetten düşülecektir. Onaylıyormusunuz");
const QString CustodyReleaseLogic::vehicleQuestion =
    QStringLiteral("DİKKAT! Bu Taşıt için Zimmet Düşüm işlemi Yapılacaktır. Onaylıyormusunuz");
const QString CustodyReleaseLogic::emptyListMessage =
    QStringLiteral("DİKKAT! Listede Zimmetten düşülecek Demirbaş kalmadı.");
const QString CustodyReleaseLogic::hint =
    QStringLiteral("Zimmetten düşülmeyecek Demirbaşları Mousun sağıyla iptal edebilirsiniz...");

const QString CustodyReleaseLogic::invalidDateMessage = QStringLiteral("DİKKAT! Geçersiz tarih.");

bool CustodyReleaseLogic::prepare(int kayno)
{
    CustodyDocument d;
    DbError e = CustodyStore(m_session).load(kayno, &d);
    QList<CustodyRelease::Row> rows;
    if (!e)
        e = CustodyRelease(m_session).rows(d.header, &rows);
    if (e) {
        m_session.messages().show(e.text());
        return false;
    }
    // State is replaced only after both reads succeed, so a failed prepare leaves the previous
    // document in place.
    m_document = d;
    m_rows = rows;
    m_partial = false;
    m_new = !d.header.released();
    if (m_new) {
        // DUR "A" and today's date are set in memory only; the stored document stays an assignment
        // until save.
        m_document.header.dur = QStringLiteral("A");
        m_document.header.zdtar = m_session.clock().today();
    }
    if (m_document.lines.isEmpty())
        m_document.lines << CustodyLine{};
    return true;
}

bool CustodyReleaseLogic::removeRow(int row)
{
    // Any successful removal marks the release partial: with 3 rows and 1 removed, the 2 left move
    // to a new release document and the third stays in custody.
    if (!m_new || row < 0 || row >= m_rows.size() || m_rows.at(row).heskod.isEmpty())
        return false;
    m_rows.removeAt(row);
    m_partial = true;
    return true;
}

void CustodyReleaseLogic::setCondition(int row, const QString& text)
{
    if (m_new && row >= 0 && row < m_rows.size())
        m_rows[row].zacik = text.left(100);
}

void CustodyReleaseLogic::setVehicleCondition(const QString& text)
{
    vehicleLine().zacik = text.left(100);
}

bool CustodyReleaseLogic::save()
{
    CustodyHeader& h = m_document.header;
    if (h.zdadsoy.trimmed().isEmpty()) {
        m_session.messages().show(CustodyRelease::officerMissingMessage);
        return false;
    }
    if (!h.zdtar.isValid()) {
        m_session.messages().show(invalidDateMessage);
        return false;
    }
    CustodyRelease release(m_session);
    CustodyStore::Outcome o;
    // The vehicle path asks its question for a new release and for a correction alike.
    if (vehicle()) {
        if (m_session.messages().ask(vehicleQuestion) != Messages::Answer::Yes)
            return false;
        o = release.releaseVehicle(h, vehicleLine(), m_new);
    } else if (!m_new) {
        o = release.correctRelease(h);
    } else {
        // Removing every row leaves nothing to release, so the save stops here with a message.
        if (m_rows.isEmpty()) {
            m_session.messages().show(emptyListMessage);
            return false;
        }
        if (m_session.messages().ask(durableQuestion) != Messages::Answer::Yes)
            return false;
        int kayno = 0;
        o = release.releaseDurables(h, m_rows, m_partial, &kayno);
        if (o.done)
            h.kayno = kayno;
    }
    // A refusal message takes precedence over a database error message.
    if (!o.refusal.isEmpty())
        m_session.messages().show(o.refusal);
    else if (o.error)
        m_session.messages().show(o.error.text());
    if (!o.done)
        return false;
    // After a save the logic holds a release, so a later print shows the saved state.
    m_new = false;
    return true;
}

void CustodyReleaseLogic::cancel()
{
    // Only the durable release rolls back the data module; the vehicle release leaves its
    // in-memory changes to be discarded with the window.
    if (!vehicle())
        m_session.dm().rollback();
}

CustodyDocument CustodyReleaseLogic::printedDocument() const
{
    CustodyDocument d;
    d.header = m_document.header;
    if (vehicle()) {
        d.lines = m_document.lines;
        // A new vehicle release prints its number as ESICIL with SICIL 0, the same as
        // releaseVehicle stores it.
        if (m_new && !d.lines.isEmpty()) {
            d.lines[0].esicil = d.lines[0].sicil;
            d.lines[0].sicil = 0;
        }
        return d;
    }
    // One printed line per row still in the list; removed rows are not printed.
    for (const CustodyRelease::Row& r : m_rows) {
        CustodyLine l;
        l.heskod = r.heskod;
        l.name = r.name;
        l.sicil = r.sicil;
        l.miktar = r.miktar;
        l.zacik = r.zacik;
        d.lines << l;
    }
    return d;
}

bool CustodyReleaseLogic::print(ReportOutput& output)
{
    // A cancelled printer dialog returns false before anything is rendered.
    if (!output.choosePrinter())
        return false;
    DbError e;
    const PageModel model = CustodyFormPrintout::render(m_session, printedDocument(), true, &e);
    if (e) {
        m_session.messages().show(e.text());
        return false;
    }
    // Whether a preview is shown first follows the session setting tanim.oniz.
    output.show(model, ReportOutput::previewRequested(m_session.tanim.oniz));
    return true;
}
