#pragma once

// Volumes of one size of generated dataset. Slip counts are the events drawn for the year; an
// event that finds nothing to take (an exit early in January, say) writes no slip.
struct DatasetPlan {
    int units;
    int subUnitsMin, subUnitsMax;
    int firms;
    int consumableCodesPerUnit, durableCodesPerUnit;
    int openingSlipsPerUnit, openingLinesMin, openingLinesMax;
    int consumableEntries, consumableLinesMin, consumableLinesMax;
    int durableEntries, durableLinesMin, durableLinesMax;
    int exits, exitLinesMin, exitLinesMax;
    int writeOffs, transfers, outLinesMin, outLinesMax;
    int custodyDocs, custodyLinesMin, custodyLinesMax, vehicleDocs;
    int releasePerMille;
    int requests;
    int vehiclePerMille; // share of vehicles among durable purchases and opening groups
    // Every n-th registry number is left unused, as by a durable line deleted after its slip was
    // saved; 0 leaves none.
    int registryGapEvery;

    // A big institution's year: about 100 units, 40,000 slips, 300,000 lines.
    static DatasetPlan large()
    {
        return DatasetPlan{100,   3, 8,  300, 50,  70, 4, 20,   40, 5400, 5,   25,  2300, 1,  23,
                           30500, 1, 11, 700, 500, 1,  5, 4300, 1,  6,    320, 250, 1500, 35, 50};
    }
    // A handful of units and a few tens of slips, pleasant to look at.
    static DatasetPlan demo()
    {
        return DatasetPlan{6,  3, 5, 12, 12, 10, 1, 4,  8, 14, 3, 6,   8, 1,   5,
                           24, 1, 4, 3,  2,  1,  2, 14, 1, 4,  3, 400, 6, 200, 0};
    }
};
