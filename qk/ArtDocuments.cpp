/*
 * Resolves dotted paths such as "frames.button" against the parsed JSON documents and turns what
 * it finds into the typed values the drawing code asks for. addJson appends documents, and lookup
 * splits the path once, then tries each document from the newest back, stopping at the first
 * non-void value. The typed getters wrap lookup with a shape check and hand back the caller's
 * fallback when the check fails.
 */
#include "qk/ArtDocuments.h"

namespace qk
{
namespace
{
// Degrees to radians in single precision, as the art's angles are floats.
constexpr float radiansPerDegree = 0.017453292f;

// Descends one property per part; any step that meets something other than an object, or a name
// the object lacks, ends the walk with void. An empty parts list returns the whole document.
juce::var valueAt (const juce::var& document, const juce::StringArray& parts)
{
    const juce::var* current = &document;

    for (const auto& part : parts)
    {
        auto* object = current->getDynamicObject();

        // An Identifier cannot be empty, and no property can be named by an
        // empty part ("a..b"), so such a path is simply not held.
        if (object == nullptr || part.isEmpty())
            return {};

        const auto* next = object->getProperties().getVarPointer (juce::Identifier (part));

        if (next == nullptr)
            return {};

        current = next;
    }

    return *current;
}

bool isRectangleArray (const juce::var& value)
{
    const auto* array = value.getArray();
    // Elements past the fourth are ignored.
    return array != nullptr && array->size() >= 4;
}
} // namespace

juce::var ArtDocuments::lookup (const juce::String& dottedPath) const
{
    juce::StringArray parts;
    parts.addTokens (dottedPath, ".", "");

    // Reverse order lets a later document override an earlier one at the same path.
    for (auto document = items.rbegin(); document != items.rend(); ++document)
    {
        auto value = valueAt (*document, parts);

        if (! value.isVoid())
            return value;
    }

    return {};
}

juce::Rectangle<float> ArtDocuments::layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const
{
    const auto value = lookup ("layout." + name);

    if (! isRectangleArray (value))
        return fallback;

    return { static_cast<float> (static_cast<double> (value[0])),
             static_cast<float> (static_cast<double> (value[1])),
             static_cast<float> (static_cast<double> (value[2])),
             static_cast<float> (static_cast<double> (value[3])) };
}

bool ArtDocuments::hasLayout (const juce::String& name) const
{
    return isRectangleArray (lookup ("layout." + name));
}

int ArtDocuments::frameCount (const juce::String& name, int fallback) const
{
    const auto value = lookup ("frames." + name);

    if (value.isVoid())
        return fallback;

    // A stored 0 or negative count becomes 1, but the fallback is returned unclamped, so a
    // fallback of 0 passes through.
    return juce::jmax (1, static_cast<int> (value));
}

juce::String ArtDocuments::glyphOrder (const juce::String& fallback) const
{
    const auto value = lookup ("glyphs.order");
    return value.isVoid() ? fallback : value.toString();
}

std::pair<float, float> ArtDocuments::knobRange (std::pair<float, float> fallback) const
{
    const auto startValue = lookup ("knob.startDegrees");
    const auto endValue = lookup ("knob.endDegrees");

    if (startValue.isVoid() || endValue.isVoid())
        return fallback;

    const auto start = static_cast<float> (static_cast<double> (startValue)) * radiansPerDegree;
    const auto end = static_cast<float> (static_cast<double> (endValue)) * radiansPerDegree;
    // An end below the start collapses the range: startDegrees 225 and endDegrees 135 both give
    // about 3.927 radians.
    return { start, juce::jmax (start, end) };
}

std::pair<int, int> ArtDocuments::designSize (std::pair<int, int> fallback) const
{
    const auto width = lookup ("design.width");
    const auto height = lookup ("design.height");

    if (width.isVoid() || height.isVoid())
        return fallback;

    return { static_cast<int> (width), static_cast<int> (height) };
}

void ArtDocuments::addJson (const char* bytes, int size)
{
    if (bytes == nullptr || size <= 0)
        return;

    // JUCE asserts on UTF-8 that does not decode; such bytes are no document.
    if (! juce::CharPointer_UTF8::isValidString (bytes, size))
        return;

    // A parse failure gives a void var, which has no dynamic object, so nothing is appended.
    auto parsed = juce::JSON::parse (juce::String::fromUTF8 (bytes, size));

    // juce::var counts arrays as objects too; only a JSON object is a document.
    if (parsed.getDynamicObject() != nullptr)
        items.push_back (std::move (parsed));
}

} // namespace qk
