#pragma once

#include <QString>

// Keeps a test away from the user's files: Qt's test mode for standard paths and the settings
// store in a temporary folder. Call once at the start of initTestCase().
namespace TestEnvironment {
void init();
// The folder that holds this process's settings store.
QString settingsFolder();
} // namespace TestEnvironment
