#pragma once

#include <juce_core/juce_core.h>

namespace qk
{
/** The identity of the plug-in the kit is built into: what the title bar,
    the logo badge and the about panel name.

    The kit is shared by several products, so it holds no product's values:
    the build of each product hands them in as definitions (QK_PLUGIN_NAME,
    QK_PLUGIN_MAKER, QK_PLUGIN_VERSION, QK_PLUGIN_WEBSITE), written once in
    its build description.
*/
struct PluginIdentity
{
    juce::String name;
    juce::String maker;
    juce::String version;

    /** The maker's web address without a scheme ("maker.example.com"), as
        the about panel shows it; empty when the build gives none.
    */
    juce::String website;

    /** The identity of the plug-in this code was compiled into. */
    static const PluginIdentity& ofBuild();

    /** The address with any "scheme://" prefix and trailing slashes removed. */
    static juce::String bareAddress (const juce::String& address);
};

} // namespace qk
