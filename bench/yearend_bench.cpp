// The year-end carry-forward of the large dataset into an empty next-year database, beside one
// set-based statement per kind computing the closing figures it carries.
#include "benchmark.h"
#include "data/databasecreator.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/fbadmin.h"
#include "platform/ui/messages.h"
#include "yearend/carryforwardlogic.h"
#include "yearend/openingbalancecheck.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// A copy of the dataset (the carry-forward commits on it) and an empty next-year database to copy
// before every run. Built by the first run, which the median leaves out.
struct CarryBench {
    DataModule dm;
    ScriptedMessages messages;
    Session session{dm, messages};
    QString emptyNext;
    DbLocation next;

    explicit CarryBench(const Bench::Context& c)
    {
        DbLocation current;
        current.path = QDir(c.scratchDir).filePath(DatabaseCreator::fileName(QString::number(c.year)));
        QFile::remove(current.path);
        if (!QFile::copy(c.datasetPath, current.path) || dm.connect(current))
            throw std::runtime_error("the copy of the dataset could not be opened");
        session.workingYear = QString::number(c.year);
        DatabaseCreator::Options o;
        o.year = QString::number(c.year + 1);
        o.folder = QDir(c.scratchDir).filePath(QStringLiteral("empty-next"));
        DbLocation created;
        if (DbError e = DatabaseCreator::create(o, &created))
            throw std::runtime_error(e.text().toStdString());
        FbAdmin::setForcedWrites(created, false);
        emptyNext = created.path;
        next.path = QDir(c.scratchDir).filePath(DatabaseCreator::fileName(o.year));
    }
};

// Kept to the end of the process: its connection must not close after the application is gone.
CarryBench* g_carry = nullptr;
volatile long long g_sink = 0;

[[maybe_unused]] const int carry = Bench::add({
    .name = QStringLiteral("year-end carry-forward, large dataset"),
    .run =
        [](Bench::Context& c) {
            if (!g_carry)
                g_carry = new CarryBench(c);
            QFile::remove(g_carry->next.path);
            if (!QFile::copy(g_carry->emptyNext, g_carry->next.path))
                throw std::runtime_error("no empty next-year database");
            QFile::setPermissions(g_carry->next.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            CarryForwardLogic logic(g_carry->session);
            logic.setNextLocation(g_carry->next);
            g_carry->messages.clear();
            if (!logic.activate() || !logic.run())
                throw std::runtime_error(g_carry->messages.shown.join(QLatin1Char(' ')).toStdString());
            g_sink = g_sink + logic.counts().durableLines + logic.counts().consumableLines;
        },
    .reference =
        [](Bench::Context& c) {
            int groups = 0;
            if (DbError e = OpeningBalanceCheck::readClosing(c.db, &groups))
                throw std::runtime_error(e.text().toStdString());
            g_sink = g_sink + groups;
        },
    .repeats = 3,
});

} // namespace
