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
namespace Bench {

struct Context {
    QSqlDatabase db;     // connection to the large dataset; scenarios that write roll back
    QString scratchDir;  // a folder for files the scenario writes
    int year = 2026;
};

struct Scenario {
    QString name;
    std::function<void(Context&)> run;
    std::function<void(Context&)> reference;  // optional
    int repeats = 5;
    bool needsDatabase = true;  // false: runs without the large dataset (e.g. pure file export)
};

int add(Scenario scenario);

}  // namespace Bench
