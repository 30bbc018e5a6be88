# Writes OUTPUT, a header defining ENIGMO2_SOURCE_DATE as "AAAA-MM-JJ": the
# date of the source's last commit, as its committer recorded it (never the
# build's clock, so the same source gives the same program). Without git or
# outside a repository (a source archive), the date SOURCE_DATE_EPOCH gives
# when the environment has it, else FALLBACK, the date the archive's maker set
# (ENIGMO2_SOURCE_DATE). The file is rewritten only when the date
# changes, so that nothing is rebuilt otherwise.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DFALLBACK=AAAA-MM-JJ -P sourcedate.cmake
set(date "")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%cs
                  RESULT_VARIABLE status OUTPUT_VARIABLE date ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    set(date "")
  endif()
endif()
# A source archive built by a distribution gives its date as SOURCE_DATE_EPOCH.
if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$" AND DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP date "%Y-%m-%d" UTC)
endif()
if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  set(date ${FALLBACK})
endif()
set(content "// Made by sourcedate.cmake: the date of the source's last commit.\n#define ENIGMO2_SOURCE_DATE \"${date}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
