// The whole window as pictures: the scene at the ends and in between, with
// the bag at rest and swung, each pose its own picture; larger windows that
// show the same scene scaled; and the fallback. Every render is also saved
// to the build tree to be looked at; a few are compared with the reference
// pictures in tests/editor/reference (VELLAMOR_UPDATE_REFERENCES=1 writes
// them anew). The pieces must also meet at every tilt: no panel shows
// through where a leg joins the bed.

#include "tests/editor/EditorHarness.h"
#include "tests/editor/RenderCheck.h"

#include "qk/ArtImage.h"
#include "qk/Palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
juce::String tiltName (float t)
{
    return t == 0.0f ? "flat" : (t < 0.0f ? "dark" : "bright") + juce::String (std::abs (t), 2);
}

/** A digest of a picture's pixels. */
size_t digestOf (const juce::Image& picture)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    std::string rows;

    for (int y = 0; y < picture.getHeight(); ++y)
        rows.append (reinterpret_cast<const char*> (pixels.getLinePointer (y)), (size_t) (picture.getWidth() * pixels.pixelStride));

    return std::hash<std::string> {}(rows);
}

struct ScaledDifference
{
    double meanChannelDifference = 0.0; // over every channel of every design pixel, 0..255
    double shareFarOff = 0.0;           // design pixels with a channel more than 64 off
};

/** Averages the window pixels that each design pixel covers (through
    designToWindow) and compares the result with the design-size picture.
*/
ScaledDifference compareScaledDown (const juce::Image& large, const juce::AffineTransform& designToWindow, const juce::Image& designSize)
{
    ScaledDifference result;
    double channelSum = 0.0;
    int farOff = 0;

    for (int y = 0; y < designSize.getHeight(); ++y)
    {
        for (int x = 0; x < designSize.getWidth(); ++x)
        {
            const auto area = juce::Rectangle<float> ((float) x, (float) y, 1.0f, 1.0f).transformedBy (designToWindow);
            const auto x0 = juce::roundToInt (area.getX()), x1 = juce::jmax (x0 + 1, juce::roundToInt (area.getRight()));
            const auto y0 = juce::roundToInt (area.getY()), y1 = juce::jmax (y0 + 1, juce::roundToInt (area.getBottom()));
            double sum[3] = {};

            for (int wy = y0; wy < y1; ++wy)
            {
                for (int wx = x0; wx < x1; ++wx)
                {
                    const auto c = large.getPixelAt (wx, wy);
                    sum[0] += c.getRed();
                    sum[1] += c.getGreen();
                    sum[2] += c.getBlue();
                }
            }

            const auto count = (double) ((x1 - x0) * (y1 - y0));
            const auto expected = designSize.getPixelAt (x, y);
            const double channels[] = { (double) expected.getRed(), (double) expected.getGreen(), (double) expected.getBlue() };
            auto worst = 0.0;

            for (int k = 0; k < 3; ++k)
            {
                const auto d = std::abs (sum[k] / count - channels[k]);
                channelSum += d;
                worst = juce::jmax (worst, d);
            }

            if (worst > 64.0)
                ++farOff;
        }
    }

    const auto numPixels = (double) designSize.getWidth() * designSize.getHeight();
    result.meanChannelDifference = channelSum / (3.0 * numPixels);
    result.shareFarOff = farOff / numPixels;
    return result;
}

class SceneRender : public testing::Test
{
protected:
    EditorHarness h;
    VellamorEditor& editor = h.open();
    VellamorEditorInspector inspect = h.inspect();

    juce::Image renderPose (float t, float bagAngle, int width, int height)
    {
        inspect.pose (t, bagAngle);
        return h.render (width, height);
    }
};

// Every pose draws a picture of its own: the tilt and the bag angle both show.
TEST_F (SceneRender, EveryTiltAndBagAngleDrawsItsOwnPicture)
{
    std::map<size_t, juce::String> poseOfPicture;

    for (const auto t : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
    {
        for (const auto bag : { -9.0f, 0.0f, 9.0f })
        {
            const auto name = "scene-" + tiltName (t) + "-bag" + juce::String ((int) bag) + "-600x400";
            const auto picture = renderPose (t, bag, 600, 400);
            RenderCheck::save (picture, name);

            const auto [existing, isNew] = poseOfPicture.emplace (digestOf (picture), name);
            EXPECT_TRUE (isNew) << name << " draws the same picture as " << existing->second;
        }
    }
}

// A larger window, of the same shape or letterboxed, shows the same scene:
// averaged back down to design pixels it matches the render at the design
// size, apart from anti-aliased edges and the finer detail of the larger
// pictures. Matching renders stay under a mean of 1.8 steps and 0.4 % of
// pixels far off; the scene shifted by two window pixels has 1.5 % to 3.7 %
// far off, the other tilt 12 %.
TEST_F (SceneRender, LargerWindowsShowTheSameSceneScaled)
{
    for (const auto& [width, height] : { std::pair (1200, 800), std::pair (1800, 1200), std::pair (1000, 500) })
    {
        for (const auto t : { -1.0f, 1.0f })
        {
            const auto name = "scene-" + tiltName (t) + "-" + juce::String (width) + "x" + juce::String (height);
            SCOPED_TRACE (name);
            const auto designSize = renderPose (t, 5.0f, 600, 400);
            const auto large = renderPose (t, 5.0f, width, height);
            RenderCheck::save (large, name);

            const auto difference = compareScaledDown (large, editor.designToWindow(), designSize);
            EXPECT_LT (difference.meanChannelDifference, 2.5);
            EXPECT_LT (difference.shareFarOff, 0.006);
        }
    }
}

TEST_F (SceneRender, MatchesTheReferencePictures)
{
    const struct
    {
        const char* name;
        float t, bag;
        int width, height;
    } references[] = {
        { "scene-flat-600x400", 0.0f, 0.0f, 600, 400 },
        { "scene-dark-600x400", -1.0f, 9.0f, 600, 400 },
        { "scene-bright-half-1200x800", 0.5f, 3.0f, 1200, 800 },
    };

    for (const auto& r : references)
    {
        SCOPED_TRACE (r.name);
        const auto picture = renderPose (r.t, r.bag, r.width, r.height);
        RenderCheck::save (picture, r.name);
        const auto problem = RenderCheck::compareWithReference (picture, r.name);
        EXPECT_TRUE (problem.isEmpty()) << problem;
    }
}

TEST (FallbackRender, MatchesTheReferencePicture)
{
    EditorHarness h;
    h.art.withhold ("hole");
    h.setTilt (1.2f);
    h.open();

    RenderCheck::save (h.render (900, 700), "fallback-900x700");
    RenderCheck::save (h.render (1200, 800), "fallback-1200x800");
    const auto picture = h.render (600, 400);
    RenderCheck::save (picture, "fallback-600x400");
    const auto problem = RenderCheck::compareWithReference (picture, "fallback-600x400");
    EXPECT_TRUE (problem.isEmpty()) << problem;
}

// Without the panel picture the window draws its own title bar (the name
// over a one-pixel rule); the mint knob ring and bed mark are drawn below the
// rule, each at its own place, at the design size and letterboxed.
TEST (FallbackRender, WithoutPanelArtTheKnobAndMarkSitBelowTheDrawnTitleBar)
{
    EditorHarness h;
    h.art.withhold ("panel");
    h.setTilt (-0.6f);
    auto& editor = h.open();
    ASSERT_FALSE (editor.hasSceneArt());

    for (const auto& [width, height] : { std::pair (600, 400), std::pair (900, 700) })
    {
        const auto name = "fallback-no-panel-" + juce::String (width) + "x" + juce::String (height);
        SCOPED_TRACE (name);
        const auto picture = h.render (width, height);
        RenderCheck::save (picture, name);

        const auto content = editor.getContentBounds();
        const auto knob = h.inspect().knob().getBounds();
        const auto mark = h.inspect().markArea();

        // The rule: the longest run of its colour in the canvas' top quarter.
        int ruleRow = -1, longestRun = 0;

        for (int y = content.getY(); y < content.getY() + content.getHeight() / 4; ++y)
        {
            int run = 0;

            for (int x = content.getX(); x < content.getRight(); ++x)
            {
                run = picture.getPixelAt (x, y) == qk::palette::outline ? run + 1 : 0;

                if (run > longestRun)
                    longestRun = run;

                if (run == longestRun && run > 0)
                    ruleRow = y;
            }
        }

        ASSERT_GT (longestRun, content.getWidth() / 2);
        EXPECT_FALSE (RenderCheck::pixelsOf (picture.getClippedImage ({ content.getX(), content.getY(), content.getWidth(), ruleRow - content.getY() }), qk::palette::text).isEmpty())
            << "no name above the rule";

        // The tipped mark's wheels may dip a few design pixels below its area.
        const auto markInk = mark.expanded (juce::roundToInt (6.0f * editor.getDesignScale()));
        const auto mint = RenderCheck::pixelsOf (picture, VellamorEditor::mint);
        int inKnob = 0, inMark = 0, elsewhere = 0;

        for (const auto p : mint)
        {
            EXPECT_GT (p.y, ruleRow);
            ++(knob.expanded (1).contains (p) ? inKnob : (markInk.contains (p) ? inMark : elsewhere));
        }

        EXPECT_GT (inKnob, 0);
        EXPECT_GT (inMark, 0);
        EXPECT_EQ (elsewhere, 0) << "mint drawn outside the knob and the mark";
        EXPECT_TRUE (content.contains (knob) && content.contains (mark));
    }
}

//==============================================================================
// Where each leg meets the bed, from the bed's edge at the split point down
// into the leg, something is drawn at every tilt: the leg, the bed or the
// inner stretched over the gap. Pixels that still show the bare panel there
// are a gap.
TEST_F (SceneRender, LegsMeetTheBedAtEveryTilt)
{
    const juce::Point<float> splits[] = { { 125.0f, 291.02f }, { 217.38f, 289.06f }, { 390.82f, 331.25f }, { 539.84f, 328.91f } };

    for (const auto scale : { 1, 3 })
    {
        SCOPED_TRACE (scale);
        const auto width = 600 * scale, height = 400 * scale;

        juce::Image panel (juce::Image::RGB, width, height, true);
        {
            juce::Graphics g (panel);
            inspect.kit().panel->draw (g, { 0.0f, 0.0f, (float) width, (float) height }, (float) scale, juce::RectanglePlacement::stretchToFit);
        }

        for (int step = -20; step <= 20; ++step)
        {
            const auto t = (float) step / 20.0f;
            const auto picture = renderPose (t, 0.0f, width, height);

            for (int leg = 0; leg < 4; ++leg)
            {
                const auto split = splits[leg];
                const auto movedSplit = split.transformedBy (editor.bedTransform (t));
                const auto x = juce::roundToInt (movedSplit.x * (float) scale);
                int bare = 0;

                for (auto y = juce::roundToInt (juce::jmin (split.y, movedSplit.y) * (float) scale);
                     y <= juce::roundToInt ((juce::jmax (split.y, movedSplit.y) + 1.5f) * (float) scale);
                     ++y)
                {
                    if (picture.getPixelAt (x, y) == panel.getPixelAt (x, y))
                        ++bare;
                }

                EXPECT_EQ (bare, 0) << "leg " << leg << " at t = " << t;
            }
        }
    }
}

} // namespace
