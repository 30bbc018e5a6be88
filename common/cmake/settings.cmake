# Build settings of every program: the language, warnings, the sanitizer,
# fuzzer and benchmark options, and the packages the programs use. Included
# once by the top-level project, or by a program built alone.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(WITH_GUI "Build the Qt programs and their window tests" ON)
option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(ENABLE_SANITIZERS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ENABLE_TSAN "Build with ThreadSanitizer" OFF)
option(BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)
option(BUILD_BENCHMARKS "Build the benchmark programs" OFF)

include(CTest)

add_compile_options(-Wall -Wextra -Wpedantic)
if(WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(ENABLE_SANITIZERS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ENABLE_TSAN)
  if(ENABLE_SANITIZERS)
    message(FATAL_ERROR "ENABLE_TSAN and ENABLE_SANITIZERS cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BUILD_FUZZERS needs clang (use the 'fuzz' preset)")
  endif()
  # Instrument every library the fuzz targets link; only the targets themselves get the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WITH_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg PrintSupport Network Test)
elseif(BUILD_FUZZERS)
  # The readers of Qt's settings and of the help pages need only Qt Core.
  find_package(Qt6 REQUIRED COMPONENTS Core)
endif()

if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

if(BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# Helper for fuzz targets: link the libFuzzer driver and register a short run
# as a test. New inputs go to a folder of the build tree; the seeds in the
# source tree are only read.
function(add_fuzz_target name source seed_dir)
  add_executable(${name} ${source})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set(work_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${work_dir})
  add_test(NAME ${name}_short_run
           COMMAND ${name} -max_total_time=15 -max_len=4096 -timeout=10 ${work_dir} ${seed_dir})
endfunction()
