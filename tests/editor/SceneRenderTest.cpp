// The whole window as pictures: the scene at the ends and in between, with
// the bag at rest and swung, at the design size and larger, and the
// fallback. Every render is saved to the build tree to be looked at; a few
// are compared with the reference pictures in tests/editor/reference
// (VELLAMOR_UPDATE_REFERENCES=1 writes them anew). The pieces must also meet
// at every tilt: no panel shows through where a leg joins the bed.

#include "tests/editor/EditorHarness.h"
#include "tests/editor/RenderCheck.h"

#include "qk/ArtImage.h"

#include <gtest/gtest.h>

namespace
{
juce::String tiltName (float t)
{
    return t == 0.0f ? "flat" : (t < 0.0f ? "dark" : "bright") + juce::String (std::abs (t), 2);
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

TEST_F (SceneRender, SavesTheSceneAtEveryTiltBagAngleAndSize)
{
    for (const auto t : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
        for (const auto bag : { -9.0f, 0.0f, 9.0f })
            RenderCheck::save (renderPose (t, bag, 600, 400), "scene-" + tiltName (t) + "-bag" + juce::String ((int) bag) + "-600x400");

    for (const auto& [width, height] : { std::pair (1200, 800), std::pair (1800, 1200), std::pair (1000, 500) })
        for (const auto t : { -1.0f, 1.0f })
            RenderCheck::save (renderPose (t, 5.0f, width, height), "scene-" + tiltName (t) + "-" + juce::String (width) + "x" + juce::String (height));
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

TEST (FallbackRender, SavesTheFallbackWithoutPanelArt)
{
    EditorHarness h;
    h.art.withhold ("panel");
    h.setTilt (-0.6f);
    h.open();

    RenderCheck::save (h.render (600, 400), "fallback-no-panel-600x400");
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
