#include "qk/GlyphText.h"

#include "qk/ArtImage.h"
#include "tests/qk/ArtPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const char* const libraryOrder = "0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Cells 4 pixels wide and 8 high: drawn 16 high, each advances 8 pixels.
constexpr int cellWidth = 4;
constexpr int cellHeight = 8;

/** A kit with a glyph strip of cellCount cells (cell i in cellColour (i))
    and, when order is given, a document that names the order.
*/
class GlyphKit
{
public:
    explicit GlyphKit (int cellCount, const char* order = libraryOrder)
        : png (ArtPictures::toPng (ArtPictures::makeStrip (cellWidth, cellHeight, cellCount)))
    {
        strip.setVariant (1, static_cast<const char*> (png.getData()), (int) png.getSize());
        kit.glyphs = &strip;

        if (order != nullptr)
        {
            auto document = std::make_unique<juce::DynamicObject>();
            auto glyphs = std::make_unique<juce::DynamicObject>();
            glyphs->setProperty ("order", juce::String::fromUTF8 (order));
            document->setProperty ("glyphs", glyphs.release());
            const auto text = juce::JSON::toString (document.release()).toStdString();
            kit.documents.addJson (text.data(), (int) text.size());
        }
    }

    juce::MemoryBlock png;
    qk::ArtImage strip;
    qk::ArtImage pictureWithoutVariants;
    qk::ArtKit kit;
};

/** What each character slot shows: the index of the cell drawn there, -1
    for an empty slot, -2 for anything else.
*/
std::vector<int> slotsOf (const juce::Image& canvas, float startX, float advance, int count, int y)
{
    std::vector<int> slots;

    for (int k = 0; k < count; ++k)
    {
        const auto pixel = canvas.getPixelAt ((int) (startX + ((float) k + 0.5f) * advance), y);
        const auto cell = ArtPictures::cellIndexOf (pixel);
        slots.push_back (cell >= 0 ? cell : (pixel.getAlpha() == 0 ? -1 : -2));
    }

    return slots;
}

//==============================================================================
// The glyph path: which cell each character draws, where the row starts and
// what width comes back.
TEST (GlyphText, DrawsTheCellOfEachCharacter)
{
    struct Case
    {
        const char* text;
        int cellCount;
        const char* order; // null: no document, the built-in order
        std::vector<int> expected;
    };

    const Case cases[] = {
        { "12.5", 41, libraryOrder, { 1, 2, 10, 5 } },
        { "db", 41, libraryOrder, { 18, 16 } },          // lower case takes the capitals' cells
        { "#a1", 41, libraryOrder, { -1, 15, 1 } },      // unknown: a gap, the rest keep their places
        { "-3 dB", 14, nullptr, { 11, 3, 13, -1, -1 } }, // built-in order has no letters
        { "+0%", 41, libraryOrder, { 12, 0, 13 } },
        { "aA", 2, "aA", { 0, 1 } }, // an exact match comes before the upper case
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        GlyphKit glyphs (c.cellCount, c.order);
        auto canvas = ArtPictures::makeCanvas (130, 20);
        juce::Graphics g (canvas);

        const juce::Rectangle<float> area (30.0f, 2.0f, 60.0f, 16.0f);
        const auto width = qk::drawGlyphText (g, glyphs.kit, c.text, area, juce::Justification::centredLeft, 1.0f, juce::Colours::green);

        const auto count = (int) c.expected.size();
        EXPECT_FLOAT_EQ (width, 8.0f * (float) count);
        EXPECT_EQ (slotsOf (canvas, 30.0f, 8.0f, count, 10), c.expected);

        // Glyphs fill the area from top to bottom and nothing lies outside.
        EXPECT_EQ (canvas.getPixelAt (34, 2).getAlpha(), c.expected[0] >= 0 ? 255 : 0);
        EXPECT_EQ (canvas.getPixelAt (34, 17).getAlpha(), c.expected[0] >= 0 ? 255 : 0);
        EXPECT_EQ (canvas.getPixelAt (34, 1).getAlpha(), 0);
        EXPECT_EQ (canvas.getPixelAt (34, 18).getAlpha(), 0);
        EXPECT_EQ (canvas.getPixelAt (29, 10).getAlpha(), 0);
    }
}

TEST (GlyphText, PlacesTheRowByHorizontalJustificationOnly)
{
    struct Case
    {
        const char* what;
        const char* text;
        juce::Justification justification;
        float startX;
    };

    // The area starts at x 30 and is 60 wide; "12.5" is 32 wide and
    // "0123456789" 80, which sticks out of the area.
    const Case cases[] = {
        { "left", "12.5", juce::Justification::left, 30.0f },
        { "no horizontal flag", "12.5", juce::Justification::verticallyCentred, 30.0f },
        { "centred", "12.5", juce::Justification::centred, 44.0f },
        { "centred top", "12.5", juce::Justification::centredTop, 44.0f },
        { "right", "12.5", juce::Justification::right, 58.0f },
        { "bottom right", "12.5", juce::Justification::bottomRight, 58.0f },
        { "right, wider than the area", "0123456789", juce::Justification::right, 10.0f },
        { "centred, wider than the area", "0123456789", juce::Justification::centred, 20.0f },
    };

    const auto cellsOf = [] (const juce::String& text)
    {
        std::vector<int> cells;
        for (int i = 0; i < text.length(); ++i)
            cells.push_back (juce::String (libraryOrder).indexOfChar (text[i]));
        return cells;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GlyphKit glyphs (41);
        auto canvas = ArtPictures::makeCanvas (130, 20);
        juce::Graphics g (canvas);

        qk::drawGlyphText (g, glyphs.kit, c.text, { 30.0f, 2.0f, 60.0f, 16.0f }, c.justification, 1.0f, juce::Colours::green);

        const auto count = juce::String (c.text).length();
        EXPECT_EQ (slotsOf (canvas, c.startX, 8.0f, count, 10), cellsOf (c.text));
        EXPECT_EQ (canvas.getPixelAt ((int) c.startX - 1, 10).getAlpha(), 0);
        EXPECT_EQ (canvas.getPixelAt ((int) c.startX + 8 * count, 10).getAlpha(), 0);
    }
}

TEST (GlyphText, VerticalFlagsDoNotMoveTheGlyphs)
{
    GlyphKit glyphs (41);
    juce::Image reference;

    for (auto justification : { juce::Justification::centredLeft, juce::Justification::topLeft, juce::Justification::bottomLeft, juce::Justification::left })
    {
        auto canvas = ArtPictures::makeCanvas (80, 40);
        juce::Graphics g (canvas);
        qk::drawGlyphText (g, glyphs.kit, "42", { 4.0f, 4.0f, 70.0f, 16.0f }, justification, 1.0f, juce::Colours::green);

        if (! reference.isValid())
        {
            reference = canvas;
            continue;
        }

        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ (canvas.getPixelAt (x, y), reference.getPixelAt (x, y)) << "at " << x << ", " << y;
    }
}

TEST (GlyphText, UsesTheStripVariantForTheDisplayScale)
{
    GlyphKit glyphs (41);

    // The 2x strip's cells show other colours: cell i of it is cellColour (i + 2).
    const auto twice = ArtPictures::toPng (ArtPictures::makeImage (2 * cellWidth * 41, 2 * cellHeight, [] (int x, int)
                                                                   { return ArtPictures::cellColour (x / (2 * cellWidth) + 2); }));
    glyphs.strip.setVariant (2, static_cast<const char*> (twice.getData()), (int) twice.getSize());

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        auto canvas = ArtPictures::makeCanvas (40, 20);
        juce::Graphics g (canvas);
        qk::drawGlyphText (g, glyphs.kit, "0", { 0.0f, 2.0f, 40.0f, 16.0f }, juce::Justification::left, (float) scale, juce::Colours::green);
        EXPECT_EQ (slotsOf (canvas, 0.0f, 8.0f, 1, 10).front(), scale == 1 ? 0 : 2);
    }
}

//==============================================================================
// The font path: whenever the strip cannot serve, the text is drawn with the
// plain font as high as the area, in the fallback colour, and the area's
// width comes back.
TEST (GlyphText, FallsBackToTheFontWheneverTheStripCannotServe)
{
    const juce::MemoryBlock garbage ("not a png at all", 16);
    const auto narrow = ArtPictures::toPng (ArtPictures::makeStrip (1, cellHeight, 40));

    const auto setStrip = [] (const juce::MemoryBlock& bytes)
    {
        return [&bytes] (GlyphKit& k)
        { k.strip.setVariant (1, static_cast<const char*> (bytes.getData()), (int) bytes.getSize()); };
    };

    struct Case
    {
        const char* what;
        const char* order;
        std::function<void (GlyphKit&)> spoil;
    };

    const Case cases[] = {
        { "no glyph picture", libraryOrder, [] (GlyphKit& k)
          { k.kit.glyphs = nullptr; } },
        { "picture without variants", libraryOrder, [] (GlyphKit& k)
          { k.kit.glyphs = &k.pictureWithoutVariants; } },
        { "strip that does not decode", libraryOrder, setStrip (garbage) },
        { "strip 40 wide for an order of 41", libraryOrder, setStrip (narrow) },
        { "empty order", "", [] (GlyphKit&) {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GlyphKit glyphs (41, c.order);
        c.spoil (glyphs);

        auto canvas = ArtPictures::makeCanvas (200, 60);
        juce::Graphics g (canvas);
        const juce::Rectangle<float> area (10.0f, 10.0f, 180.0f, 40.0f);
        const auto width = qk::drawGlyphText (g, glyphs.kit, "HH", area, juce::Justification::centred, 1.0f, juce::Colours::lime);

        EXPECT_FLOAT_EQ (width, 180.0f);

        int inkTop = 60, inkBottom = -1, cellPixels = 0;

        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto pixel = canvas.getPixelAt (x, y);

                if (ArtPictures::cellIndexOf (pixel) >= 0)
                    ++cellPixels;

                if (pixel.getAlpha() > 128)
                {
                    EXPECT_EQ (pixel.getRed(), 0);
                    EXPECT_EQ (pixel.getBlue(), 0);
                    inkTop = juce::jmin (inkTop, y);
                    inkBottom = juce::jmax (inkBottom, y);
                }
            }

        EXPECT_EQ (cellPixels, 0);
        // Capitals of a 40-pixel font stand well over 20 pixels tall; the
        // default 15-pixel font would not.
        EXPECT_GT (inkBottom - inkTop, 20);
        EXPECT_GE (inkTop, 10);
        EXPECT_LT (inkBottom, 50);

        if (juce::String (c.what) == "strip 40 wide for an order of 41")
            ArtPictures::savePreview (canvas, "glyph-text-font-fallback");
    }
}

TEST (GlyphText, EmptyTextDrawsNothingAndReturnsTheAreaWidth)
{
    GlyphKit glyphs (41);
    auto canvas = ArtPictures::makeCanvas (40, 20);
    juce::Graphics g (canvas);

    EXPECT_FLOAT_EQ (qk::drawGlyphText (g, glyphs.kit, {}, { 0.0f, 0.0f, 33.0f, 16.0f }, juce::Justification::centred, 1.0f, juce::Colours::lime), 33.0f);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (canvas.getPixelAt (x, y).getAlpha(), 0);
}
} // namespace
