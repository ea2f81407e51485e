/*
 * Registers the compiled-in resources once, through a function-local static.
 */
#include "data/dataresources.h"

#include <QtGlobal>

static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

void initDataResources()
{
    static const bool done = (registerResources(), true);
    Q_UNUSED(done);
}
