// How the scene is painted, seen through pictures replaced by solid colours:
// the layer order, the face shown, layers left out for want of a layout
// rectangle, the variant picked from a layer's size on the screen, and the
// rim clip that keeps the hole inside the wheel.

#include "tests/editor/EditorHarness.h"
#include "tests/editor/RenderCheck.h"

#include <gtest/gtest.h>

namespace
{
const char* const layers[] = { "bed", "bag", "tube", "stand", "wheel", "hole",
                               "leg0", "leg1", "leg2", "leg3",
                               "leg0Inner", "leg1Inner", "leg2Inner", "leg3Inner",
                               "face0", "face1", "face2", "face3", "face4", "face5" };

// A colour of its own for each layer, found nowhere in the panel art.
juce::Colour colourOf (int layerIndex)
{
    return juce::Colour ((juce::uint8) (30 + 10 * layerIndex), (juce::uint8) 7, (juce::uint8) 250);
}

juce::String layerAt (const juce::Image& picture, juce::Point<int> p)
{
    const auto pixel = picture.getPixelAt (p.x, p.y);

    for (int i = 0; i < (int) std::size (layers); ++i)
        if (pixel == colourOf (i))
            return layers[i];

    return "panel";
}

void paintEveryLayerSolid (SceneArt& art)
{
    for (int i = 0; i < (int) std::size (layers); ++i)
        art.paintSolid (layers[i], colourOf (i));
}

//==============================================================================
// The layer order: tube, bag, inners, bed, face, legs, stand, wheel, hole.
TEST (ScenePaint, LayersAreStackedInTheirOrder)
{
    EditorHarness h;
    paintEveryLayerSolid (h.art);
    h.open();
    h.inspect().pose (0.0f, 0.0f);
    const auto picture = h.render (600, 400);

    const struct
    {
        juce::Point<int> at; // window pixels = design pixels at 600 x 400
        const char* top;
    } samples[] = {
        { { 115, 150 }, "tube" },
        { { 120, 136 }, "bag" },   // bag over tube
        { { 120, 200 }, "bed" },   // bed over tube
        { { 212, 207 }, "face0" }, // face over bed
        { { 124, 300 }, "leg0" },  // leg over bed
        { { 130, 330 }, "stand" }, // stand over bed
        { { 500, 300 }, "wheel" }, // wheel over bed
        { { 540, 330 }, "wheel" }, // wheel over leg 3
        { { 540, 345 }, "leg3" },
        { { 507, 231 }, "hole" }, // hole over wheel
        { { 300, 385 }, "panel" },
    };

    for (const auto& s : samples)
        EXPECT_EQ (layerAt (picture, s.at), juce::String (s.top)) << s.at.toString();
}

TEST (ScenePaint, ShowsTheDrawnFaceOnTheTippedBed)
{
    EditorHarness h;
    paintEveryLayerSolid (h.art);
    auto& editor = h.open();
    auto inspect = h.inspect();

    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE (face);
        inspect.pose (-1.0f, 0.0f);
        inspect.drawnFace() = face;
        const auto picture = h.render (600, 400);

        const auto faceCentre = juce::Point<float> (212.0f, 207.0f).transformedBy (editor.bedTransform (-1.0f));
        EXPECT_EQ (layerAt (picture, faceCentre.roundToInt()), "face" + juce::String (face));
    }
}

// A layer without a usable layout rectangle is left out; the rest is drawn.
// Without the bed, the inners that fill the gaps under a risen bed show.
TEST (ScenePaint, LayerWithoutLayoutRectangleIsLeftOut)
{
    EditorHarness h;
    paintEveryLayerSolid (h.art);
    h.art.setLayout ("bed", { 116.41f, 159.77f, 438.28f, 0.0f });
    auto& editor = h.open();
    auto inspect = h.inspect();
    ASSERT_TRUE (editor.hasSceneArt());

    inspect.pose (-1.0f, 0.0f);
    auto picture = h.render (600, 400);
    EXPECT_TRUE (RenderCheck::pixelsOf (picture, colourOf (0)).isEmpty());
    EXPECT_FALSE (RenderCheck::pixelsOf (picture, colourOf (19)).isEmpty()); // face5
    EXPECT_FALSE (RenderCheck::pixelsOf (picture, colourOf (2)).isEmpty());  // the tube

    for (int leg = 0; leg < 3; ++leg)
    {
        SCOPED_TRACE (leg);
        const juce::Rectangle<float> inners[] = { { 120.31f, 293.75f, 9.38f, 2.34f }, { 212.89f, 291.41f, 8.98f, 2.34f }, { 384.38f, 336.72f, 12.89f, 2.34f } };
        const auto centre = inners[leg].transformedBy (editor.legInnerTransform (leg, -1.0f)).getCentre().roundToInt();
        EXPECT_EQ (layerAt (picture, centre), "leg" + juce::String (leg) + "Inner");
    }

    // Flat, no inner is drawn at all.
    inspect.pose (0.0f, 0.0f);
    picture = h.render (600, 400);

    for (int leg = 0; leg < 4; ++leg)
        EXPECT_TRUE (RenderCheck::pixelsOf (picture, colourOf (10 + leg)).isEmpty()) << leg;
}

//==============================================================================
// The variant follows the layer's size on the screen in device pixels per
// design pixel: the design scale, the context's pixel scale and the layer
// transform's own scale together.
TEST (ScenePaint, DrawLayerPicksTheVariantForTheLayersScaleOnScreen)
{
    EditorHarness h;
    const juce::Colour variantColours[] = { juce::Colours::red, juce::Colours::lime, juce::Colours::blue };

    for (int scale = 1; scale <= 3; ++scale)
    {
        juce::Image solid (juce::Image::ARGB, 8 * scale, 8 * scale, false);
        solid.clear (solid.getBounds(), variantColours[scale - 1]);
        h.art.replace ("stand" + std::to_string (scale) + "x_png", solid);
    }

    auto& editor = h.open();
    const juce::Point<float> standCentre { 105.855f, 326.755f };

    const struct
    {
        const char* what;
        int width, height;
        float physicalScale;
        juce::AffineTransform layer;
        int variant;
    } cases[] = {
        { "design size", 600, 400, 1.0f, {}, 1 },
        { "twice the design size", 1200, 800, 1.0f, {}, 2 },
        { "three times", 1800, 1200, 1.0f, {}, 3 },
        { "one and a half times", 900, 600, 1.0f, {}, 2 },
        { "anything above 1", 601, 401, 1.0f, {}, 2 },
        { "high-density display", 600, 400, 2.0f, {}, 2 },
        { "both", 900, 600, 2.0f, {}, 3 },
        { "layer turned", 600, 400, 1.0f, juce::AffineTransform::rotation (0.5f, standCentre.x, standCentre.y), 1 },
        { "layer doubled", 600, 400, 1.0f, juce::AffineTransform::scale (2.0f, 2.0f, standCentre.x, standCentre.y), 2 },
        { "layer halved on a dense display", 600, 400, 2.0f, juce::AffineTransform::scale (0.5f, 0.5f, standCentre.x, standCentre.y), 1 },
        { "layer stretched one way", 600, 400, 1.0f, juce::AffineTransform::scale (4.0f, 1.0f, standCentre.x, standCentre.y), 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor.setSize (c.width, c.height);

        juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) c.width * c.physicalScale), juce::roundToInt ((float) c.height * c.physicalScale), true);
        {
            juce::Graphics g (picture);
            g.addTransform (juce::AffineTransform::scale (c.physicalScale));
            editor.drawLayer (g, "stand", c.layer, "stand");
        }

        const auto centre = standCentre.transformedBy (editor.designToWindow()) * c.physicalScale;
        EXPECT_EQ (picture.getPixelAt ((int) centre.x, (int) centre.y), variantColours[c.variant - 1]);
    }
}

//==============================================================================
// The hole is drawn only inside the wheel's rim ellipse; its square picture
// reaches beyond the rim near the top and at the ends of its path.
TEST (ScenePaint, HoleNeverShowsOutsideTheRim)
{
    EditorHarness h;
    const auto hole = juce::Colours::magenta;
    h.art.paintSolid ("hole", hole);
    auto& editor = h.open();
    auto inspect = h.inspect();

    for (const auto t : { -1.0f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (t);
        inspect.pose (t, 0.0f);
        const auto picture = h.render (600, 400, 2.0f);

        const auto toDevice = editor.wheelTransform (t).followedBy (editor.designToWindow()).scaled (2.0f);
        const auto rim = juce::Rectangle<float> (462.27f, 226.24f, 89.89f, 107.09f).transformedBy (toDevice);
        const auto outsideRim = [&] (juce::Point<float> p)
        {
            const auto dx = (p.x - rim.getCentreX()) / (rim.getWidth() * 0.5f);
            const auto dy = (p.y - rim.getCentreY()) / (rim.getHeight() * 0.5f);
            return dx * dx + dy * dy > 1.0f;
        };

        // Without the clip, part of the hole's square would lie outside.
        const auto holeBox = juce::Rectangle<float> (540.62f, 262.11f, 12.11f, 12.11f)
                                 .transformedBy (editor.holeTransform (t).followedBy (editor.designToWindow()).scaled (2.0f));
        EXPECT_TRUE (outsideRim (holeBox.getTopLeft()) || outsideRim (holeBox.getTopRight()) || outsideRim (holeBox.getBottomLeft()) || outsideRim (holeBox.getBottomRight()));

        int inside = 0, outside = 0;

        for (const auto p : RenderCheck::pixelsOf (picture, hole))
            ++(outsideRim (p.toFloat() + juce::Point<float> (0.5f, 0.5f)) ? outside : inside);

        EXPECT_GT (inside, 200);
        EXPECT_EQ (outside, 0);
    }
}

TEST (ScenePaint, WithoutARimTheHoleIsNotDrawn)
{
    EditorHarness h;
    h.art.paintSolid ("hole", juce::Colours::magenta).removeLayout ("wheelRim");
    ASSERT_TRUE (h.open().hasSceneArt());

    EXPECT_TRUE (RenderCheck::pixelsOf (h.render (600, 400), juce::Colours::magenta).isEmpty());
}

} // namespace
