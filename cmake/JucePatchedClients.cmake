# JUCE's format clients with our mends for faults in JUCE's own code. The
# installed JUCE is never edited: at configure time its plug-in client module,
# and every other file of JUCE's that a patch mends, are copied into the build
# tree, the patches are applied to the copy, and the format targets compile
# the copy's sources, and read the copy's headers, in place of the installed
# ones. Configure stops when a patch no longer applies (another JUCE).

# The files of JUCE's modules folder that the patches mend, as the paths
# their "+++ b/" lines name.
#   vellamor_files_patched (<out variable> <patch files...>)
function (vellamor_files_patched outVar)
    set (files "")
    foreach (patchFile IN LISTS ARGN)
        file (STRINGS "${patchFile}" targets REGEX "^\\+\\+\\+ b/")
        foreach (line IN LISTS targets)
            string (REGEX REPLACE "^\\+\\+\\+ b/([^\t]+).*$" "\\1" relative "${line}")
            list (APPEND files "${relative}")
        endforeach()
    endforeach()
    list (REMOVE_DUPLICATES files)
    set (${outVar} "${files}" PARENT_SCOPE)
endfunction()

# Copies JUCE's plug-in client module, and the other files the patches mend,
# from the modules folder `from` to `to` with the patches applied (patch -p1
# in the modules folder). Files in `to` are rewritten only when their patched
# content changed, so an unchanged file rebuilds nothing. Stops with a message
# that names the patch when one does not apply exactly. Works in script mode
# too.
#   vellamor_copy_patched (<from> <to> <staging folder> <patch files...>)
function (vellamor_copy_patched from to staging)
    find_program (PATCH_PROGRAM patch)
    if (NOT PATCH_PROGRAM)
        message (FATAL_ERROR "The build patches JUCE's format clients and needs the program patch (Debian package patch).")
    endif()

    file (REMOVE_RECURSE "${staging}")
    file (COPY "${from}/juce_audio_plugin_client" DESTINATION "${staging}")

    vellamor_files_patched (mended ${ARGN})
    foreach (relative IN LISTS mended)
        if (NOT EXISTS "${staging}/${relative}")
            get_filename_component (folder "${staging}/${relative}" DIRECTORY)
            file (COPY "${from}/${relative}" DESTINATION "${folder}")
        endif()
    endforeach()

    foreach (patchFile IN LISTS ARGN)
        execute_process (
            COMMAND "${PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch -p1 -d "${staging}" -i "${patchFile}"
            RESULT_VARIABLE failed
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if (failed)
            message (FATAL_ERROR
                "${patchFile} no longer applies to ${from}. It mends a fault of Debian's JUCE 7.0.5; "
                "check whether this JUCE still has the fault, then remake the patch or drop it.\n${output}")
        endif()
    endforeach()

    file (GLOB_RECURSE stagedFiles RELATIVE "${staging}" "${staging}/*")
    foreach (relative IN LISTS stagedFiles)
        get_filename_component (folder "${to}/${relative}" DIRECTORY)
        file (MAKE_DIRECTORY "${folder}")
        file (COPY_FILE "${staging}/${relative}" "${to}/${relative}" ONLY_IF_DIFFERENT)
    endforeach()
endfunction()

# Makes the given format targets compile a patched copy of JUCE's plug-in
# client module, and read the patched copies of JUCE's other files.
#   vellamor_patch_juce_clients (TARGETS <format targets...> PATCHES <patch files...>)
function (vellamor_patch_juce_clients)
    cmake_parse_arguments (ARG "" "" "TARGETS;PATCHES" ${ARGN})

    get_target_property (modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set (installed "${modules}/juce_audio_plugin_client")
    set (patchedModules "${CMAKE_BINARY_DIR}/juce-patched")
    set (patched "${patchedModules}/juce_audio_plugin_client")

    vellamor_copy_patched ("${modules}" "${patchedModules}" "${CMAKE_BINARY_DIR}/CMakeFiles/juce-patch-staging" ${ARG_PATCHES})
    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_PATCHES})

    list (LENGTH ARG_PATCHES numPatches)
    message (STATUS "JUCE's format clients: ${numPatches} patches applied, compiled from ${patchedModules}")

    # JUCE's wrapper targets list the module's client sources; point them at the copies.
    foreach (wrapper juce_audio_plugin_client_VST3 juce_audio_plugin_client_LV2)
        get_target_property (sources ${wrapper} INTERFACE_SOURCES)
        set (redirected "")
        foreach (source IN LISTS sources)
            string (FIND "${source}" "${installed}/" at)
            if (at EQUAL 0)
                string (REPLACE "${installed}/" "${patched}/" source "${source}")
            endif()
            list (APPEND redirected "${source}")
        endforeach()
        set_target_properties (${wrapper} PROPERTIES INTERFACE_SOURCES "${redirected}")
    endforeach()

    # The module's headers, and the mended files of other modules, from the
    # copy too: a header reached both in the copy and in the installed module
    # would be read twice. Only the format targets read the copy; the shared
    # code keeps JUCE's own files.
    foreach (target IN LISTS ARG_TARGETS)
        target_include_directories (${target} BEFORE PRIVATE "${patchedModules}")
    endforeach()
endfunction()
