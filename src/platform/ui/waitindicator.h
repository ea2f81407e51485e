#pragma once

// While a database statement waits for a record another workstation holds (up to the lock
// timeout; see TransactionParameters), the windows stay painted and the busy cursor shows. The
// waiting statement is tried again about once a second; between the tries every visible window
// is painted again at once. Nothing of the event queue is processed meanwhile: no key, click,
// timer or queued call can start an operation of a window in the middle of the waiting one.
namespace WaitIndicator {

// Once the application object exists; the program's end or a test takes it back.
void install();
void uninstall();

} // namespace WaitIndicator
