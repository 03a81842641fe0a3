# The patches to JUCE's format clients: all apply exactly to the installed
# JUCE, and against a JUCE whose code around a hunk reads differently the
# patched copy stops with a message that names the patch, rather than
# building the unmended client.
#
#   cmake -DSOURCE_DIR=... -DINSTALLED=<juce_audio_plugin_client folder> -DWORK=<scratch folder>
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

# Another JUCE: a line that a hunk of the VST3 patch keeps as context differs.
set (changed "${WORK}/changed")
file (COPY "${INSTALLED}/" DESTINATION "${changed}")
set (wrapper "${changed}/VST3/juce_VST3_Wrapper.cpp")
file (READ "${wrapper}" text)
string (REPLACE "privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);"
                "privateDataSize = ByteOrder::swapIfBigEndian ((uint64) privateDataSize);" changedText "${text}")
if (changedText STREQUAL text)
    message (FATAL_ERROR "the line to change was not found in ${wrapper}")
endif()
file (WRITE "${wrapper}" "${changedText}")

copy_patched ("${changed}" "${WORK}/from-changed" failed output)
if (NOT failed OR NOT output MATCHES "vst3-client\\.patch no longer applies")
    message (FATAL_ERROR "a patch that does not apply went unnoticed:\n${output}")
endif()
if (EXISTS "${WORK}/from-changed/VST3/juce_VST3_Wrapper.cpp")
    message (FATAL_ERROR "the unmended client was copied for the build")
endif()
