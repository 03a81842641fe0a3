#include "qk/Selector.h"

#include "qk/LookAndFeel.h"
#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/TestArtKit.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
void addItems (juce::ComboBox& box, int count)
{
    for (int i = 0; i < count; ++i)
        box.addItem ("Item " + juce::String (i + 1), i + 1);
}

juce::Image render (juce::Component& component)
{
    auto canvas = ArtPictures::makeCanvas (component.getWidth(), component.getHeight());
    juce::Graphics g (canvas);
    component.paintEntireComponent (g, false);
    return canvas;
}
} // namespace

//==============================================================================
// In stepping mode a left click moves to the next item at once, wrapping
// round, with the change announced before the click returns and no list.
// Every other click, and every click in the other modes, is the combo box's
// own: compared with a plain combo box given the same click.
TEST (SelectorClicks, SteppingModeStepsOnLeftClicksOnly)
{
    enum class Press
    {
        left,
        right
    };

    struct Case
    {
        const char* name;
        int mode;
        int items;
        int selected; // index; -1 for none
        Press press;
        int expected;
        int notifications;
        bool likePlainBox;
    };

    const Case cases[] = {
        { "steps from the last to the first", 1, 3, 2, Press::left, 0, 1, false },
        { "steps to the next", 1, 3, 0, Press::left, 1, 1, false },
        { "no selection steps to the first", 1, 3, -1, Press::left, 0, 1, false },
        { "a single item stays chosen", 1, 1, 0, Press::left, 0, 0, false },
        { "right click does not step", 1, 3, 1, Press::right, 1, 0, true },
        { "no items: nothing to step to", 1, 0, -1, Press::left, -1, 0, true },
        { "list mode opens on a left click", 0, 3, 1, Press::left, 1, 0, true },
        { "any other mode is list mode", 2, 3, 1, Press::left, 1, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qk::Selector selector ("Shape", c.mode);
        juce::ComboBox plain;

        for (auto* box : { static_cast<juce::ComboBox*> (&selector), &plain })
        {
            box->setSize (80, 20);
            addItems (*box, c.items);
            box->setSelectedItemIndex (c.selected, juce::dontSendNotification);
        }

        int notifications = 0;
        selector.onChange = [&]
        { ++notifications; };

        for (auto* box : { static_cast<juce::ComboBox*> (&selector), &plain })
        {
            if (c.press == Press::left)
                SyntheticMouse::pressLeft (*box);
            else
                SyntheticMouse::pressRight (*box);
        }

        EXPECT_EQ (selector.getSelectedItemIndex(), c.expected);
        EXPECT_EQ (notifications, c.notifications);

        if (c.likePlainBox)
            EXPECT_EQ (selector.isPopupActive(), plain.isPopupActive());
        else
            EXPECT_FALSE (selector.isPopupActive());
    }
}

// The comparison above means something only if a plain box opens its list
// on a left click.
TEST (SelectorClicks, ListModeOpensTheList)
{
    qk::Selector selector ("Shape", 0);
    selector.setSize (80, 20);
    addItems (selector, 3);
    SyntheticMouse::pressLeft (selector);
    EXPECT_TRUE (selector.isPopupActive());
}

//==============================================================================
// With its strip the selector shows frame i for item i, limited to the
// strip's last frame; the strip's length comes from the documents, else one
// frame per item. Nothing else is drawn: the box's text is invisible.
TEST (SelectorArt, SelectedItemPicksTheFrame)
{
    struct Case
    {
        const char* artName;
        const char* document; // the product's art document, or null
        int cells;
        int selected;
        int frame;
    };

    const Case cases[] = {
        { "selector", nullptr, 3, 0, 0 }, // the library's three "selector" frames
        { "selector", nullptr, 3, 1, 1 },
        { "selector", nullptr, 3, 2, 2 },
        { "selector", nullptr, 3, 3, 2 },
        { "selector", nullptr, 3, 4, 2 },
        { "selector", nullptr, 3, -1, 0 },
        { "picker", nullptr, 5, 3, 3 }, // no entry: five items, five frames
        { "picker", nullptr, 5, 4, 4 },
        { "picker", R"({"frames":{"picker":2}})", 2, 4, 1 },
        { "selector", R"({"frames":{"selector":5}})", 5, 4, 4 }, // the product overrides the library
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.artName) + " " + (c.document != nullptr ? c.document : "") + ", item " + juce::String (c.selected));
        TestArtKit art;
        art.libraryDefaults().picture (c.artName, ArtPictures::makeStrip (8, 4, c.cells));

        if (c.document != nullptr)
            art.document (c.document);

        qk::Selector selector ("Shape", 1);
        selector.setSize (40, 20);
        addItems (selector, 5);
        selector.setSelectedItemIndex (c.selected, juce::dontSendNotification);
        selector.setArt (&art.kit(), c.artName);
        ASSERT_TRUE (selector.hasArt());

        const auto image = render (selector);
        // Inside the resampled edge pixels, nothing but the frame.
        EXPECT_EQ (ArtPictures::countPixels (image.getClippedImage ({ 1, 1, 38, 18 }), ArtPictures::cellColour (c.frame)), 38 * 18);
    }
}

// Without a usable strip the standard combo box is drawn; its text shows
// unless the strip exists and merely fails to draw, when the box stays
// empty.
TEST (SelectorArt, WithoutItsStripItIsAPlainComboBox)
{
    TestArtKit art;
    art.libraryDefaults()
        .picture ("selector", ArtPictures::makeStrip (8, 4, 3))
        .undecodablePicture ("broken");

    struct Case
    {
        const char* name;
        const qk::ArtKit* kit;
        const char* artName;
        bool textShows;
    };

    const Case cases[] = {
        { "no kit", nullptr, "selector", true },
        { "a strip the store lacks", &art.kit(), "missing", true },
        { "a strip that does not decode", &art.kit(), "broken", false },
    };

    qk::LookAndFeel look;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qk::Selector selector ("Shape", 1);
        selector.setLookAndFeel (&look);
        selector.setSize (120, 24);
        addItems (selector, 3);
        selector.setSelectedItemIndex (1, juce::dontSendNotification);

        // Art first, then taken away or pointed elsewhere: the text must
        // come back.
        selector.setArt (&art.kit(), "selector");
        selector.setArt (c.kit, c.artName);
        EXPECT_EQ (selector.hasArt(), c.kit != nullptr && juce::String (c.artName) == "broken");

        const auto image = render (selector);
        selector.setLookAndFeel (nullptr);

        ArtPictures::savePreview (image, juce::String ("selector-without-strip-") + c.name);

        EXPECT_EQ (image.getPixelAt (3, 12), qk::palette::panel) << "the look's combo box";
        // The text lies left of the arrow, which the look draws in any case.
        const auto textArea = image.getClippedImage ({ 0, 0, 80, 24 });
        EXPECT_EQ (ArtPictures::countPixelsNear (textArea, qk::palette::text, 40) > 0, c.textShows);
        EXPECT_EQ (ArtPictures::countPixels (image, ArtPictures::cellColour (1)), 0);
    }
}
