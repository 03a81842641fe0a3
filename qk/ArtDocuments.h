#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace qk
{
/** The loaded art documents, each a JSON object, in load order: the library
    defaults first, then the product's own document.

    Every question is answered from the last document to the first, so a
    later document overrides the same path in an earlier one, and an earlier
    one supplies whatever the later leaves out. Every getter takes the
    caller's fallback for a value that no document holds in a usable shape.

    A value type: copies share the parsed JSON objects by reference count.
    Filled once while a store is built, read only afterwards (message thread).
*/
class ArtDocuments
{
public:
    /** The value at a dotted path ("layout.content"), from the last document
        that holds a non-void value there; void when none does. A JSON null
        counts as not held.
    */
    juce::var lookup (const juce::String& dottedPath) const;

    /** "layout.<name>" as a rectangle [x, y, width, height] in design pixels
        when it is an array of at least four elements; sizes are not checked.
    */
    juce::Rectangle<float> layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const;

    /** True when "layout.<name>" is usable by layoutRect. */
    bool hasLayout (const juce::String& name) const;

    /** "frames.<name>", at least 1; an absent value gives the fallback as it is. */
    int frameCount (const juce::String& name, int fallback) const;

    /** "glyphs.order" as text. */
    juce::String glyphOrder (const juce::String& fallback) const;

    /** "knob.startDegrees" and "knob.endDegrees" as (start, end) in radians,
        the end never below the start; the whole fallback pair when either is
        missing.
    */
    std::pair<float, float> knobRange (std::pair<float, float> fallback) const;

    /** "design.width" and "design.height" as (width, height) in design
        pixels, unchecked; the whole fallback pair when either is missing.
    */
    std::pair<int, int> designSize (std::pair<int, int> fallback) const;

    /** Parses size bytes of UTF-8 JSON text and appends the result when it is
        an object. Null bytes, an empty size, text that is not valid UTF-8 or
        not JSON, and any top-level value but an object append nothing.
    */
    void addJson (const char* bytes, int size);

    /** How many documents were loaded. */
    int size() const noexcept { return (int) items.size(); }

private:
    std::vector<juce::var> items;
};

} // namespace qk
