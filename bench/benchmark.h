#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Benchmark scenarios register themselves from their own file in bench/:
//
//   static const int registered = Bench::add({
//       "stock picker, one unit",
//       [](Bench::Context& c) { ... the path under test ... },
//       [](Bench::Context& c) { ... one set-based SQL statement computing the same figures ... }});
//
// zentaro-bench builds the large dataset once (cached), then runs every scenario (or those whose
// name contains the first argument) and prints one line each: median time and, when a reference
// is given, its median and the ratio.
//
// Writing scenarios: every run of run() and of reference() gets the connection inside a
// transaction that the harness starts before and rolls back after it, so the cached dataset
// stays as generated. A scenario may write through c.db but must never commit; a path under test
// that commits by itself needs a copy of the dataset (c.datasetPath) in c.scratchDir.
namespace Bench {

struct Context {
    QSqlDatabase db;    // connection to the large dataset, inside a transaction rolled back per run
    QString scratchDir; // a folder for files the scenario writes
    int year = 2026;
    QString datasetPath; // the cached large dataset (empty for scenarios without database)
};

struct Scenario {
    QString name;
    std::function<void(Context&)> run;
    std::function<void(Context&)> reference; // optional
    int repeats = 5;
    bool needsDatabase = true; // false: runs without the large dataset (e.g. pure file export)
};

int add(Scenario scenario);

} // namespace Bench
