#pragma once

#include "benchmark.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/ui/messages.h"

namespace Bench {

// A workstation's session over the benchmark's dataset, for paths under test that take a
// Session. It has its own connection, outside the harness's transaction, so it reads the
// dataset as generated.
struct Workstation {
    DataModule dm;
    ScriptedMessages messages;
    Session session{dm, messages};
    explicit Workstation(const Context& c);
};

// The one workstation of the run, made by the first scenario that asks and closed with the
// application, before the database driver goes away.
Workstation& workstation(const Context& c);

} // namespace Bench
