/*
 * Walks every menu-table row and hides a row when any of its right codes is refused. The Raporlar
 * menu is hidden when no visible entry has only codes 1–4, or when right 11 is refused. The
 * Tanımlar menu is hidden when no visible entry has only codes 21–29. Service entries show only
 * for one fixed user label.
 */
#include "app/menurights.h"

#include "app/menutable.h"

#include <algorithm>

namespace MenuRights {

Result applyRights(const RightsTable& rights, const QString& userLabel)
{
    Result r;
    auto refused = [&rights](const MenuRow& row) {
        return std::any_of(row.rights.begin(), row.rights.end(), [&rights](int kod) { return !rights.visible(kod); });
    };
    // An empty code list counts for neither group; {3, 4} counts as movement.
    auto within = [](const MenuRow& row, int first, int last) {
        return !row.rights.isEmpty() &&
               std::all_of(row.rights.begin(), row.rights.end(), [=](int kod) { return kod >= first && kod <= last; });
    };
    // Entries gated by the movement codes (1–4) and by the definition codes (21–29).
    bool anyMovementVisible = false;
    bool anyDefinitionVisible = false;
    for (const MenuRow& row : MenuTable::rows()) {
        const bool hidden = refused(row);
        if (hidden)
            r.hiddenEntries << row.caption;
        if (within(row, 1, 4) && !hidden)
            anyMovementVisible = true;
        if (within(row, 21, 29) && !hidden)
            anyDefinitionVisible = true;
    }
    // No movement entry left visible hides the reports too.
    r.hideReports = !anyMovementVisible || !rights.visible(11);
    r.hideDefinitions = !anyDefinitionVisible;
    r.showServiceEntries = userLabel == QLatin1String("ZEMU");
    return r;
}

} // namespace MenuRights
