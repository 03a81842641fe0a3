// Editors on the kit in real windows: on the desktop, resized through the
// resize corner, closed and opened again. Needs an X display (CI runs it
// under scripts/with-xvfb.sh); without one every test is skipped.

#include "qk/EditorBaseAboutPanel.h"
#include "qk/Palette.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/KitTestEditor.h"
#include "tests/qk/TestArtKit.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

void pump (int milliseconds)
{
    MessageLoop::runFor (milliseconds);
}

juce::ResizableCornerComponent* findResizeCorner (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
            return corner;

    return nullptr;
}

/** Drags the editor's resize corner by (dx, dy) window pixels, as a user's
    hand would: press, a few moves, release.
*/
void dragCorner (juce::ResizableCornerComponent& corner, int dx, int dy)
{
    const auto start = corner.getLocalBounds().toFloat().getCentre();
    SyntheticMouse::drag (corner, start, start.translated ((float) dx, (float) dy), 4);
}

class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no X display";
    }

    /** Art with everything the base and the knob draw. */
    static void addFullArt (TestArtKit& art, bool withPanel)
    {
        art.libraryDefaults()
            .picture ("logo", ArtPictures::makeSolid (48, 48, juce::Colours::orange))
            .picture ("knob", ArtPictures::makeSolid (40, 40, juce::Colours::firebrick))
            .picture ("bezel", ArtPictures::makeSolid (30, 12, juce::Colours::black))
            .picture ("backdrop", ArtPictures::makeSolid (8, 8, juce::Colours::grey));

        if (withPanel)
            art.picture ("panel", ArtPictures::makeSolid (60, 40, juce::Colours::darkslategrey));
    }

    static std::unique_ptr<KitTestEditor> openEditor (KitTestProcessor& processor, const qk::ArtSource& source)
    {
        auto editor = std::make_unique<KitTestEditor> (processor, source);
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (30);
        return editor;
    }
};

//==============================================================================
// Open, resize through the corner (growing, shrinking below the minimum,
// far beyond the screen), show and close the about panel, close; again and
// again. Every size keeps to the limits and the letterbox; the art cache is
// gone each time the editor closes and comes back with the next one.
TEST_F (EditorWindowTest, OpenResizeCloseRepeatedly)
{
    TestArtKit art;
    addFullArt (art, true);
    KitTestProcessor processor;

    const juce::Point<int> drags[] = { { 1, 0 }, { 300, 200 }, { -50, 700 }, { 2400, 1900 }, { -10000, -10000 }, { 299, 1 }, { 0, 333 } };

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        std::weak_ptr<qk::ArtStoreCache> cache;
        {
            auto editor = openEditor (processor, art.source());
            cache = editor->getCache();
            ASSERT_NE (editor->getPeer(), nullptr);
            ASSERT_FALSE (cache.expired());

            auto* corner = findResizeCorner (*editor);
            ASSERT_NE (corner, nullptr);
            ASSERT_TRUE (corner->isVisible());

            for (const auto& d : drags)
            {
                SCOPED_TRACE (d.toString());
                const auto before = editor->getBounds();
                dragCorner (*corner, d.x, d.y);
                pump (15);

                const auto size = editor->getLocalBounds();
                EXPECT_EQ (editor->getPosition(), before.getPosition());
                EXPECT_GE (size.getWidth(), 600);
                EXPECT_GE (size.getHeight(), 400);
                EXPECT_LE (size.getWidth(), 6000);
                EXPECT_LE (size.getHeight(), 6000);
                EXPECT_TRUE (size.contains (editor->getContentBounds()));
                EXPECT_EQ (editor->layouts.back(), editor->getControlsArea());
                EXPECT_TRUE (editor->getContentBounds().contains (editor->getLogoBadge().getBounds()));
                EXPECT_EQ (corner->getBounds(), Rect (size.getWidth() - 18, size.getHeight() - 18, 18, 18));
            }

            if (round % 2 == 1)
            {
                SyntheticMouse::click (editor->getLogoBadge());
                pump (15);
                ASSERT_NE (editor->getAboutPanel(), nullptr);
                dragCorner (*corner, 120, 80);
                pump (15);
                EXPECT_EQ (editor->getAboutPanel()->getBounds(), editor->getLocalBounds());

                if (round == 1)
                    SyntheticMouse::click (editor->getAboutPanel()->closeButton);
            }

            // Closed as a host closes it: deleted while still on the desktop.
        }
        pump (15);
        EXPECT_TRUE (cache.expired());
    }
}

// Two open editors share the cache; it lives until the last one closes,
// whichever that is.
TEST_F (EditorWindowTest, CacheLivesUntilTheLastOpenEditorCloses)
{
    TestArtKit art;
    addFullArt (art, false);
    KitTestProcessor processor;

    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst ? "first closes first" : "second closes first");
        auto first = openEditor (processor, art.source());
        auto second = openEditor (processor, art.source());
        const auto cache = first->getCache();
        EXPECT_EQ (second->getCache().lock(), cache.lock());

        (firstClosesFirst ? first : second).reset();
        pump (15);
        EXPECT_FALSE (cache.expired());

        auto& open = firstClosesFirst ? *second : *first;
        open.setSize (800, 500);
        pump (15);

        (firstClosesFirst ? second : first).reset();
        pump (15);
        EXPECT_TRUE (cache.expired());
    }
}

//==============================================================================
// With a window, the widgets present themselves to accessibility clients:
// the read-out as static text whose description carries the value, the
// badge under the maker's name, the readout not at all.
TEST_F (EditorWindowTest, AccessibilityClientsSeeTitlesAndValues)
{
    TestArtKit art;
    addFullArt (art, false);
    KitTestProcessor processor;
    auto editor = openEditor (processor, art.source());
    auto& knob = *editor->knob;

    int announcements = 0;
    knob.valueWindow.onValueTextChanged = [&]
    { ++announcements; };
    knob.mouseEnter (SyntheticMouse::at (knob.slider, knob.slider.getLocalBounds().toFloat().getCentre()));
    knob.mouseEnter (SyntheticMouse::at (knob.slider, knob.slider.getLocalBounds().toFloat().getCentre()));
    pump (15);
    EXPECT_EQ (announcements, 1);

    auto* windowHandler = knob.valueWindow.getAccessibilityHandler();
    ASSERT_NE (windowHandler, nullptr);
    EXPECT_EQ (windowHandler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_EQ (windowHandler->getTitle(), "Amount");
    EXPECT_EQ (windowHandler->getDescription(), "Amount: 0.00");
    EXPECT_EQ (windowHandler->getActions().invoke (juce::AccessibilityActionType::press), false);
    EXPECT_EQ (windowHandler->getValueInterface(), nullptr);

    auto* badgeHandler = editor->getLogoBadge().getAccessibilityHandler();
    ASSERT_NE (badgeHandler, nullptr);
    EXPECT_EQ (badgeHandler->getTitle(), QK_PLUGIN_MAKER);

    auto* sliderHandler = knob.slider.getAccessibilityHandler();
    ASSERT_NE (sliderHandler, nullptr);
    EXPECT_EQ (sliderHandler->getTitle(), "Amount");

    EXPECT_EQ (editor->readout.getAccessibilityHandler(), nullptr);
}

//==============================================================================
// The hover read-out follows the pointer as the window system reports it:
// up over the slider, still up over the caption, down once the pointer
// leaves the knob, but kept up while a drag that began on the knob goes on
// outside it. The pointer is moved for real and the window's peer told, as
// the platform layer would.
TEST_F (EditorWindowTest, ValueWindowFollowsThePointerAcrossTheKnob)
{
    TestArtKit art;
    addFullArt (art, false);
    KitTestProcessor processor;
    auto editor = openEditor (processor, art.source());
    auto& knob = *editor->knob;
    ASSERT_TRUE (knob.hasArt());
    ASSERT_TRUE (knob.label.isVisible());

    auto pointTo = [&] (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons)
    {
        const auto global = target.localPointToGlobal (local);

        // Warping the real pointer makes the display report a move with no
        // button held, which would end a drag half-way; while a button is
        // down only the peer hears of the move.
        if (buttons.isAnyMouseButtonDown())
        {
            juce::ignoreUnused (global);
        }
        else
        {
            juce::Desktop::setMousePosition (global);
            juce::ignoreUnused (juce::Desktop::getMousePosition()); // flushes the move to the display
        }

        auto* peer = editor->getPeer();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (global.toFloat()),
                                buttons,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        pump (20);
    };

    const juce::ModifierKeys none;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<int> outside { 5, 300 };
    const auto sliderCentre = knob.slider.getLocalBounds().getCentre();

    struct Step
    {
        const char* what;
        juce::Component& target;
        juce::Point<int> where;
        juce::ModifierKeys buttons;
        bool windowShown;
    };

    const Step steps[] = {
        { "outside", *editor, outside, none, false },
        { "over the slider", knob.slider, sliderCentre, none, true },
        { "over the caption", knob.label, knob.label.getLocalBounds().getCentre(), none, true },
        { "out of the knob", *editor, outside, none, false },
        { "back over the slider", knob.slider, sliderCentre, none, true },
        { "pressed on the slider", knob.slider, sliderCentre, left, true },
        { "dragged up", knob.slider, sliderCentre.translated (0, -40), left, true },
        { "dragged out of the knob", *editor, outside, left, true },
        { "released outside", *editor, outside, none, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        pointTo (step.target, step.where, step.buttons);
        EXPECT_EQ (knob.valueWindow.isVisible(), step.windowShown);
    }

    // The drag ended down and to the left of where it began: the bottom.
    EXPECT_EQ (processor.parameters.getRawParameterValue ("amount")->load(), -2.0f);
}

// The badge with the keyboard focus wears an accent ring.
TEST_F (EditorWindowTest, FocusedBadgeWearsTheAccentRing)
{
    TestArtKit art;
    addFullArt (art, false);
    KitTestProcessor processor;
    auto editor = openEditor (processor, art.source());
    auto& badge = editor->getLogoBadge();

    badge.grabKeyboardFocus();
    pump (30);

    if (! badge.hasKeyboardFocus (false))
        GTEST_SKIP() << "the display gives no keyboard focus";

    auto image = ArtPictures::makeCanvas (badge.getWidth(), badge.getHeight());
    {
        juce::Graphics g (image);
        badge.paintButton (g, false, false);
    }

    // The ring lies one pixel inside the edge, not at the centre.
    EXPECT_GT (ArtPictures::countPixelsNear (image, qk::palette::accent, 40), badge.getWidth());
    EXPECT_EQ (image.getPixelAt (badge.getWidth() / 2, badge.getHeight() / 2), juce::Colours::orange);
}

} // namespace
