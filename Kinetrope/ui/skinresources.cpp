/*
 * Registers the compiled resources once; the function-local static calls registerOnce only on the
 * first call.
 */
#include "ui/skinresources.h"

#include <QtGlobal>

static void registerOnce()
{
    Q_INIT_RESOURCE(kinetrope);
}

void registerSkinResources()
{
    static const bool registered = (registerOnce(), true);
    Q_UNUSED(registered);
}
