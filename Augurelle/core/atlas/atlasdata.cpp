// The atlas file built into the program: the assembler copies its bytes
// into the read-only data (.incbin), so that the atlas needs no file at run
// time and no tool at build time. AUGURELLE_ATLAS_FILE is its path, given
// by the build, which compiles this file again when the atlas changes.
#include "atlas/atlas.h"

#include <cstdint>

#ifndef AUGURELLE_ATLAS_FILE
#error "AUGURELLE_ATLAS_FILE must name the atlas file to build in"
#endif

asm(".section .rodata\n"
    ".balign 16\n"
    ".local augurelle_atlas_bytes\n"
    "augurelle_atlas_bytes:\n"
    ".incbin \"" AUGURELLE_ATLAS_FILE "\"\n"
    "augurelle_atlas_end:\n"
    ".balign 8\n"
    ".local augurelle_atlas_size\n"
    "augurelle_atlas_size:\n"
    ".8byte augurelle_atlas_end - augurelle_atlas_bytes\n"
    ".previous\n");

extern "C" {
extern const char augurelle_atlas_bytes[];
extern const std::uint64_t augurelle_atlas_size;
}

namespace augurelle {

std::string_view BuiltInAtlasBytes()
{
    return {augurelle_atlas_bytes, static_cast<std::size_t>(augurelle_atlas_size)};
}

} // namespace augurelle
