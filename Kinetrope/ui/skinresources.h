// The skin pictures and icons are compiled into the player's library;
// a library's resources have to be registered once before use.
#pragma once

void registerSkinResources();
