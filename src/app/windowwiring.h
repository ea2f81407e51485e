#pragma once

class TFRMMENU;

// Each subsystem's task windows are hooked into the main menu by one function of its own
// (TFRMMENU::setOpener); the main window calls them all once, after building its menu.
void wireSlipWindows(TFRMMENU& menu);
void wireReportWindows(TFRMMENU& menu);
