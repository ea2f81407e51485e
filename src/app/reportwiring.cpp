#include "app/tfrmmenu.h"
#include "app/windowwiring.h"

void wireReportWindows(TFRMMENU&) {}
