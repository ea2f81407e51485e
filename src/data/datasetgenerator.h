#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>

// Deterministic demo and benchmark data written straight into a database created by
// DatabaseCreator: units, warehouses, firms, slips of every kind, registry numbers, custody
// documents and requests. The same seed always gives the same data.
class DatasetGenerator {
public:
    enum class Size { Demo, Large };
    struct Options {
        Size size = Size::Demo;
        int year = 2026;
        quint32 seed = 20260101;
    };
    struct Summary {
        int units = 0;
        int slips = 0;
        int lines = 0;
        int registryNumbers = 0;
        int custodyLines = 0;
        QString text() const;
    };

    static DbError generate(QSqlDatabase db, const Options& options, Summary* summary = nullptr);
};
