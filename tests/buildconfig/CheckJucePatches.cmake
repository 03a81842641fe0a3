# The patches to JUCE's format clients: all apply exactly to the installed
# JUCE, and against a JUCE whose code around a hunk reads differently, in the
# client module or in a file of another module, the patched copy stops with a
# message that names the patch, rather than building the unmended client.
#
#   cmake -DSOURCE_DIR=... -DINSTALLED=<JUCE's modules folder> -DWORK=<scratch folder>
#         -P CheckJucePatches.cmake

include ("${SOURCE_DIR}/cmake/JucePatchedClients.cmake")
file (GLOB patches "${SOURCE_DIR}/formats/juce-patches/*.patch")

# Run as its own child, so that the copy's fatal error ends only the child.
if (MODE STREQUAL "copy")
    vellamor_copy_patched ("${FROM}" "${TO}" "${TO}-staging" ${patches})
    return()
endif()

function (copy_patched from to outFailed outMessage)
    execute_process (
        COMMAND ${CMAKE_COMMAND} -DMODE=copy "-DSOURCE_DIR=${SOURCE_DIR}" "-DFROM=${from}" "-DTO=${to}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        RESULT_VARIABLE failed
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set (${outFailed} "${failed}" PARENT_SCOPE)
    set (${outMessage} "${output}" PARENT_SCOPE)
endfunction()

file (REMOVE_RECURSE "${WORK}")

copy_patched ("${INSTALLED}" "${WORK}/installed" failed output)
if (failed)
    message (FATAL_ERROR "the patches do not apply to the installed JUCE:\n${output}")
endif()

# Another JUCE: a line that a hunk keeps as context differs, in the client
# module and in a header of another module.
#   file | text in the installed JUCE (no semicolons: they would split the row) | the line in another JUCE | patch that must be named
set (changes
    "juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp|privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize)|privateDataSize = ByteOrder::swapIfBigEndian ((uint64) privateDataSize)|vst3-client"
    "juce_audio_processors/format_types/juce_VST3Common.h|if (! mapping.isClientActive())|if (! (mapping.isClientActive()))|vst3-channel-mapping-copy")

vellamor_files_patched (mended ${patches})
set (index 0)
foreach (change IN LISTS changes)
    string (REPLACE "|" ";" fields "${change}")
    list (GET fields 0 changedFile)
    list (GET fields 1 line)
    list (GET fields 2 otherLine)
    list (GET fields 3 patchName)
    math (EXPR index "${index} + 1")

    # A modules folder as another JUCE would have it: the client module and
    # every other file the patches mend.
    set (changed "${WORK}/changed-${index}")
    file (COPY "${INSTALLED}/juce_audio_plugin_client" DESTINATION "${changed}")
    foreach (relative IN LISTS mended)
        get_filename_component (folder "${changed}/${relative}" DIRECTORY)
        file (COPY "${INSTALLED}/${relative}" DESTINATION "${folder}")
    endforeach()

    file (READ "${changed}/${changedFile}" text)
    string (REPLACE "${line}" "${otherLine}" changedText "${text}")
    if (changedText STREQUAL text)
        message (FATAL_ERROR "the line to change was not found in ${changedFile}: ${line}")
    endif()
    file (WRITE "${changed}/${changedFile}" "${changedText}")

    copy_patched ("${changed}" "${WORK}/from-changed-${index}" failed output)
    string (REGEX REPLACE "[ \t\r\n]+" " " output "${output}") # CMake wraps long messages
    if (NOT failed OR NOT output MATCHES "${patchName}\\.patch no longer applies")
        message (FATAL_ERROR "a patch that does not apply went unnoticed (${changedFile}):\n${output}")
    endif()
    if (EXISTS "${WORK}/from-changed-${index}/${changedFile}")
        message (FATAL_ERROR "the unmended ${changedFile} was copied for the build")
    endif()
endforeach()
