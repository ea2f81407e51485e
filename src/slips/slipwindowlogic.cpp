/*
 * Runs the shared command flow of the slip windows on top of a SlipStore. Each command (leaving a
 * line, recomputing totals, save, print) calls into the store, shows any DbError or outcome
 * messages through the session's message service, and ends with offerReconnect. show() sets
 * m_connectionLost when an error came from a lost connection, and offerReconnect() clears that
 * flag before asking, so one failure leads to at most one question. Save and print pass the
 * subclass's quantityCheck to the store as a callback. Item names are queried lazily and cached
 * per code.
 */
#include "slips/slipwindowlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messages.h"
#include "slips/transactionslipprintout.h"

#include <algorithm>

const QString SlipWindowLogic::reconnectQuestion =
    QStringLiteral("Veritabanı sunucusuna yeniden bağlanılsın mı? Fişe yazdıklarınız ekranda duruyor; bağlandıktan "
                   "sonra F5 ile kaydedebilirsiniz.");
const QString SlipWindowLogic::reconnectFailedMessage =
    QStringLiteral("DİKKAT! Veritabanı sunucusuna bağlanılamadı; fiş ekranda duruyor. Biraz sonra F5 ile tekrar "
                   "deneyiniz. ");

namespace {
const char* const kItemName = R"(SELECT ACIK FROM HPLAN WHERE HKOD = ?)";
} // namespace

SlipWindowLogic::SlipWindowLogic(Session& session, SlipKind kind) : m_session(session), m_store(session, kind) {}

QString SlipWindowLogic::itemName(const QString& code) const
{
    // An empty code returns an empty name without a query and is not cached.
    if (code.isEmpty())
        return {};
    auto found = m_names.constFind(code);
    if (found != m_names.constEnd())
        return *found;
    // On a cache miss the main connection is queried, and whatever the scalar converts to is
    // cached, so this object never queries the same code twice.
    const QString name =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kItemName), {code}).toString();
    m_names.insert(code, name);
    return name;
}

bool SlipWindowLogic::typeNumber(int row, const QString& text, const std::function<bool(Currency)>& rule)
{
    const std::optional<Currency> typed = Currency::parse(text);
    if (!typed) {
        m_session.messages().show(SlipStore::notNumberMessage);
        return false;
    }
    // The rule shows its own refusal; the line is not left then, so nothing is posted.
    if (!rule(*typed))
        return false;
    leaveLine(row);
    return true;
}

void SlipWindowLogic::show(const DbError& e) const
{
    if (!e)
        return;
    // The flag is set when either the error says the connection dropped or the data module no
    // longer reports a connection, so the next offerReconnect asks.
    if (e.isConnectionLost() || !m_session.dm().connected())
        m_connectionLost = true;
    m_session.messages().show(SlipStore::messageOf(e));
}

void SlipWindowLogic::offerReconnect()
{
    if (!m_connectionLost)
        return;
    // The flag is cleared before asking, so answering No, or a failed reconnect, does not ask
    // again until another error sets it.
    m_connectionLost = false;
    if (m_session.messages().ask(reconnectQuestion) != Messages::Answer::Yes)
        return;
    if (DbError e = m_session.dm().reconnect()) {
        m_session.messages().show(reconnectFailedMessage + e.text());
        return;
    }
    // The store's rewrite runs first and the window's own rows (afterReconnect) only when it
    // succeeded; either failure is shown, which may set the flag again for the next command.
    DbError e = m_store.rewriteAfterReconnect();
    if (!e)
        e = afterReconnect();
    show(e);
}

bool SlipWindowLogic::showOutcome(const SlipStore::Outcome& o) const
{
    for (const QString& m : o.messages)
        m_session.messages().show(m);
    show(o.error);
    // All outcome messages are shown before the error, and the caller receives only the done flag.
    return o.done;
}

void SlipWindowLogic::recomputeVat(SlipLine& line)
{
    if (const auto vat = SlipArithmetic::lineVat(line.miktar, line.bfiyat, line.iskonto, line.kdvor))
        line.kdv = *vat;
}

Currency SlipWindowLogic::takenByOtherLines(int row) const
{
    // A lot is the pair of item code and unit price: rows 0 and 2 with the same code at price 10
    // and quantities 3 and 4 give 4 for row 0 and 3 for row 2; a row at another price is not
    // counted.
    const SlipLine& line = m_store.lines.at(row);
    Currency taken;
    for (int i = 0; i < m_store.lines.size(); ++i) {
        const SlipLine& other = m_store.lines.at(i);
        if (i != row && other.heskod == line.heskod && other.bfiyat == line.bfiyat)
            taken += other.miktar;
    }
    return taken;
}

SlipWindowLogic::Hold SlipWindowLogic::holdEntryLines(const char* holdSql, QList<QVariantList> values,
                                                      DbError* error) const
{
    // Rows are ordered by their values compared as strings, column by column, with the shorter row
    // first when one is a prefix of the other. This gives every workstation the same locking order
    // for the same set, and it puts duplicates next to each other for std::unique.
    std::sort(values.begin(), values.end(), [](const QVariantList& a, const QVariantList& b) {
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            const QString x = a.at(i).toString(), y = b.at(i).toString();
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    QSqlDatabase db = m_session.dm().mainConnection();
    for (const QVariantList& v : std::as_const(values)) {
        if (DbError e = Query::run(db, QString::fromUtf8(holdSql), v)) {
            // A lock conflict returns at once without writing error; only other failures write it,
            // so the caller should read error only on Failed.
            if (e.isLockConflict())
                return Hold::Contended;
            *error = e;
            return Hold::Failed;
        }
    }
    return Hold::Held;
}

QSqlDatabase SlipWindowLogic::committedDb(DbError* error) const
{
    return m_session.dm().committedConnection(error);
}

void SlipWindowLogic::leaveLine(int row)
{
    if (DbError e = m_store.postLine(row)) {
        // A line changed elsewhere shows what is stored, and so do the totals.
        if (e.message == SlipStore::changedElsewhereMessage)
            m_store.recomputeTotals();
        // The error is shown before the offer so that show() can set the flag offerReconnect
        // reads.
        show(e);
        offerReconnect();
        return;
    }
    recomputeTotals();
}

void SlipWindowLogic::recomputeTotals()
{
    show(m_store.recomputeTotals());
    offerReconnect();
}

bool SlipWindowLogic::save()
{
    // The store runs quantityCheck while saving; the reconnect offer follows whether or not the
    // save succeeded.
    const bool saved = showOutcome(m_store.save([this] { return quantityCheck(); }));
    offerReconnect();
    return saved;
}

void SlipWindowLogic::cancel()
{
    // Errors of the rollback are not the user's concern: the slip is gone either way.
    m_store.cancel();
}

bool SlipWindowLogic::print(ReportOutput& output)
{
    // The order is checks, then printer choice, then storing the slip, then reading it back. A
    // cancelled printer choice returns before anything is stored and without a reconnect offer.
    if (!showOutcome(m_store.printChecks([this] { return quantityCheck(); }))) {
        offerReconnect();
        return false;
    }
    if (!output.choosePrinter())
        return false;
    if (DbError e = m_store.storeSlip()) {
        show(e);
        offerReconnect();
        return false;
    }
    DbError e;
    // render reads the slip from the database by its number, which is why storeSlip must succeed
    // first.
    const PageModel model = TransactionSlipPrintout::render(m_session, m_store, &e);
    if (e) {
        show(e);
        offerReconnect();
        return false;
    }
    // reportShown is set only once a page model has been built and is about to be shown.
    m_session.reportShown = true;
    output.show(model, ReportOutput::previewRequested(m_session.tanim.oniz));
    return true;
}
