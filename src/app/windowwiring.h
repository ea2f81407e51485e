#pragma once

class MainWindow;

// Each subsystem's task windows are hooked into the main menu by one function of its own
// (MainWindow::setOpener); the main window calls them all once, after building its menu.
void wireSlipWindows(MainWindow& menu);
void wireReportWindows(MainWindow& menu);
