/*
 * Builds one Workstation lazily on first request and reuses it; the reset registered with
 * qAddPostRoutine runs once the application is being destroyed.
 */
#include "workstation.h"

#include <QCoreApplication>
#include <memory>

namespace Bench {

Workstation::Workstation(const Context& c)
{
    DbLocation location;
    location.path = c.datasetPath;
    dm.connect(location);
    session.workingYear = QString::number(c.year);
}

namespace {
std::unique_ptr<Workstation> g_workstation;
}

Workstation& workstation(const Context& c)
{
    // Only the first caller's Context is used; later calls get the same workstation whatever
    // context they pass.
    if (!g_workstation) {
        g_workstation = std::make_unique<Workstation>(c);
        qAddPostRoutine([] { g_workstation.reset(); });
    }
    return *g_workstation;
}

} // namespace Bench
