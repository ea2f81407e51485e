// A workstation in a process of its own, for the tests of several workstations on one server
// database. It connects through the program's data module, reads the settings row, writes
// "ready", waits for a line on standard input, then saves slips through the slip store, taking
// the kinds in turn:
//   zentaro-test-slipsaver <server> <path> <user> <year> <count> <kinds>
// kinds: comma-separated kind letter (G entry, C exit) and unit code, e.g. "G01,C01". Each failed
// save is written to standard error; the exit status is 0 when every save succeeded.
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/ui/messages.h"
#include "slips/slipstore.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

namespace {

const QString kDesk = QStringLiteral("255.01.01.01.01"); // durable: entry lines get registry numbers
const QString kPen = QStringLiteral("150.01.01.04");     // consumable

void report(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        report("usage", QStringLiteral("zentaro-test-slipsaver <server> <path> <user> <year> <count> <kinds>"));
        return 2;
    }
    DbLocation location;
    location.setServer(args.at(1));
    location.path = args.at(2);
    location.user = args.at(3);
    // The password never goes on a command line.
    location.password = qEnvironmentVariable("ZENTARO_TEST_DB_PASSWORD");
    const QString year = args.at(4);
    const int count = args.at(5).toInt();
    const QStringList kinds = args.at(6).split(QLatin1Char(','));

    DataModule dm;
    ScriptedMessages messages;
    Session session(dm, messages);
    if (DbError e = dm.connect(location)) {
        report("connect", e.text());
        return 2;
    }
    session.workingYear = year;
    if (DbError e = TanimReader::readSettingsRow(session)) {
        report("settings row", e.text());
        return 2;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;

    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const QString& kind = kinds.at(i % kinds.size());
        const bool entry = kind.startsWith(QLatin1Char('G'));
        SlipStore store(session, entry ? SlipKind::Entry : SlipKind::Exit);
        if (DbError e = store.openNew()) {
            report("open", e.text());
            ++failed;
            continue;
        }
        store.header.set(QStringLiteral("BKOD"), kind.mid(1));
        store.header.set(QStringLiteral("TARIH"), QDate(year.toInt(), 3, 2));
        SlipLine& line = store.lines[store.appendLine()];
        line.heskod = entry ? kDesk : kPen;
        line.olcu = QStringLiteral("ADET");
        line.miktar = Currency::fromInt(1);
        line.bfiyat = Currency::fromInt(10);
        line.dirty = true;
        const SlipStore::Outcome o = store.save({});
        if (!o.done) {
            report("save", o.messages.join(QLatin1Char('|')) + o.error.text());
            ++failed;
            store.cancel();
        }
    }
    std::printf("saved %d\n", count - failed);
    return failed == 0 ? 0 : 1;
}
