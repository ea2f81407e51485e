#pragma once

#include "data/datasetnames.h"
#include "data/datasetplan.h"
#include "data/datasetrandom.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <vector>

class DatasetWriter;

// The reference data of a generated dataset: what a new database already holds (the code plan,
// measures, provinces and districts), the working days of the year, and the units with their
// sub-units and warehouses, the firms and the settings row written for the dataset.
class DatasetReference {
public:
    struct Code {
        QString code;
        QString group; // name of the level-2 code, for slip explanations
        QString measure;
        int rate = 20;
        qint64 price4 = 0; // base unit price, four decimals
        bool vehicle = false;
        bool machine = false;
    };

    // Indices into an owner's vector, removable in constant time; positions live with the owner.
    struct Pool {
        std::vector<int> ids;
        void add(int id, std::vector<int>& pos)
        {
            pos[id] = int(ids.size());
            ids.push_back(id);
        }
        void remove(int id, std::vector<int>& pos)
        {
            const int p = pos[id];
            const int last = ids.back();
            ids[p] = last;
            pos[last] = p;
            ids.pop_back();
            pos[id] = -1;
        }
        bool empty() const { return ids.empty(); }
        int pick(DatasetRandom& rng) const { return ids[rng.below(int(ids.size()))]; }
    };

    struct Unit {
        QString bkod, name, akod;
        DatasetNames::Person authority, control, accountant;
        std::vector<int> subUnits; // BDKOD values
        std::vector<int> consumables, durables;
        int weight = 1;
        int maxFisno = 0; // highest slip number of the unit this year, all kinds
        Pool lots, fixtures, vehicles;
    };

    // Reads the code plan, measures and provinces; refuses a database that already holds data.
    DbError read(QSqlDatabase db, int year, DatasetRandom& rng);
    // Writes units, sub-units, warehouses, activities, firms and the settings row.
    DbError write(DatasetWriter& writer, const DatasetPlan& plan, DatasetRandom& rng);

    QString province, district, accounting;
    QStringList districts, districtCodes;
    std::vector<QDate> days;
    std::vector<Code> codes;
    std::vector<int> consumableCodes, fixtureCodes, vehicleCodes;
    std::vector<Unit> units;
    std::vector<QChar> firmForms;
    int unitWeightTotal = 0;
    int lastBdkod = 0;
};
