// A workstation in a process of its own that saves documents of every kind in turn through the
// logic classes, for the tests of a save cut short and of several workstations at once:
//   zentaro-test-everykindsaver <server|-> <path> <user> <year> <count> <kinds> <seed>
// kinds: comma-separated letters, taken in turn:
//   G entry slip of unit 01 with a desk, a computer (both get registry numbers) and a pen
//   C exit slip of one to three pens of unit 01 (more than come in: the pens run out)
//   K write-off of a desk of unit 01
//   B transfer of a desk of unit 01 to unit 02, with its mirror entry
//   Z custody of one computer of unit 01
//   R release of a custody document this process saved
// Desks and computers are picked at random among the few oldest that unit 01 still holds,
// whichever workstation brought them in, so that workstations take the same items at once.
// After connecting it writes "ready" and waits for a line on standard input. Each committed
// document is written as "ok <kind> <record number>"; a save refused by the program (the item is
// no longer available) is counted, not an error ("no <kind>"). A lock conflict or an item another
// workstation is saving is retried from the start of the document after a rollback, as a user
// would do after F6 ("again <kind>"). At the end: "saved S refused R retries T failed F"; the exit
// status is 0 when nothing failed.
#include "custody/custodyrelease.h"
#include "custody/custodystore.h"
#include "data/clock.h"
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/transactionparameters.h"
#include "platform/ui/messages.h"
#include "slips/entrysliplogic.h"
#include "slips/exitsliplogic.h"
#include "slips/slipstore.h"
#include "slips/transfersliplogic.h"
#include "slips/writeoffsliplogic.h"

#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>
#include <cstdio>

namespace {

const QString kDesk = QStringLiteral("255.01.01.01.01");
const QString kComputer = QStringLiteral("255.02.01.01.01.03");
const QString kPen = QStringLiteral("150.01.01.04");
const Currency kPenPrice = Currency::fromInt(10);

// The oldest desks unit 01 brought in and still holds, with their prices.
const char* const kDesksHeld = R"(
    SELECT FIRST 6 H.SICIL, H.BFIYAT FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND T.BKOD = '01' AND H.HESKOD = ? AND H.SICIL > 0
      AND NOT EXISTS (SELECT 1 FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
                      WHERE XT.TUR IN ('K', 'B') AND XT.BKOD = '01' AND X.HESKOD = H.HESKOD AND X.ESICIL = H.SICIL)
    ORDER BY H.HARNO)";

const char* const kComputersOfUnit = R"(
    SELECT FIRST 20 H.SICIL FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND T.BKOD = '01' AND H.HESKOD = ? AND H.SICIL > 0
    ORDER BY H.HARNO DESC)";

enum class Result { Saved, Refused, Conflict, Failed };

void report(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
}

void saved(QChar kind, int kayno)
{
    std::printf("ok %c %d\n", kind.toLatin1(), kayno);
    std::fflush(stdout);
}

class Saver {
public:
    Saver(Session& session, ScriptedMessages& messages, int year, quint32 seed)
        : m_session(session), m_messages(messages), m_year(year), m_random(seed)
    {}

    Result save(QChar kind)
    {
        m_messages.clear();
        switch (kind.unicode()) {
        case 'G':
            return entry();
        case 'C':
            return exit();
        case 'K':
            return takeOut<WriteOffSlipLogic>(kind, {});
        case 'B':
            return takeOut<TransferSlipLogic>(kind, QStringLiteral("02"));
        case 'Z':
            return custody();
        case 'R':
            return release();
        default:
            report("kind", QString(kind));
            return Result::Failed;
        }
    }

private:
    // A slip logic's save: a lock conflict or a busy item shown is a conflict to retry, the
    // refusal of an item no longer there a refusal, any other message a failure.
    Result slipOutcome(SlipWindowLogic& slip, bool done, const QString& refusal = {})
    {
        if (done)
            return Result::Saved;
        const QStringList& shown = m_messages.shown;
        Result r = Result::Failed;
        if (shown.contains(SlipStore::heldElsewhereMessage) || shown.contains(SlipStore::changedElsewhereMessage) ||
            shown.contains(SlipStore::busyMessage))
            r = Result::Conflict;
        else if (!refusal.isEmpty() && shown == QStringList{refusal})
            r = Result::Refused;
        else
            report("slip", shown.join(QLatin1Char('|')));
        slip.cancel();
        return r;
    }

    Result custodyOutcome(const CustodyStore::Outcome& o)
    {
        if (o.done)
            return Result::Saved;
        m_session.dm().rollback();
        if (o.error.isLockConflict() || o.refusal == CustodyStore::busyMessage)
            return Result::Conflict;
        if (!o.error && !o.refusal.isEmpty())
            return Result::Refused;
        report("custody", o.refusal + o.error.text());
        return Result::Failed;
    }

    Result entry()
    {
        EntrySlipLogic slip(m_session);
        if (DbError e = slip.prepare(0)) {
            report("entry", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        slip.header().set(QStringLiteral("TARIH"), QDate(m_year, 3, 2));
        for (const QString& code : {kDesk, kComputer, kPen}) {
            const int row = slip.appendLine();
            if (slip.typeCode(row, code) != EntrySlipLogic::CodeResult::Taken) {
                report("entry code", code + m_messages.shown.join(QLatin1Char('|')));
                slip.cancel();
                return Result::Failed;
            }
            const bool pen = code == kPen;
            slip.setMeasure(row, QStringLiteral("ADET"));
            slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
            slip.setNumber(row, EntrySlipLogic::Field::Price,
                           pen ? kPenPrice : Currency::fromInt(100 + int(m_random.bounded(900))));
        }
        const Result r = slipOutcome(slip, slip.save());
        if (r == Result::Saved)
            saved(QLatin1Char('G'), slip.header().kayno());
        return r;
    }

    // One to three pens: refused when fewer are left.
    Result exit()
    {
        ExitSlipLogic slip(m_session);
        if (DbError e = slip.prepare(0)) {
            report("exit", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        slip.header().set(QStringLiteral("TARIH"), QDate(m_year, 3, 3));
        const int row = slip.store().appendLine();
        slip.takeStock(row, {kPen, QStringLiteral("ADET"), Currency::fromInt(1 + int(m_random.bounded(3))), kPenPrice,
                             Currency(), Currency()});
        const Result r = slipOutcome(slip, slip.save(), ExitSlipLogic::tooMuchMessage);
        if (r == Result::Saved)
            saved(QLatin1Char('C'), slip.header().kayno());
        return r;
    }

    // A write-off or a transfer of a desk unit 01 still holds, another workstation may be taking
    // the same one.
    template <class Logic> Result takeOut(QChar kind, const QString& receiver)
    {
        QList<std::pair<int, Currency>> desks;
        Query q(m_session.dm().mainConnection());
        if (q.exec(QString::fromUtf8(kDesksHeld), {kDesk})) {
            while (q.next())
                desks.append({q.value(0).toInt(), Currency::fromVariant(q.value(1))});
        }
        q.close();
        if (desks.isEmpty())
            return entry() == Result::Saved ? takeOut<Logic>(kind, receiver) : Result::Failed;
        const auto [sicil, price] = desks.at(int(m_random.bounded(quint32(desks.size()))));
        Logic slip(m_session);
        if (DbError e = slip.prepare(0)) {
            report("take out", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        slip.header().set(QStringLiteral("TARIH"), QDate(m_year, 4, 5));
        if (!receiver.isEmpty()) {
            slip.header().set(QStringLiteral("GBKOD"), receiver);
            slip.header().set(QStringLiteral("GAKOD"), receiver);
        }
        const int row = slip.store().appendLine();
        slip.takeStock(row, {kDesk, QStringLiteral("ADET"), sicil, Currency::fromInt(1), price, Currency()});
        const Result r = slipOutcome(slip, slip.save(), WriteOffSlipLogic::alreadyTakenMessage(sicil));
        if (r == Result::Saved)
            saved(kind, slip.header().kayno());
        return r;
    }

    Result custody()
    {
        QList<int> computers;
        Query q(m_session.dm().mainConnection());
        if (q.exec(QString::fromUtf8(kComputersOfUnit), {kComputer})) {
            while (q.next())
                computers << q.value(0).toInt();
        }
        q.close();
        if (computers.isEmpty())
            return entry() == Result::Saved ? custody() : Result::Failed;
        CustodyStore store(m_session);
        CustodyDocument d;
        if (DbError e = store.prepareNew(QStringLiteral("D"), &d)) {
            report("custody", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        d.header.bkod = QStringLiteral("01");
        d.header.tarih = QDate(m_year, 5, 6);
        d.header.vadsoy = QStringLiteral("ALİ VEREN");
        CustodyLine l;
        l.heskod = kComputer;
        l.sicil = computers.at(int(m_random.bounded(quint32(computers.size()))));
        l.miktar = Currency::fromInt(1);
        d.lines << l;
        const Result r = custodyOutcome(store.save(d, true, true, true));
        if (r == Result::Saved) {
            m_custody << d.header.kayno;
            saved(QLatin1Char('Z'), d.header.kayno);
        }
        return r;
    }

    Result release()
    {
        if (m_custody.isEmpty()) {
            const Result r = custody();
            if (r != Result::Saved)
                return r;
        }
        CustodyDocument d;
        CustodyStore store(m_session);
        if (DbError e = store.load(m_custody.first(), &d)) {
            report("release", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        CustodyHeader h = d.header;
        h.zdadsoy = QStringLiteral("DÜŞEN");
        h.zdgor = QStringLiteral("MEMUR");
        h.zdtar = QDate(m_year, 6, 1);
        CustodyRelease release(m_session);
        QList<CustodyRelease::Row> rows;
        if (DbError e = release.rows(h, &rows)) {
            report("release", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        const Result r = custodyOutcome(release.releaseDurables(h, rows, false));
        if (r == Result::Saved) {
            m_custody.removeFirst();
            saved(QLatin1Char('R'), h.kayno);
        }
        return r;
    }

    Session& m_session;
    ScriptedMessages& m_messages;
    int m_year;
    QRandomGenerator m_random;
    QList<int> m_custody; // custody documents saved and not yet released
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        report("usage", QStringLiteral("zentaro-test-everykindsaver <server|-> <path> <user> <year> <count> "
                                       "<kinds> <seed>"));
        return 2;
    }
    DbLocation location;
    if (args.at(1) != QLatin1String("-"))
        location.setServer(args.at(1));
    location.path = args.at(2);
    location.user = args.at(3);
    // The password never goes on a command line.
    location.password = qEnvironmentVariable("ZENTARO_TEST_DB_PASSWORD");
    const int year = args.at(4).toInt();
    const int count = args.at(5).toInt();
    const QStringList kinds = args.at(6).split(QLatin1Char(','));

    // A short wait for records another workstation holds, so that conflicts come back and are retried.
    TransactionParameters::setLockTimeout(1);
    DataModule dm;
    ScriptedMessages messages;
    FixedClock clock(QDate(year, 6, 15));
    Session session(dm, messages, clock);
    if (DbError e = dm.connect(location)) {
        report("connect", e.text());
        return 2;
    }
    session.workingYear = QString::number(year);
    if (DbError e = TanimReader::readSettingsRow(session)) {
        report("settings row", e.text());
        return 2;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;

    Saver saver(session, messages, year, args.at(7).toUInt());
    int done = 0, refused = 0, retries = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
        const QChar kind = kinds.at(i % kinds.size()).at(0);
        Result r = saver.save(kind);
        for (int tries = 0; r == Result::Conflict && tries < 100; ++tries) {
            ++retries;
            std::printf("again %c\n", kind.toLatin1());
            r = saver.save(kind);
        }
        if (r == Result::Refused)
            std::printf("no %c\n", kind.toLatin1());
        done += r == Result::Saved;
        refused += r == Result::Refused;
        failed += r == Result::Failed || r == Result::Conflict;
    }
    std::printf("saved %d refused %d retries %d failed %d\n", done, refused, retries, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
