# Every JUCE compile setting lives here, applied to each target that compiles
# JUCE's modules: the plug-in's shared code and the test hosts.
function (vellamor_apply_juce_settings target)
    target_compile_definitions (${target} PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_LOG_ASSERTIONS=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1)
    target_link_libraries (${target} PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_lto_flags)
endfunction()
