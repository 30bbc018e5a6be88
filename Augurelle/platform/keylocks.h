// State of the Caps Lock and Num Lock keys, where the windowing system
// tells it (X11); nothing elsewhere.
#pragma once

#include <optional>

struct KeyLocks {
    bool capsLock = false;
    bool numLock = false;
};

std::optional<KeyLocks> currentKeyLocks();
