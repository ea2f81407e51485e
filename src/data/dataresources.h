#pragma once

// The schema script and seed files are compiled into the data library; a static library needs
// its resources registered before first use. Safe to call more than once.
void initDataResources();
