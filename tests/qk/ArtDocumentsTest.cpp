#include "qk/ArtDocuments.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
qk::ArtDocuments documentsOf (std::initializer_list<std::string> texts)
{
    qk::ArtDocuments documents;

    for (const auto& text : texts)
        documents.addJson (text.data(), (int) text.size());

    return documents;
}

// A small "common" and an "art" on top of it, as a store loads them.
const std::string common = R"({
    "frames": { "lamp": 3, "button": 2 },
    "glyphs": { "order": "0123" },
    "layout": { "logo": [1, 2, 3, 4], "panel": [0, 0, 10, 10] },
    "knob": { "startDegrees": -150, "endDegrees": 150 },
    "deep": { "a": { "b": 7 } }
})";

//==============================================================================
// Lookup searches the documents from the last to the first: a later value
// wins, but a null or a path the later document cannot follow falls back to
// the earlier one.
TEST (ArtDocumentsLookup, LaterDocumentWinsAndGapsFallBackToEarlier)
{
    const auto docs = documentsOf ({ common, R"({
        "frames": { "lamp": 5, "button": null },
        "layout": [1, 2, 3, 4],
        "deep": { "a": 12 },
        "own": "art only"
    })" });

    struct Case
    {
        const char* path;
        const char* expectedJson; // null: no document holds the path
    };

    const Case cases[] = {
        { "frames.lamp", "5" },            // held by both: the later one
        { "frames.button", "2" },          // null in the later one
        { "layout.logo", "[1, 2, 3, 4]" }, // not an object in the later one
        { "deep.a.b", "7" },               // a number on the way in the later one
        { "own", "\"art only\"" },
        { "glyphs.order", "\"0123\"" },
        { "frames.missing", nullptr },
        { "frames..lamp", nullptr }, // an empty part names nothing
        { "frames.lamp.", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto value = docs.lookup (c.path);

        if (c.expectedJson == nullptr)
            EXPECT_TRUE (value.isVoid());
        else
            EXPECT_EQ (juce::JSON::toString (value, true), juce::String (c.expectedJson));
    }
}

TEST (ArtDocumentsLookup, EmptyListHoldsNothingAndEveryGetterFallsBack)
{
    const qk::ArtDocuments docs;

    EXPECT_TRUE (docs.lookup ("frames.lamp").isVoid());
    EXPECT_TRUE (docs.lookup ("").isVoid());
    EXPECT_EQ (docs.layoutRect ("logo", { 5, 6, 7, 8 }), juce::Rectangle<float> (5, 6, 7, 8));
    EXPECT_FALSE (docs.hasLayout ("logo"));
    EXPECT_EQ (docs.frameCount ("lamp", -3), -3);
    EXPECT_EQ (docs.glyphOrder ("abc"), "abc");
    EXPECT_EQ (docs.knobRange ({ 0.5f, 0.25f }), std::make_pair (0.5f, 0.25f));
    EXPECT_EQ (docs.designSize ({ -1, 0 }), std::make_pair (-1, 0));
}

//==============================================================================
// Layout entries: only an array of at least four elements is a rectangle;
// elements convert as juce::var converts them, sizes are not checked.
TEST (ArtDocumentsLayout, AcceptsOnlyArraysOfAtLeastFourElements)
{
    const juce::Rectangle<float> fallback (-1, -2, -3, -4);

    struct Case
    {
        const char* json;
        bool usable;
        juce::Rectangle<float> expected;
    };

    const Case cases[] = {
        { "[1, 2, 3]", false, fallback },
        { "[1, 2, 3, 4]", true, { 1, 2, 3, 4 } },
        { "[1, 2, 3, 4, 5]", true, { 1, 2, 3, 4 } },
        { R"(["10", 20, 30, 40])", true, { 10, 20, 30, 40 } },
        { "[116.41, 75.0, 23.44, 62.5]", true, { 116.41f, 75.0f, 23.44f, 62.5f } },
        { "[0, 0, -5, 0]", true, { 0, 0, -5, 0 } },
        { "[null, true, 1.5, {}]", true, { 0, 1, 1.5f, 0 } },
        { "{ \"x\": 1 }", false, fallback },
        { "\"1, 2, 3, 4\"", false, fallback },
        { "null", false, fallback },
        { "[]", false, fallback },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        const auto docs = documentsOf ({ std::string (R"({ "layout": { "r": )") + c.json + " } }" });

        EXPECT_EQ (docs.hasLayout ("r"), c.usable);
        EXPECT_EQ (docs.layoutRect ("r", fallback), c.expected);
    }
}

TEST (ArtDocumentsLayout, ADottedNameReachesANestedObject)
{
    const auto docs = documentsOf ({ R"({ "layout": { "scene": { "bed": [1, 2, 3, 4] } } })" });

    EXPECT_TRUE (docs.hasLayout ("scene.bed"));
    EXPECT_EQ (docs.layoutRect ("scene.bed", {}), juce::Rectangle<float> (1, 2, 3, 4));
    EXPECT_FALSE (docs.hasLayout ("scene"));
}

//==============================================================================
// Frame counts: at least 1 once a value is there, converted toward zero;
// an absent value gives the fallback as it is.
TEST (ArtDocumentsFrames, ClampsPresentValuesButNotTheFallback)
{
    struct Case
    {
        const char* json;
        int fallback;
        int expected;
    };

    const Case cases[] = {
        { "5", 9, 5 },
        { "0", 9, 1 },
        { "-4", 9, 1 },
        { "2.9", 9, 2 },
        { "\"7 frames\"", 9, 7 },
        { "true", 9, 1 },
        { "\"many\"", 9, 1 },
        { "[4]", 9, 1 },
        { "null", 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        const auto docs = documentsOf ({ std::string (R"({ "frames": { "lamp": )") + c.json + " } }" });
        EXPECT_EQ (docs.frameCount ("lamp", c.fallback), c.expected);
    }

    EXPECT_EQ (documentsOf ({ R"({ "frames": {} })" }).frameCount ("lamp", 0), 0);
    EXPECT_EQ (documentsOf ({ R"({ "frames": {} })" }).frameCount ("lamp", -2), -2);
}

//==============================================================================
// Knob range in radians, design size and glyph order: the pair getters
// need both values and otherwise return the whole fallback.
TEST (ArtDocumentsGetters, KnobRangeConvertsDegreesAndNeverRunsBackwards)
{
    const auto fallback = std::make_pair (-1.0f, 1.0f);

    struct Case
    {
        const char* knob;
        std::pair<float, float> expected;
    };

    const auto sixth = juce::MathConstants<float>::pi / 6.0f;
    const Case cases[] = {
        { R"({ "startDegrees": -150, "endDegrees": 150 })", { -2.6180f, 2.6180f } },
        { R"({ "startDegrees": 30, "endDegrees": 10 })", { sixth, sixth } },
        { R"({ "startDegrees": 30 })", fallback },
        { R"({ "endDegrees": 30 })", fallback },
        { R"({ "startDegrees": null, "endDegrees": 30 })", fallback },
        { R"({ "startDegrees": "90", "endDegrees": 180 })", { 1.5708f, 3.1416f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        const auto range = documentsOf ({ std::string (R"({ "knob": )") + c.knob + " }" }).knobRange (fallback);
        EXPECT_NEAR (range.first, c.expected.first, 1.0e-4f);
        EXPECT_NEAR (range.second, c.expected.second, 1.0e-4f);
    }
}

TEST (ArtDocumentsGetters, DesignSizeNeedsBothValues)
{
    const auto fallback = std::make_pair (600, 400);

    EXPECT_EQ (documentsOf ({ R"({ "design": { "width": 800, "height": 300.7 } })" }).designSize (fallback), std::make_pair (800, 300));
    EXPECT_EQ (documentsOf ({ R"({ "design": { "width": 800 } })" }).designSize (fallback), fallback);
    EXPECT_EQ (documentsOf ({ R"({ "design": { "width": -5, "height": 0 } })" }).designSize (fallback), std::make_pair (-5, 0));
    EXPECT_EQ (documentsOf ({ R"({ "design": { "width": 800 } })", R"({ "design": { "height": 200 } })" }).designSize (fallback), std::make_pair (800, 200));
}

TEST (ArtDocumentsGetters, GlyphOrderTakesAnyValueAsText)
{
    EXPECT_EQ (documentsOf ({ common }).glyphOrder ("x"), "0123");
    EXPECT_EQ (documentsOf ({ common, R"({ "glyphs": { "order": 12 } })" }).glyphOrder ("x"), "12");
    EXPECT_EQ (documentsOf ({ R"({ "glyphs": { "order": "" } })" }).glyphOrder ("x"), "");
    EXPECT_EQ (documentsOf ({ R"({ "glyphs": {} })" }).glyphOrder ("x"), "x");
}

//==============================================================================
// Loading: only a JSON object becomes a document; everything else leaves
// the list as it was, without a message.
TEST (ArtDocumentsLoading, AppendsOnlyObjects)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool appended;
    };

    const Case cases[] = {
        { "object", R"({ "a": 1 })", true },
        { "empty object", "{}", true },
        { "object with unicode", "{ \"t\": \"\xc3\xa4\xe2\x82\xac\" }", true },
        { "array", "[1, 2, 3]", false },
        { "number", "42", false },
        { "string", "\"text\"", false },
        { "null", "null", false },
        { "not JSON", "this is not json", false },
        { "truncated", R"({ "a": [1, 2)", false },
        { "blank", "   \n ", false },
        { "invalid UTF-8", "{ \"a\": \"\xff\xfe\" }", false },
        { "PNG signature", std::string ("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto docs = documentsOf ({ common });
        docs.addJson (c.text.data(), (int) c.text.size());
        EXPECT_EQ (docs.size(), c.appended ? 2 : 1);
        EXPECT_EQ (docs.frameCount ("lamp", 0), 3);
    }
}

TEST (ArtDocumentsLoading, IgnoresNullBytesAndEmptySizesAndReadsExactlyTheGivenBytes)
{
    qk::ArtDocuments docs;
    const std::string text = R"({ "frames": { "lamp": 4 } })";

    docs.addJson (nullptr, 10);
    docs.addJson (text.data(), 0);
    docs.addJson (text.data(), -1);
    EXPECT_EQ (docs.size(), 0);

    // One byte short the text is no longer an object.
    docs.addJson (text.data(), (int) text.size() - 1);
    EXPECT_EQ (docs.size(), 0);

    // Bytes after the given size are not read.
    const std::string padded = text + "garbage";
    docs.addJson (padded.data(), (int) text.size());
    EXPECT_EQ (docs.frameCount ("lamp", 0), 4);
}

TEST (ArtDocumentsLoading, CopiesShareTheParsedDocuments)
{
    const auto original = documentsOf ({ common });
    auto copy = original;
    const std::string later = R"({ "frames": { "lamp": 9 } })";
    copy.addJson (later.data(), (int) later.size());

    EXPECT_EQ (original.frameCount ("lamp", 0), 3);
    EXPECT_EQ (copy.frameCount ("lamp", 0), 9);
    EXPECT_TRUE (original.lookup ("deep").getDynamicObject() == copy.lookup ("deep").getDynamicObject());
}
} // namespace
