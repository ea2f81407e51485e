// A workstation in a process of its own that saves documents of every kind in turn through the
// logic classes, for the tests of a save cut short and of several workstations at once:
//   zentaro-test-everykindsaver <server|-> <path> <password> <year> <count> <kinds> <seed>
// kinds: comma-separated letters, taken in turn:
//   G entry slip of unit 01 with a desk and a computer (both get registry numbers)
//   C exit slip of pens
//   K write-off of a desk this process brought in
//   B transfer of a desk this process brought in to unit 02, with its mirror entry
//   Z custody of one computer of unit 01, picked at random among those of every workstation
//   R release of a custody document this process saved
// After connecting it writes "ready" and waits for a line on standard input. Each committed
// document is written as "ok <kind> <record number>"; a save refused by the program (the item is
// no longer available) is counted, not an error. A lock conflict is retried from the start of the
// document after a rollback, as a user would do after F6. At the end: "saved S refused R retries T
// failed F"; the exit status is 0 when nothing failed.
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

const char* const kRegistryOfLines = R"(
    SELECT HESKOD, SICIL FROM TASHAR WHERE KAYNO = ? AND SICIL > 0 ORDER BY HARNO)";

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
    // A slip logic's save: a lock conflict shown is a conflict to retry, any other message a failure.
    Result slipOutcome(SlipWindowLogic& slip, bool done)
    {
        if (done)
            return Result::Saved;
        const bool conflict = m_messages.shown.contains(SlipStore::changedElsewhereMessage);
        if (!conflict)
            report("slip", m_messages.shown.join(QLatin1Char('|')));
        slip.cancel();
        return conflict ? Result::Conflict : Result::Failed;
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
        for (const QString& code : {kDesk, kComputer}) {
            const int row = slip.appendLine();
            if (slip.typeCode(row, code) != EntrySlipLogic::CodeResult::Taken) {
                report("entry code", code + m_messages.shown.join(QLatin1Char('|')));
                slip.cancel();
                return Result::Failed;
            }
            slip.setMeasure(row, QStringLiteral("ADET"));
            slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
            slip.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(100 + int(m_random.bounded(900))));
        }
        const Result r = slipOutcome(slip, slip.save());
        if (r != Result::Saved)
            return r;
        const int kayno = slip.header().kayno();
        Query q(m_session.dm().mainConnection());
        if (q.exec(QString::fromUtf8(kRegistryOfLines), {kayno})) {
            while (q.next())
                if (q.value(0).toString() == kDesk)
                    m_desks << q.value(1).toInt();
        }
        saved(QLatin1Char('G'), kayno);
        return r;
    }

    Result exit()
    {
        SlipStore store(m_session, SlipKind::Exit);
        if (DbError e = store.openNew()) {
            report("exit", e.text());
            return e.isLockConflict() ? Result::Conflict : Result::Failed;
        }
        store.header.set(QStringLiteral("TARIH"), QDate(m_year, 3, 3));
        SlipLine& line = store.lines[store.appendLine()];
        line.heskod = kPen;
        line.olcu = QStringLiteral("ADET");
        line.miktar = Currency::fromInt(1);
        line.bfiyat = Currency::fromInt(10);
        line.dirty = true;
        const SlipStore::Outcome o = store.save({});
        if (!o.done) {
            store.cancel();
            if (o.error.isLockConflict())
                return Result::Conflict;
            report("exit", o.messages.join(QLatin1Char('|')) + o.error.text());
            return Result::Failed;
        }
        saved(QLatin1Char('C'), store.header.kayno());
        return Result::Saved;
    }

    // A write-off or a transfer of the oldest desk this process brought in and still holds.
    template <class Logic> Result takeOut(QChar kind, const QString& receiver)
    {
        if (m_desks.isEmpty())
            return entry() == Result::Saved ? takeOut<Logic>(kind, receiver) : Result::Failed;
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
        slip.takeStock(row, {kDesk, QStringLiteral("ADET"), m_desks.first(), Currency::fromInt(1),
                             Currency::fromInt(100), Currency()});
        const Result r = slipOutcome(slip, slip.save());
        if (r == Result::Saved) {
            m_desks.removeFirst();
            saved(kind, slip.header().kayno());
        }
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
    QList<int> m_desks;   // registry numbers of desks brought in and not yet taken out
    QList<int> m_custody; // custody documents saved and not yet released
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        report("usage", QStringLiteral("zentaro-test-everykindsaver <server|-> <path> <password> <year> <count> "
                                       "<kinds> <seed>"));
        return 2;
    }
    DbLocation location;
    if (args.at(1) != QLatin1String("-"))
        location.setServer(args.at(1));
    location.path = args.at(2);
    location.password = args.at(3);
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
            r = saver.save(kind);
        }
        done += r == Result::Saved;
        refused += r == Result::Refused;
        failed += r == Result::Failed || r == Result::Conflict;
    }
    std::printf("saved %d refused %d retries %d failed %d\n", done, refused, retries, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
