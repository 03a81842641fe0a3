#pragma once

#include <juce_core/juce_core.h>

namespace qk
{
/** Splits a resource variable name into base name, scale and extension.

    The name is the stem, an underscore and the extension. A stem ending in
    "_1x" to "_3x", or (when longer than two characters) in "1x" to "3x",
    carries the scale; any other stem has scale 1. The extension is returned
    in lower case, the base name as written.

    Returns false, touching no output, when the name has no underscore or
    starts with one; returns false after writing the outputs when the base
    name comes out empty.
*/
bool parseResourceName (const juce::String& variableName,
                        juce::String& baseName,
                        int& scale,
                        juce::String& extension);

} // namespace qk
