/*
 * Rewrites the statement's text for the chosen access; Optimiser leaves it untouched. Adding "+ 0"
 * or "|| ''" keeps each value but hides the column from its index; only these exact spellings are
 * matched.
 */
#include "reports/lineaccess.h"

QString withLineAccess(QString sql, LineAccess access)
{
    if (access == LineAccess::Optimiser)
        return sql;
    // FromSlips leaves TH.KAYNO bare so lines are still found through it; WholeTables hides both
    // sides.
    sql.replace(QStringLiteral("TH.KAYNO = T.KAYNO"), access == LineAccess::FromSlips
                                                          ? QStringLiteral("TH.KAYNO = T.KAYNO + 0")
                                                          : QStringLiteral("TH.KAYNO + 0 = T.KAYNO + 0"));
    sql.replace(QStringLiteral("TH.HESKOD STARTING WITH"), QStringLiteral("TH.HESKOD || '' STARTING WITH"));
    sql.replace(QStringLiteral("TH.HESKOD NOT STARTING WITH"), QStringLiteral("TH.HESKOD || '' NOT STARTING WITH"));
    sql.replace(QStringLiteral("TH.SICIL >"), QStringLiteral("TH.SICIL + 0 >"));
    return sql;
}
