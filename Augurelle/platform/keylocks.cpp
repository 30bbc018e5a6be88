/*
 * Reads Caps Lock and Num Lock from the X11 keyboard's indicator state, but only in builds with
 * X11 support that are running on an X11 connection. Otherwise, or when there is no display or the
 * indicator query fails, it returns no value.
 */
#include "platform/keylocks.h"

#include <QGuiApplication>

#ifdef AUGURELLE_HAVE_X11
#include <X11/XKBlib.h>
#endif

std::optional<KeyLocks> currentKeyLocks()
{
#ifdef AUGURELLE_HAVE_X11
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        Display *display = x11->display();
        unsigned int state = 0;
        if (display && XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success) {
            // Indicator names say which bit is which on this keyboard.
            const Atom caps = XInternAtom(display, "Caps Lock", True);
            const Atom num = XInternAtom(display, "Num Lock", True);
            KeyLocks locks;
            int index = 0;
            // When a named indicator is not found, bits 0 and 1 are taken as Caps and Num: state
            // 0b10 gives Caps off and Num on.
            if (caps != None && XkbGetNamedIndicator(display, caps, &index, nullptr, nullptr, nullptr))
                locks.capsLock = state & (1u << index);
            else
                locks.capsLock = state & 1u;
            if (num != None && XkbGetNamedIndicator(display, num, &index, nullptr, nullptr, nullptr))
                locks.numLock = state & (1u << index);
            else
                locks.numLock = state & 2u;
            return locks;
        }
    }
#endif
    return std::nullopt;
}
