// Where things go in the window: the design-to-window mapping with the
// letterbox, the window region repainted for a design rectangle, and the
// fallback knob and bed mark at several window sizes.

#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace
{
TEST (VellamorEditorLayout, DesignPixelsMapThroughTheLetterbox)
{
    EditorHarness h;
    auto& editor = h.open();

    // The expected points are the 600 by 400 design, scaled by the smaller of width / 600 and
    // height / 400 and centred. At 900 x 700 the scale is 1.5, giving a 900 x 600 canvas 50 pixels
    // down, so (100, 100) lands at (150, 200). At 1000 x 400 the scale stays 1, with a 200-pixel
    // bar on the left.
    const struct
    {
        int width, height;
        juce::Point<float> designPoint, windowPoint;
    } cases[] = {
        { 600, 400, { 100.0f, 100.0f }, { 100.0f, 100.0f } },
        { 1000, 400, { 100.0f, 100.0f }, { 300.0f, 100.0f } },
        { 900, 700, { 100.0f, 100.0f }, { 150.0f, 200.0f } },
        { 1200, 800, { 600.0f, 400.0f }, { 1200.0f, 800.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor.setSize (c.width, c.height);
        EXPECT_EQ (c.designPoint.transformedBy (editor.designToWindow()), c.windowPoint);
    }
}

// A repaint covers the design rectangle in window pixels, rounded outwards,
// with 2 pixels more on every side, but never beyond the canvas.
TEST (VellamorEditorLayout, RepaintRegionIsRoundedOutGrownAndClippedToTheCanvas)
{
    EditorHarness h;
    auto& editor = h.open();

    // At scale 1, 10.2, 20.7, 5 x 5 rounds out to x 10..16 and y 20..26, then grows to 8..18 and
    // 18..28. At 1200 x 800, 20.4..30.4 rounds out to 20..31 and grows to 18..33, giving width 15.
    // Empty or negative sizes, and areas outside the canvas, expect nothing.
    const struct
    {
        int width, height;
        juce::Rectangle<float> design;
        juce::Rectangle<int> window;
    } cases[] = {
        { 600, 400, { 10.2f, 20.7f, 5.0f, 5.0f }, { 8, 18, 10, 10 } },
        { 600, 400, { 598.0f, 398.0f, 10.0f, 10.0f }, { 596, 396, 4, 4 } },
        { 600, 400, { 0.0f, 0.0f, 1.0f, 1.0f }, { 0, 0, 3, 3 } },
        { 600, 400, { 10.2f, 20.7f, 5.0f, 0.0f }, {} },
        { 600, 400, { 10.2f, 20.7f, -5.0f, 5.0f }, {} },
        { 600, 400, { -50.0f, -50.0f, 10.0f, 10.0f }, {} },
        { 1000, 400, { 10.2f, 20.7f, 5.0f, 5.0f }, { 208, 18, 10, 10 } },
        { 1000, 400, { -30.0f, 0.0f, 20.0f, 20.0f }, {} }, // in the bar left of the canvas
        { 1200, 800, { 10.2f, 20.7f, 5.0f, 5.0f }, { 18, 39, 15, 15 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.design.toString() + " at " + juce::String (c.width) + " x " + juce::String (c.height));
        editor.setSize (c.width, c.height);
        const auto area = editor.windowAreaFor (c.design);

        // Empty expectations are checked with isEmpty, so any empty rectangle passes whatever its
        // position.
        if (c.window.isEmpty())
            EXPECT_TRUE (area.isEmpty()) << area.toString();
        else
            EXPECT_EQ (area, c.window);
    }
}

TEST (VellamorEditorLayout, FallbackPlacesKnobAndMarkOnTheCanvas)
{
    // Each row is the design-size knob and mark put through the letterbox. At 900 x 700, the
    // knob's y of 90 times 1.5, plus the 50-pixel top bar, gives 185.
    const struct
    {
        int width, height;
        juce::Rectangle<int> knob, mark;
    } cases[] = {
        { 600, 400, { 180, 90, 240, 240 }, { 410, 76, 96, 44 } },
        { 900, 700, { 270, 185, 360, 360 }, { 615, 164, 144, 66 } },
        { 1000, 400, { 380, 90, 240, 240 }, { 610, 76, 96, 44 } },
        { 1200, 800, { 360, 180, 480, 480 }, { 820, 152, 192, 88 } },
    };

    EditorHarness h;
    // Withholding one leg picture is enough to put the editor into the fallback layout measured
    // here.
    h.art.withhold ("leg1");
    auto& editor = h.open();
    auto inspect = h.inspect();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // Resizing the already open editor re-places the knob and mark, so one editor serves every
        // size.
        editor.setSize (c.width, c.height);
        EXPECT_EQ (inspect.knob().getBounds(), c.knob);
        EXPECT_EQ (inspect.markArea(), c.mark);
    }
}

TEST (VellamorEditorLayout, FallbackTakesKnobAndMarkFromTheLayoutWhenItHasThem)
{
    EditorHarness h;
    h.art.withhold ("panel").setLayout ("tilt", { 20.0f, 40.0f, 100.0f, 120.0f }).setLayout ("mark", { 300.0f, 10.0f, 50.0f, 20.0f });
    h.open();
    auto inspect = h.inspect();

    EXPECT_EQ (inspect.knob().getBounds(), juce::Rectangle<int> (20, 40, 100, 120));
    EXPECT_EQ (inspect.markArea(), juce::Rectangle<int> (300, 10, 50, 20));
}

} // namespace
