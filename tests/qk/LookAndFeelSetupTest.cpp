/*
 * Checks what a default-built qk::LookAndFeel sets up before any art: palette colours on 21 JUCE
 * colour ids, no kit, a centred 14-pixel slider text box, and labels keeping the font given to
 * them. It also checks that qk::makeFont and qk::makeBoldFont return the default sans-serif
 * typeface at the requested height.
 */
#include "qk/LookAndFeel.h"

#include "qk/Fonts.h"

#include <gtest/gtest.h>

namespace
{
// The palette on JUCE's colour ids, checked against the ids' numeric values
// so that a neighbouring id of the same class cannot stand in for the right one.
TEST (LookAndFeelSetup, PutsThePaletteOnTheTwentyOneColourIds)
{
    struct Case
    {
        int colourId;
        juce::uint32 argb;
    };

    // Each id is compared by its full numeric value and ARGB word, so an id of the same class
    // cannot stand in for it.
    const Case cases[] = {
        { 0x1005700, 0xFF1F1D1B },
        { 0x1001311, 0xFFFF7A3D },
        { 0x1001312, 0xFF8A4A2A },
        { 0x1001300, 0xFFF2E9DC },
        { 0x1001400, 0xFFF2E9DC },
        { 0x1001500, 0x00000000 },
        { 0x1001700, 0x00000000 },
        { 0x1000281, 0xFFF2E9DC },
        { 0x1000100, 0xFF2A2724 },
        { 0x1000101, 0xFFFF7A3D },
        { 0x1000102, 0xFFF2E9DC },
        { 0x1000103, 0xFF1F1D1B },
        { 0x1006501, 0xFFF2E9DC },
        { 0x1006502, 0xFFFF7A3D },
        { 0x1000B00, 0xFF2A2724 },
        { 0x1000A00, 0xFFF2E9DC },
        { 0x1000C00, 0xFF4A453F },
        { 0x1000700, 0xFF2A2724 },
        { 0x1000600, 0xFFF2E9DC },
        { 0x1000900, 0xFFFF7A3D },
        { 0x1000800, 0xFF1F1D1B },
    };

    // A const look, so findColour must answer without changing it.
    const qk::LookAndFeel look;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.colourId));
        EXPECT_EQ (look.findColour (c.colourId).getARGB(), c.argb);
    }

    // A look built on its own has no kit; only LookArt::look sets one.
    EXPECT_EQ (look.kit, nullptr);
}

TEST (LookAndFeelSetup, SliderTextBoxesUseTheKitFontCentred)
{
    qk::LookAndFeel look;
    juce::Slider slider;
    // The caller owns the returned label, so the unique_ptr frees it.
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));

    ASSERT_NE (box, nullptr);
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 14.0f);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
}

TEST (LookAndFeelSetup, LabelsKeepTheFontTheyWereGiven)
{
    qk::LookAndFeel look;
    juce::Label label;
    // Sets a bold 23-pixel font, which differs from the look's defaults, so a replaced font would
    // show.
    label.setFont (qk::makeBoldFont (23.0f));

    const auto font = look.getLabelFont (label);
    EXPECT_FLOAT_EQ (font.getHeight(), 23.0f);
    EXPECT_TRUE (font.isBold());
}

TEST (KitFonts, PlainAndBoldOfTheDefaultTypefaceAtTheGivenHeight)
{
    const auto plain = qk::makeFont (17.5f);
    const auto bold = qk::makeBoldFont (17.5f);

    EXPECT_FLOAT_EQ (plain.getHeight(), 17.5f);
    EXPECT_FLOAT_EQ (bold.getHeight(), 17.5f);
    EXPECT_FALSE (plain.isBold());
    EXPECT_FALSE (plain.isItalic());
    EXPECT_TRUE (bold.isBold());
    EXPECT_EQ (plain.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (bold.getTypefaceName(), plain.getTypefaceName());
    // Bold text measures wider than plain, so the bold font really differs in rendering and not
    // only in its flag.
    EXPECT_GT (bold.getStringWidthFloat ("Tilt"), plain.getStringWidthFloat ("Tilt"));
}
} // namespace
