#pragma once

#include <functional>

// Points inside every save where a test steps in to break what a save depends on (the server
// connection, the disk) at a known moment. Empty in the program.
namespace SaveHooks {
// Called by SaveUnit::commit after the save's statements, just before the transaction commits.
inline std::function<void()> beforeCommit;
} // namespace SaveHooks
