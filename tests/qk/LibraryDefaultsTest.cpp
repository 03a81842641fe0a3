/*
 * Checks the library's shared JSON documents. common.json must parse, have LF line ends and hold
 * exactly its expected top-level members. When fed to qk::ArtDocuments it must answer frame
 * counts, glyph order and knob range, while layout and design size fall through to the fallbacks
 * passed in. charset.json must describe one glyph strip whose characters and frame count match the
 * same 41-character order. parseDocument loads a file through ArtPictures, and memberNames lists
 * an object's keys so whole key lists can be compared at once.
 */
#include "qk/ArtDocuments.h"

#include "tests/qk/ArtPictures.h"

#include <gtest/gtest.h>

namespace
{
// Shared by both tests, so the defaults and the character sheet are held to one glyph order: 41
// characters, one strip frame each.
const juce::String libraryOrder ("0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Uses EXPECT rather than ASSERT, so an empty or CRLF file is reported and still parsed; the
// callers then ASSERT that the result is an object.
juce::var parseDocument (const juce::String& fileName)
{
    const auto bytes = ArtPictures::libraryDocument (fileName);
    EXPECT_GT (bytes.getSize(), 0u) << fileName;
    EXPECT_FALSE (bytes.toString().containsChar ('\r')) << fileName << " must have LF line ends";
    return juce::JSON::parse (bytes.toString());
}

// Gives the keys in the order the dynamic object holds them, so comparing against a StringArray
// also checks their order; a value that is not an object gives an empty list.
juce::StringArray memberNames (const juce::var& object)
{
    juce::StringArray names;

    if (auto* dynamic = object.getDynamicObject())
        for (const auto& property : dynamic->getProperties())
            names.add (property.name.toString());

    return names;
}

// The defaults every product's art starts from: the frame counts, glyph
// order and knob range that the library's strips are drawn to, and nothing
// that would hide a product's own layout or design size.
TEST (LibraryDefaults, CommonHoldsTheDefaultsTheWidgetsAreDrawnTo)
{
    const auto document = parseDocument ("common.json");
    ASSERT_TRUE (document.isObject());
    // An exact list, so any member added to common.json fails here until the test is updated.
    EXPECT_EQ (memberNames (document), juce::StringArray ({ "_comment", "frames", "glyphs", "knob" }));
    EXPECT_TRUE (document["_comment"].isArray());

    const auto bytes = ArtPictures::libraryDocument ("common.json");
    qk::ArtDocuments defaults;
    // addJson takes the raw bytes and their length; a size of 1 afterwards shows the one document
    // was accepted.
    defaults.addJson (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    ASSERT_EQ (defaults.size(), 1);

    const std::pair<const char*, int> frames[] = { { "toggle", 2 }, { "button", 2 }, { "lamp", 3 }, { "selector", 3 } };

    for (const auto& [name, count] : frames)
    {
        SCOPED_TRACE (name);
        // The fallback of 0 is never a right answer, so a match proves the count came from the
        // document.
        EXPECT_EQ (defaults.frameCount (name, 0), count);
        EXPECT_TRUE (defaults.lookup ("frames." + juce::String (name)).isInt());
    }

    // Exactly four entries, so common.json sets no frame count for any other widget.
    EXPECT_EQ (memberNames (document["frames"]).size(), 4);
    // The empty fallback means only the document can supply the 41-character order.
    EXPECT_EQ (defaults.glyphOrder ({}), libraryOrder);
    EXPECT_EQ (libraryOrder.length(), 41);

    // The zero fallback would give 0 and 0. The document stores whole degrees and knobRange
    // answers in radians, so 150 × π / 180 ≈ 2.6180 on each side.
    const auto range = defaults.knobRange ({ 0.0f, 0.0f });
    EXPECT_NEAR (range.first, -2.6180f, 1.0e-4f);
    EXPECT_NEAR (range.second, 2.6180f, 1.0e-4f);
    EXPECT_TRUE (defaults.lookup ("knob.startDegrees").isInt());

    EXPECT_FALSE (defaults.hasLayout ("content"));
    // common.json has no design size, so the 600 × 400 passed in comes back unchanged.
    EXPECT_EQ (defaults.designSize ({ 600, 400 }), std::make_pair (600, 400));
}

// The character-set sheet describes the same strip as the defaults.
TEST (LibraryDefaults, CharsetDescribesTheDefaultGlyphStrip)
{
    const auto document = parseDocument ("charset.json");
    ASSERT_TRUE (document.isObject());
    EXPECT_EQ (memberNames (document), juce::StringArray ({ "_comment", "sheet" }));

    const auto sheet = document["sheet"];
    EXPECT_EQ (memberNames (sheet), juce::StringArray ({ "pieces", "title" }));
    EXPECT_EQ (sheet["title"].toString(), "the character set");

    const auto* pieces = sheet["pieces"].getArray();
    ASSERT_NE (pieces, nullptr);
    ASSERT_EQ (pieces->size(), 1);

    const auto piece = pieces->getReference (0);
    EXPECT_EQ (memberNames (piece), juce::StringArray ({ "name", "frames", "chars", "aspect", "mm", "note" }));
    EXPECT_EQ (piece["name"].toString(), "glyphs");
    EXPECT_EQ (piece["chars"].toString(), libraryOrder);
    // One frame per character: 41 frames for the 41-character order.
    EXPECT_EQ ((int) piece["frames"], libraryOrder.length());
    EXPECT_DOUBLE_EQ ((double) piece["aspect"], 0.62);
    EXPECT_EQ ((int) piece["mm"], 18);
    EXPECT_TRUE (piece["note"].isString());
}
} // namespace
