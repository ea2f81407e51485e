#pragma once

#include <QString>

// How a statement over slip lines (TISLEM T joined to TASHAR TH on "TH.KAYNO = T.KAYNO") reaches
// them. Left alone, the optimiser starts from the code or registry index and looks every line's
// slip up by its key, which on a big institution is seldom the best way:
// - FromSlips: the chosen slips first (one unit's, through the index on TISLEM.BKOD, or the few
//   write-off and transfer slips), then their lines through TASHAR.KAYNO;
// - WholeTables: one read of each table, joined in memory — for statements that read most lines.
// The join, code ("TH.HESKOD [NOT] STARTING WITH") and registry ("TH.SICIL >") conditions are
// rewritten so that no other index tempts the optimiser off that path. The rows are the same
// whichever way.
enum class LineAccess { Optimiser, FromSlips, WholeTables };

QString withLineAccess(QString sql, LineAccess access);
