# Fails unless BINARY's dynamic symbol table defines exactly the symbols in
# EXPECTED (comma-separated, any order), naming what is missing and what is extra.
string (REPLACE "," ";" EXPECTED "${EXPECTED}")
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

set (missing ${EXPECTED})
list (REMOVE_ITEM missing ${exported})
set (extra ${exported})
list (REMOVE_ITEM extra ${EXPECTED})

if (missing OR extra)
    list (LENGTH extra numExtra)
    list (JOIN extra "\n    " extraLines)
    message (FATAL_ERROR "${BINARY}\n  missing: ${missing}\n  ${numExtra} not expected:\n    ${extraLines}")
endif()
