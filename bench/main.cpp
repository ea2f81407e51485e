// zentaro-bench [filter]: builds the large dataset once into build-release/bench-cache (again
// whenever the generator's version changes), then times every registered scenario whose name
// contains the filter and prints its median, and the reference's median and ratio when it has one.
#include "benchmark.h"

#include "data/databasecreator.h"
#include "data/datasetgenerator.h"
#include "platform/db/dblocation.h"
#include "platform/db/fbadmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kYear = 2026;

// A function-local static is created on first call, so Bench::add called from other files' static
// initialisers finds it ready in whatever order those files are initialised.
std::vector<Bench::Scenario>& scenarios()
{
    static std::vector<Bench::Scenario> all;
    return all;
}

QString databasePassword()
{
    // The environment variable wins; otherwise the fixed default below is used.
    const QString env = qEnvironmentVariable("ZENTARO_DB_PASSWORD");
    return env.isEmpty() ? QStringLiteral("masterkey") : env;
}

// What the cached dataset was built with; a different text means it is built again.
QString cacheStamp()
{
    // Any change in generator version, default seed or year changes this text and so forces a
    // rebuild.
    return QStringLiteral("large dataset, generator version %1, seed %2, year %3")
        .arg(DatasetGenerator::version)
        .arg(DatasetGenerator::Options().seed)
        .arg(kYear);
}

// Builds the cached large dataset unless an up-to-date one is there; returns its path.
QString ensureDataset(QTextStream& out, QString* error)
{
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-cache"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(DatabaseCreator::fileName(QString::number(kYear)));
    QFile stampFile(path + QStringLiteral(".stamp"));
    // A missing file, an unreadable stamp or a different stamp text all fall through to a full
    // rebuild.
    if (QFile::exists(path) && stampFile.open(QIODevice::ReadOnly)) {
        if (QString::fromUtf8(stampFile.readAll()) == cacheStamp())
            return path;
        stampFile.close();
    }
    // The old file and stamp are deleted first, so a half-built file is never paired with a valid
    // stamp.
    QFile::remove(path);
    QFile::remove(stampFile.fileName());
    out << "building the large dataset into " << path << " ..." << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    DatabaseCreator::Options o;
    o.year = QString::number(kYear);
    o.folder = folder;
    o.password = databasePassword();
    DbLocation location;
    DbError e = DatabaseCreator::create(o, &location);
    if (!e) {
        location.password = databasePassword();
        // A cache rebuilt at will: no need for synchronous writes.
        FbAdmin::setForcedWrites(location, false);
        const QString name = QStringLiteral("zentaro-bench-build");
        {
            QSqlDatabase db = openConnection(location, name, &e);
            DatasetGenerator::Options g;
            g.size = DatasetGenerator::Size::Large;
            g.year = kYear;
            DatasetGenerator::Summary summary;
            if (!e)
                e = DatasetGenerator::generate(db, g, &summary);
            if (!e)
                out << "  " << summary.text() << " in " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
        }
        closeConnection(name);
    }
    // On failure the partial file is removed and an empty path is returned, which main treats as
    // failure.
    if (e) {
        *error = e.text();
        QFile::remove(path);
        return {};
    }
    // The stamp is written only after a successful build, so an interrupted build is done again
    // next time, and if the stamp cannot be written the next start rebuilds as well.
    if (stampFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        stampFile.write(cacheStamp().toUtf8());
    return path;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An odd count takes the middle value and an even count the mean of the two middle ones, so
    // {3, 1, 2} gives 2 and {4, 1, 3, 2} gives 2.5. The list is taken by value, so sorting leaves
    // the caller's list unchanged.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median milliseconds of repeated runs, each inside a transaction that is rolled back.
double timeRuns(const std::function<void(Bench::Context&)>& run, Bench::Context& c, int repeats, bool database)
{
    std::vector<double> times;
    // At least one run, even when repeats is 0 or negative.
    for (int i = 0; i < std::max(1, repeats); ++i) {
        if (database)
            c.db.transaction();
        QElapsedTimer timer;
        // The timer starts after the transaction begins and is read before the rollback, so
        // neither step is timed.
        timer.start();
        // An exception leaves the transaction open here; main's catch rolls it back before the
        // next scenario.
        run(c);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (database)
            c.db.rollback();
    }
    return median(times);
}

} // namespace

// Returns the number registered so far, which is never 0; callers keep it only so that add runs
// during static initialisation.
int Bench::add(Scenario scenario)
{
    scenarios().push_back(std::move(scenario));
    return int(scenarios().size());
}

int main(int argc, char* argv[])
{
    // Report scenarios need fonts, hence a GUI application; without a display it runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    // With no argument the filter is empty, and every name contains the empty string, so every
    // scenario is chosen.
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    std::vector<const Bench::Scenario*> chosen;
    for (const Bench::Scenario& s : scenarios())
        if (s.name.contains(filter, Qt::CaseInsensitive))
            chosen.push_back(&s);
    // Sorted by name so the output order does not depend on the order in which files were
    // initialised.
    std::sort(chosen.begin(), chosen.end(), [](auto a, auto b) { return a->name < b->name; });
    if (chosen.empty()) {
        out << "no scenario matches \"" << filter << "\"" << Qt::endl;
        return 1;
    }

    Bench::Context c;
    c.year = kYear;
    QTemporaryDir scratch;
    c.scratchDir = scratch.path();
    const QString connection = QStringLiteral("zentaro-bench");
    // The dataset is built and opened only when at least one chosen scenario needs it, so
    // file-only runs start at once.
    if (std::any_of(chosen.begin(), chosen.end(), [](auto s) { return s->needsDatabase; })) {
        QString error;
        c.datasetPath = ensureDataset(out, &error);
        if (c.datasetPath.isEmpty()) {
            out << "could not build the dataset: " << error << Qt::endl;
            return 1;
        }
        DbLocation location;
        location.path = c.datasetPath;
        location.password = databasePassword();
        DbError e;
        c.db = openConnection(location, connection, &e);
        if (e) {
            out << "could not open the dataset: " << e.text() << Qt::endl;
            return 1;
        }
    }

    // A negative width pads on the right, which gives a left-aligned name column of 52 characters;
    // the numeric columns are right-aligned.
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(QStringLiteral("scenario"), -52)
               .arg(QStringLiteral("median ms"), 11)
               .arg(QStringLiteral("reference ms"), 13)
               .arg(QStringLiteral("ratio"), 8)
        << Qt::endl;
    for (const Bench::Scenario* s : chosen) {
        // Scenarios without a database, or run while no connection is open, get no transaction
        // around their runs.
        const bool database = s->needsDatabase && c.db.isOpen();
        QString line = QStringLiteral("%1").arg(s->name, -52);
        try {
            const double ms = timeRuns(s->run, c, s->repeats, database);
            line += QStringLiteral(" %1").arg(ms, 11, 'f', 1);
            if (s->reference) {
                const double ref = timeRuns(s->reference, c, s->repeats, database);
                // A zero reference median prints a ratio of 0 instead of dividing by zero.
                line += QStringLiteral(" %1 %2").arg(ref, 13, 'f', 1).arg(ref > 0 ? ms / ref : 0.0, 8, 'f', 2);
            }
        } catch (const std::exception& e) {
            // One broken scenario does not stop the others.
            if (database)
                c.db.rollback();
            line += QStringLiteral(" failed: %1").arg(QString::fromLocal8Bit(e.what()).simplified());
        }
        out << line << Qt::endl;
    }
    // The handle is dropped before closing, so no copy of the named connection is still held when
    // it is removed.
    c.db = QSqlDatabase();
    if (QSqlDatabase::contains(connection))
        closeConnection(connection);
    return 0;
}
