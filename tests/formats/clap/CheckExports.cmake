# Fails unless BINARY's dynamic symbol table defines clap_entry and nothing else.
find_program (NM nm REQUIRED)
execute_process (COMMAND ${NM} -D --defined-only "${BINARY}"
    OUTPUT_VARIABLE symbols
    RESULT_VARIABLE result)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "nm failed on ${BINARY}")
endif()

string (REGEX MATCHALL "[^\n]+" lines "${symbols}")
set (exported "")
foreach (line IN LISTS lines)
    string (REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list (APPEND exported "${name}")
endforeach()

if (NOT exported STREQUAL "clap_entry")
    message (FATAL_ERROR "Exported symbols: ${exported}")
endif()
