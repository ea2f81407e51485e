#pragma once

#include <QKeySequence>
#include <QString>

// The command that queries a list again, so that it shows what other workstations saved since it
// was filled: "F5-Yenile" on F5; in the few list windows where F5 saves or chooses, "F9-Yenile" on
// F9. Its tooltip says what it does.
namespace RefreshButton {

QString caption(bool f5Saves = false);
QKeySequence key(bool f5Saves = false);
QString toolTip();

} // namespace RefreshButton
