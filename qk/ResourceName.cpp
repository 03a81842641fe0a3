/*
 * Splits a resource variable name into a base name, a scale and a lowercased extension. The
 * extension follows the last underscore, and an optional 1x to 3x suffix on the stem gives the
 * scale.
 */
#include "qk/ResourceName.h"

namespace qk
{
namespace
{
bool isScaleDigit (juce::juce_wchar c) { return c >= '1' && c <= '3'; }

int digitValue (juce::juce_wchar c) { return static_cast<int> (c - '0'); }
} // namespace

bool parseResourceName (const juce::String& variableName,
                        juce::String& baseName,
                        int& scale,
                        juce::String& extension)
{
    const auto lastUnderscore = variableName.lastIndexOfChar ('_');

    if (lastUnderscore <= 0)
        return false;

    extension = variableName.substring (lastUnderscore + 1).toLowerCase();
    auto stem = variableName.substring (0, lastUnderscore);
    scale = 1;

    const auto length = stem.length();

    // The underscore form is tried first, so "bag_2x" is bag at scale 2
    // rather than a base name "bag_".
    if (length >= 3 && stem[length - 3] == '_' && isScaleDigit (stem[length - 2]) && stem[length - 1] == 'x')
    {
        scale = digitValue (stem[length - 2]);
        stem = stem.dropLastCharacters (3);
    }
    else if (length > 2 && isScaleDigit (stem[length - 2]) && stem[length - 1] == 'x')
    {
        scale = digitValue (stem[length - 2]);
        stem = stem.dropLastCharacters (2);
    }

    baseName = stem;
    return baseName.isNotEmpty();
}

} // namespace qk
