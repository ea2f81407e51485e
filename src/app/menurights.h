#pragma once

#include "data/rightstable.h"

#include <QStringList>

// applyRights: which main menu entries the session user's rights hide.
namespace MenuRights {
struct Result {
    QStringList hiddenEntries;
    bool hideReports = false;        // the "Raporlar" menu
    bool hideDefinitions = false;    // the "Tanımlar" menu
    bool showServiceEntries = false; // "Devir İşlemleri", "Enflasyon Düzeltme Fişi"
};
Result applyRights(const RightsTable& rights, const QString& userLabel);
} // namespace MenuRights
