# Warnings for our own code only: JUCE's module sources warn under gcc 12, so
# -Werror must never reach them.
set (VELLAMOR_WARNING_FLAGS -Wall -Wextra -Wshadow -Woverloaded-virtual -Wconversion -Wno-sign-conversion)
if (VELLAMOR_WERROR)
    list (APPEND VELLAMOR_WARNING_FLAGS -Werror)
endif()

# For targets made of our files alone (engine, tests, hosts).
function (vellamor_set_warnings target)
    target_compile_options (${target} PRIVATE ${VELLAMOR_WARNING_FLAGS})
endfunction()

# For our sources inside a target that also compiles JUCE's modules.
#   vellamor_add_sources (<target> <sources...>)
function (vellamor_add_sources target)
    target_sources (${target} PRIVATE ${ARGN})
    set_source_files_properties (${ARGN} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${VELLAMOR_WARNING_FLAGS}")
endfunction()
