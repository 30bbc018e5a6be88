# Writes OUTPUT, a C++ source that holds the bytes of each text table of
# TABLES (a ;-list of files) and answers EmbeddedTable(name) with them, the
# name being the file's name without its ending. Run as cmake -P at build
# time, so that an edited table rebuilds the program.
cmake_minimum_required(VERSION 3.25)
set(body "")
set(lookup "")
set(index 0)
foreach(file IN LISTS TABLES)
  get_filename_component(name "${file}" NAME_WE)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR bytes "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," hex "${hex}")
  # CMake's expressions have no {n}: sixteen bytes a line, spelt out.
  string(REPEAT "'\\\\x..'," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(APPEND body "const char kTable${index}[] = {\n${hex}0};\n")
  string(APPEND lookup "    if (name == \"${name}\") return {kTable${index}, ${bytes}};\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Generated from the text tables of resources/texts at build time.
#include \"interpretation/embeddedtables.h\"

namespace augurelle {
namespace {
${body}} // namespace

std::string_view EmbeddedTable(std::string_view name)
{
${lookup}    return {};
}

} // namespace augurelle
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
