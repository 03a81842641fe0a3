# Checks the definitions the plug-in's code is compiled with:
# - in Release, no source of the shipped binaries logs JUCE assertions (the
#   format wrappers assert on the audio thread; a logged assertion writes to
#   stderr) or permits modal loops;
# - in Debug (when DEBUG_COMMANDS names that build's compile commands), the
#   same sources do log assertions, which the tests rely on.
#
#   cmake -DSOURCE_DIR=... -DRELEASE_TREE=... -DGENERATOR=... -DC_COMPILER=...
#         -DCXX_COMPILER=... [-DDEBUG_COMMANDS=<compile_commands.json>]
#         -P CheckPluginDefinitions.cmake

# One source from each part of the shipped binaries: JUCE's modules, each of
# JUCE's format clients, the processor and the editor kit.
set (shippedSources
    "/juce_core/juce_core.cpp"
    "/juce_audio_plugin_client_VST3.cpp"
    "/juce_audio_plugin_client_LV2.cpp"
    "/processor/VellamorProcessor.cpp"
    "/qk/Knob.cpp")

set (logsAssertions "-DJUCE_LOG_ASSERTIONS($| |=[^0])")
set (permitsModalLoops "-DJUCE_MODAL_LOOPS_PERMITTED($| |=[^0])")

# The compile command lines of a compile_commands.json.
function (read_commands file outVar)
    if (NOT EXISTS "${file}")
        message (FATAL_ERROR "no compile commands at ${file}")
    endif()
    file (STRINGS "${file}" lines REGEX "^ *\"command\": ")
    set (${outVar} "${lines}" PARENT_SCOPE)
endfunction()

# The command lines that compile source (a path ending), failing when none does.
function (commands_for commands source outVar)
    set (found "")
    foreach (command IN LISTS commands)
        string (FIND "${command}" "${source}\"" at)
        if (at GREATER -1)
            list (APPEND found "${command}")
        endif()
    endforeach()
    if (NOT found)
        message (FATAL_ERROR "no compile command for ${source}")
    endif()
    set (${outVar} "${found}" PARENT_SCOPE)
endfunction()

set (failures "")

#-------------------------------------------------------------------------------
execute_process (
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${RELEASE_TREE}" -G "${GENERATOR}"
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_C_COMPILER=${C_COMPILER}
        -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
        -DVELLAMOR_BUILD_TESTS=OFF
        -DVELLAMOR_BUILD_BENCH=OFF
        -DVELLAMOR_ENGINE_ONLY=OFF
        -DVELLAMOR_SANITIZE=
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "the Release configuration failed:\n${output}")
endif()

read_commands ("${RELEASE_TREE}/compile_commands.json" releaseCommands)

foreach (source IN LISTS shippedSources)
    commands_for ("${releaseCommands}" "${source}" found)
endforeach()

set (logging "")
set (modal "")
foreach (command IN LISTS releaseCommands)
    string (REGEX REPLACE "^.* -c ([^ ]+)\",?$" "\\1" compiled "${command}")
    if (command MATCHES "${logsAssertions}")
        list (APPEND logging "${compiled}")
    endif()
    if (command MATCHES "${permitsModalLoops}")
        list (APPEND modal "${compiled}")
    endif()
endforeach()

# A few of the sources in a failure say enough.
function (report_sources what sources)
    list (LENGTH sources count)
    if (count GREATER 0)
        list (SUBLIST sources 0 4 some)
        list (JOIN some "\n    " shown)
        set (failures ${failures} "Release ${what} in ${count} sources, among them\n    ${shown}" PARENT_SCOPE)
    endif()
endfunction()

report_sources ("logs JUCE assertions" "${logging}")
report_sources ("permits modal loops" "${modal}")

#-------------------------------------------------------------------------------
if (DEBUG_COMMANDS)
    read_commands ("${DEBUG_COMMANDS}" debugCommands)

    foreach (source IN LISTS shippedSources)
        commands_for ("${debugCommands}" "${source}" found)
        foreach (command IN LISTS found)
            if (NOT command MATCHES "${logsAssertions}")
                list (APPEND failures "Debug does not log JUCE assertions in ${source}")
            endif()
            if (command MATCHES "${permitsModalLoops}")
                list (APPEND failures "Debug permits modal loops in ${source}")
            endif()
        endforeach()
    endforeach()
endif()

if (failures)
    list (JOIN failures "\n" report)
    message (FATAL_ERROR "${report}")
endif()
