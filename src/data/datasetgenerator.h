#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>

// Deterministic demo and benchmark data written straight into a database created by
// DatabaseCreator: units, warehouses, firms, slips of every kind, registry numbers, custody
// documents and requests. The same seed always gives the same data.
//
// The year is simulated day by day, so every rule that the slip windows keep holds in the result:
// an exit line takes from one entry line of its unit (GHARNO) and never more than is left of it, a
// durable leaves its unit at most once and only while nobody holds it in custody, custody takes
// only durables in stock, slip numbers follow the numbering of the slip windows, and the number
// generators end at the highest numbers used.
class DatasetGenerator {
public:
    // Raised whenever the generated data changes, so that cached datasets are built again.
    static constexpr int version = 5;

    enum class Size { Demo, Large };
    struct Options {
        Size size = Size::Demo;
        int year = 2026;
        quint32 seed = 20260101;
    };
    struct Summary {
        int units = 0;
        int itemCodes = 0;
        int slips = 0;
        int lines = 0;
        int registryNumbers = 0;
        int custodyLines = 0;
        int requests = 0;
        QString text() const;
    };

    // Refuses a database that already holds units, slips or custody documents.
    static DbError generate(QSqlDatabase db, const Options& options, Summary* summary = nullptr);
};
