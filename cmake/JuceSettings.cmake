# Every JUCE compile setting of the build, said once: a usage target that each
# JUCE library of the build links publicly, so that the libraries and all
# code compiled against them agree. JUCE's modal loops stay out (JUCE's
# default): nothing in the plug-in runs one.
add_library (vellamor_juce_settings INTERFACE)
target_compile_definitions (vellamor_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    # Debug builds (and so the tests) log every jassert, which the test main
    # turns into a failure. A release build must not: JUCE's format wrappers
    # assert on the audio thread, and a logged assertion writes to stderr.
    $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>)
target_link_libraries (vellamor_juce_settings INTERFACE
    juce::juce_recommended_config_flags
    juce::juce_recommended_lto_flags)

# A static library that compiles the given JUCE modules once, with the
# settings above. JUCE's modules are interface libraries whose sources compile
# into every target that links them; linking them privately here and handing
# on only their headers and definitions keeps them to this one library.
#   vellamor_add_juce_library (<target> <JUCE modules...>)
function (vellamor_add_juce_library target)
    add_library (${target} STATIC)
    target_link_libraries (${target} PRIVATE ${ARGN})
    target_link_libraries (${target} PUBLIC vellamor_juce_settings)
    target_include_directories (${target} INTERFACE
        $<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>)
    target_compile_definitions (${target} INTERFACE
        $<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>>)

    # Debian's JUCE decodes pictures with the system's libraries, which a
    # plain library has to name.
    find_package (PNG REQUIRED)
    find_package (JPEG REQUIRED)
    target_link_libraries (${target} PRIVATE PNG::PNG JPEG::JPEG ${CMAKE_DL_LIBS})

    # Inside a plug-in binary JUCE's symbols stay private to it, as in JUCE's
    # own shared-code target.
    set_target_properties (${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()
