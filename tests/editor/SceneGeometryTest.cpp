// The scene geometry with the product's layout: where the bed, wheel, hole,
// legs, inners and tube go at the two ends and at rest, that tilts beyond
// the ends go no further, what missing layout entries do, that the repaint
// bounds hold every pixel that changes, the wheel dial's window bounds, and
// the face thresholds with their hysteresis.

#include "tests/editor/EditorHarness.h"
#include "tests/editor/RenderCheck.h"

#include <gtest/gtest.h>

namespace
{
using Point = juce::Point<float>;

// Compares each coordinate on its own, so the tolerance applies per axis, not as a distance.
void expectNear (Point actual, Point expected, float tolerance)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
}

bool isIdentity (const juce::AffineTransform& t)
{
    return t.isIdentity();
}

// Accepts only a sideways move: an identity linear part and zero vertical translation, with mat02
// left free.
bool isHorizontalShift (const juce::AffineTransform& t)
{
    return t.mat00 == 1.0f && t.mat01 == 0.0f && t.mat10 == 0.0f && t.mat11 == 1.0f && t.mat12 == 0.0f;
}

// Design-pixel points of the product's layout; headPivot is also the first split point, so leg 0's
// lift equals the head's rise.
const Point headPivot { 125.0f, 291.02f };
const Point footPivot { 509.77f, 280.47f };
const Point holeCentre { 546.82f, 268.33f };
const Point splits[] = { { 125.0f, 291.02f }, { 217.38f, 289.06f }, { 390.82f, 331.25f }, { 539.84f, 328.91f } };
// The four leg inner pictures before any transform, indexed like splits.
const juce::Rectangle<float> inners[] = { { 120.31f, 293.75f, 9.38f, 2.34f },
                                          { 212.89f, 291.41f, 8.98f, 2.34f },
                                          { 384.38f, 336.72f, 12.89f, 2.34f },
                                          { 532.81f, 331.25f, 14.06f, 2.34f } };

// h is declared first, so the harness exists before open() runs in editor's initialiser.
class SceneGeometry : public testing::Test
{
protected:
    EditorHarness h;
    VellamorEditor& editor = h.open();
};

//==============================================================================
// The poses at the ends and at rest.
TEST_F (SceneGeometry, PlacesEveryPieceAtTheEndsAndAtRest)
{
    // Worked case: at t = -1 the head pivot goes from y 291.02 to 257.44, a lift of 33.58 over leg
    // 0, while the foot pivot stays put, so the bed turns about the foot; leg 3's split sinks 2.44
    // there.
    const struct
    {
        float t;
        Point headPivotTo, footPivotTo, wheelShift, holeCentreTo;
        float lift[4]; // how far the bed rises over each leg's split point
    } cases[] = {
        { -1.0f, { 125.54f, 257.44f }, footPivot, { 0.0f, 0.0f }, { 478.40f, 314.11f }, { 33.58f, 25.52f, 10.56f, -2.44f } },
        { 0.0f, headPivot, footPivot, { 0.0f, 0.0f }, { 507.21f, 231.24f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 1.0f, { 125.0f, 282.02f }, { 507.39f, 237.98f }, { -2.38f, -42.49f }, { 533.65f, 271.62f }, { 9.0f, 17.04f, 32.32f, 45.30f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.t);
        const auto bed = editor.bedTransform (c.t);

        expectNear (headPivot.transformedBy (bed), c.headPivotTo, 0.01f);
        expectNear (footPivot.transformedBy (bed), c.footPivotTo, 0.01f);

        const auto wheel = editor.wheelTransform (c.t);
        // The wheel only translates; here it stays put at t = -1 and 0 and moves by (-2.38,
        // -42.49) at t = 1.
        EXPECT_EQ (wheel.mat00, 1.0f);
        EXPECT_EQ (wheel.mat11, 1.0f);
        EXPECT_EQ (wheel.mat01, 0.0f);
        expectNear ({ wheel.getTranslationX(), wheel.getTranslationY() }, c.wheelShift, 0.01f);

        expectNear (holeCentre.transformedBy (editor.holeTransform (c.t)), c.holeCentreTo, 0.01f);

        for (int leg = 0; leg < 4; ++leg)
        {
            SCOPED_TRACE (leg);
            const auto split = splits[leg];
            const auto movedSplit = split.transformedBy (bed);
            // Window y grows downwards, so a positive difference means the bed rose over this
            // split.
            EXPECT_NEAR (split.y - movedSplit.y, c.lift[leg], 0.01f);

            // A leg under a risen bed stays on the floor and slides with the
            // split point; otherwise it turns with the bed.
            const auto legMove = editor.legTransform (leg, c.t);

            if (c.lift[leg] > 0.0f)
            {
                EXPECT_TRUE (isHorizontalShift (legMove));
                EXPECT_NEAR (legMove.getTranslationX(), movedSplit.x - split.x, 1e-4f);
            }
            else
            {
                // A sunk or unmoved split, such as leg 3 at t = -1 or any leg at rest, takes the
                // bed transform unchanged.
                EXPECT_EQ (legMove, bed);
            }

            // Inners show only for lifts above 0.25, so none show at rest and leg 3's does not
            // show at t = -1.
            EXPECT_EQ (editor.isLegInnerVisible (leg, c.t), c.lift[leg] > 0.25f);
        }
    }
}

TEST_F (SceneGeometry, FlatSceneMovesNothing)
{
    // At rest with a zero bag angle, every layer draws unmoved.
    EXPECT_TRUE (isIdentity (editor.bedTransform (0.0f)));
    EXPECT_TRUE (isIdentity (editor.wheelTransform (0.0f)));
    EXPECT_TRUE (isIdentity (editor.tubeTransform (0.0f, 0.0f)));
    EXPECT_TRUE (isIdentity (editor.bagTransform (0.0f)));

    for (int leg = 0; leg < 4; ++leg)
        EXPECT_TRUE (isIdentity (editor.legTransform (leg, 0.0f))) << leg;
}

TEST_F (SceneGeometry, HoleRunsOnItsEllipseInsideTheRim)
{
    // Centre (507.215, 279.785), half-axes 0.9067 of the rim's: about 40.75
    // and 48.55. The wheel itself moves only for a brighter tilt.
    for (float t = -1.0f; t <= 1.0f; t += 0.125f)
    {
        SCOPED_TRACE (t);
        const auto wheelShift = Point (editor.wheelTransform (t).getTranslationX(), editor.wheelTransform (t).getTranslationY());
        // Subtracting the wheel shift puts the hole in the wheel's own frame. At t = 1, (533.65,
        // 271.62) becomes (536.03, 314.11): dx and dy are both about 0.707, so the sum is 1. At t
        // = 0 the hole sits at the top, y 279.785 - 48.549 = 231.236.
        const auto centre = holeCentre.transformedBy (editor.holeTransform (t)) - wheelShift;
        const auto dx = (centre.x - 507.215f) / 40.752f;
        const auto dy = (centre.y - 279.785f) / 48.549f;

        EXPECT_NEAR (dx * dx + dy * dy, 1.0f, 1e-3f);
        // The hole lies right of the centre exactly for positive tilts; the 0.01 margin keeps t =
        // 0, at the top, on the other side.
        EXPECT_EQ (centre.x > 507.215f + 0.01f, t > 0.0f);
    }
}

TEST_F (SceneGeometry, TiltsBeyondTheEndsGoNoFurther)
{
    // Tilts past either end must give exactly the end transforms for every layer, with a nonzero
    // bag angle on the tube.
    for (const auto t : { 1.001f, 1.5f, 7.0f, -1.001f, -1.5f, -7.0f })
    {
        SCOPED_TRACE (t);
        const auto end = t > 0.0f ? 1.0f : -1.0f;

        EXPECT_EQ (editor.bedTransform (t), editor.bedTransform (end));
        EXPECT_EQ (editor.wheelTransform (t), editor.wheelTransform (end));
        EXPECT_EQ (editor.holeTransform (t), editor.holeTransform (end));
        EXPECT_EQ (editor.tubeTransform (t, 3.0f), editor.tubeTransform (end, 3.0f));

        for (int leg = 0; leg < 4; ++leg)
        {
            EXPECT_EQ (editor.legTransform (leg, t), editor.legTransform (leg, end));
            EXPECT_EQ (editor.legInnerTransform (leg, t), editor.legInnerTransform (leg, end));
        }
    }
}

//==============================================================================
// The tube follows the bag at its top and the bed at its lower end, keeping
// horizontal lines horizontal and their widths.
TEST_F (SceneGeometry, TubeIsShearedAndStretchedBetweenBagAndBed)
{
    const struct
    {
        float t, bagAngle, shear, stretch;
    } cases[] = {
        { 0.0f, 9.0f, 0.097f, 1.0045f },
        { -1.0f, 0.0f, 0.0f, 0.659f },
        { 1.0f, 0.0f, 0.0f, 0.918f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.t);
        const auto tube = editor.tubeTransform (c.t, c.bagAngle);
        EXPECT_NEAR (tube.mat11, c.stretch, 0.001f);

        // The ends are checked for stretch only; a zero shear entry skips the mat01 check rather
        // than asserting no shear.
        if (c.shear != 0.0f)
        {
            EXPECT_NEAR (tube.mat01, c.shear, 0.001f);
        }
    }

    const Point top { 128.91f, 135.55f }, end { 118.36f, 235.16f };

    for (const auto t : { -1.0f, -0.4f, 0.0f, 0.6f, 1.0f })
        for (const auto angle : { -9.0f, 0.0f, 4.0f, 9.0f })
        {
            SCOPED_TRACE (juce::String (t) + " / " + juce::String (angle));
            const auto tube = editor.tubeTransform (t, angle);

            // mat00 of 1 and mat10 of 0 keep horizontal lines level and their widths unchanged, so
            // only shear and vertical stretch vary.
            EXPECT_EQ (tube.mat00, 1.0f);
            EXPECT_EQ (tube.mat10, 0.0f);
            // The tube's top must land where the bag puts it and its end where the bed puts it,
            // across tilts and angles of both signs.
            expectNear (top.transformedBy (tube), top.transformedBy (editor.bagTransform (angle)), 0.01f);
            expectNear (end.transformedBy (tube), end.transformedBy (editor.bedTransform (t)), 0.01f);
        }
}

// An inner fills the gap under a risen bed: narrowed to 0.72 of its width
// about the split point, from the risen split point to 1.5 pixels into the
// leg.
TEST_F (SceneGeometry, LegInnersSpanTheGapUnderTheRisenBed)
{
    for (const auto t : { -1.0f, -0.5f, 0.5f, 1.0f })
        for (int leg = 0; leg < 4; ++leg)
        {
            if (! editor.isLegInnerVisible (leg, t))
                continue;

            SCOPED_TRACE (juce::String (t) + " / leg " + juce::String (leg));
            const auto split = splits[leg];
            const auto movedSplit = split.transformedBy (editor.bedTransform (t));
            const auto box = inners[leg].transformedBy (editor.legInnerTransform (leg, t));

            // The box's top is at the risen split and its bottom 1.5 below the unmoved split; its
            // width is 0.72 of the picture's, and its centre is pulled toward the split x by the
            // same 0.72.
            EXPECT_NEAR (box.getY(), movedSplit.y, 1e-3f);
            EXPECT_NEAR (box.getBottom(), split.y + 1.5f, 1e-3f);
            EXPECT_NEAR (box.getWidth(), 0.72f * inners[leg].getWidth(), 1e-3f);
            EXPECT_NEAR (box.getCentreX(), movedSplit.x + 0.72f * (inners[leg].getCentreX() - split.x), 1e-3f);
        }
}

//==============================================================================
// Missing or odd layout entries: a missing point is the origin, a missing
// number 0.
TEST (SceneGeometryLayout, WithoutTiltDegreesTheBedOnlyRises)
{
    EditorHarness h;
    h.art.removeLayout ("tiltDegrees");
    auto& editor = h.open();

    EXPECT_TRUE (editor.hasSceneArt());
    // With a zero tilt angle the bed only rises: not at all at t = -1, 9 pixels at t = 1, and half
    // that, 4.5, at t = 0.5.
    EXPECT_TRUE (editor.bedTransform (-1.0f).isIdentity());
    EXPECT_EQ (editor.bedTransform (1.0f), juce::AffineTransform::translation (0.0f, -9.0f));
    EXPECT_EQ (editor.bedTransform (0.5f), juce::AffineTransform::translation (0.0f, -4.5f));
}

TEST (SceneGeometryLayout, TubeEndsLessThanAPixelApartVerticallyNeverMoveTheTube)
{
    EditorHarness h;
    // A point is written as a rectangle of zero size; y 234.5 against the end's 235.16 is 0.66
    // pixels apart, under the one-pixel limit.
    h.art.setLayout ("tubeTop", { 128.91f, 234.5f, 0.0f, 0.0f });
    auto& editor = h.open();

    for (const auto t : { -1.0f, 0.0f, 1.0f })
        for (const auto angle : { -9.0f, 0.0f, 9.0f })
            EXPECT_TRUE (editor.tubeTransform (t, angle).isIdentity()) << t << " / " << angle;
}

TEST (SceneGeometryLayout, MissingPointsAreTheOrigin)
{
    EditorHarness h;
    h.art.removeLayout ("hook").removeLayout ("pivot");
    auto& editor = h.open();

    // With hook and pivot at the origin, the bag turns its 9 degrees and the bed at t = -1 its 5
    // degrees about (0, 0); 0.017453292 is pi / 180.
    EXPECT_EQ (editor.bagTransform (9.0f), juce::AffineTransform::rotation (9.0f * 0.017453292f));
    EXPECT_EQ (editor.bedTransform (-1.0f), juce::AffineTransform::rotation (5.0f * 0.017453292f));
}

//==============================================================================
// The repaint bounds: every pixel that differs between two poses lies inside
// the window region repainted for the bounds of both poses, at 1x and 2x
// design scale.
class SceneBounds : public testing::TestWithParam<int>
{
protected:
    // Members are built in declaration order: harness, then opened editor, then inspector.
    EditorHarness h;
    VellamorEditor& editor = h.open();
    VellamorEditorInspector inspect = h.inspect();
    int width = GetParam();
    // Height keeps the 3:2 design ratio: 600 gives 400 and 1200 gives 800, design scales 1 and 2.
    int height = GetParam() * 2 / 3;

    // The drawn face is set after the pose, so each render shows exactly the face asked for.
    juce::Image renderPose (float t, float bagAngle, int face)
    {
        inspect.pose (t, bagAngle);
        inspect.drawnFace() = face;
        return h.render (width, height);
    }

    juce::RectangleList<int> repainted (std::initializer_list<juce::Rectangle<float>> designAreas)
    {
        juce::RectangleList<int> list;

        // Rectangles are kept apart, not merged, so the checked region is exactly the union of the
        // two window areas.
        for (const auto& area : designAreas)
            list.addWithoutMerging (editor.windowAreaFor (area));

        return list;
    }
};

TEST_P (SceneBounds, TiltLayerBoundsHoldEveryPixelThatTheTiltMoves)
{
    // The last two moves are a tiny tilt step and a face change at a fixed tilt; the face change
    // must still fall inside the tilt layer bounds.
    const struct
    {
        float from, to;
        int fromFace, toFace;
    } moves[] = {
        { 0.0f, 1.0f, 0, 5 },
        { 0.0f, -1.0f, 0, 5 },
        { -1.0f, 1.0f, 5, 5 },
        { 0.30f, 0.31f, 2, 2 },
        { 0.5f, 0.5f, 2, 3 },
    };

    for (const auto& m : moves)
    {
        SCOPED_TRACE (juce::String (m.from) + " -> " + juce::String (m.to));
        const auto before = renderPose (m.from, 4.0f, m.fromFace);
        const auto after = renderPose (m.to, 4.0f, m.toFace);

        // Some pixel must change, or the containment check below would pass without testing
        // anything.
        EXPECT_GT (RenderCheck::countChanges (before, after), 0);
        EXPECT_EQ (RenderCheck::countChangesOutside (before, after, repainted ({ editor.tiltLayerBounds (m.from), editor.tiltLayerBounds (m.to) })), 0);
    }
}

TEST_P (SceneBounds, BagBoundsHoldEveryPixelThatTheBagMoves)
{
    for (const auto t : { -1.0f, 0.0f, 1.0f })
        for (const auto& [from, to] : { std::pair (0.0f, 9.0f), std::pair (-9.0f, 9.0f), std::pair (0.5f, 0.53f) })
        {
            SCOPED_TRACE (juce::String (t) + ": " + juce::String (from) + " -> " + juce::String (to));
            // Both renders use one face, taken from the tilt alone, so only the bag differs.
            const auto face = VellamorEditor::faceIndexFor (t, 0);
            const auto before = renderPose (t, from, face);
            const auto after = renderPose (t, to, face);

            EXPECT_GT (RenderCheck::countChanges (before, after), 0);
            EXPECT_EQ (RenderCheck::countChangesOutside (before, after, repainted ({ editor.bagLayerBounds (t, from), editor.bagLayerBounds (t, to) })), 0);
        }
}

// Widths 600 and 1200 give design scales 1 and 2.
INSTANTIATE_TEST_SUITE_P (WindowWidths, SceneBounds, testing::Values (600, 1200));

TEST_F (SceneGeometry, WheelBoundsHoldTheWheelAndTheHole)
{
    for (const auto t : { -1.0f, 0.0f, 0.7f, 1.0f })
    {
        SCOPED_TRACE (t);
        const auto wheelBox = juce::Rectangle<float> (460.94f, 225.0f, 96.09f, 110.16f).transformedBy (editor.wheelTransform (t));
        const auto holeBox = juce::Rectangle<float> (540.62f, 262.11f, 12.11f, 12.11f).transformedBy (editor.holeTransform (t));

        EXPECT_TRUE (editor.wheelLayerBounds (t).contains (wheelBox));
        // The hole bounds must also hold a 1.5-pixel margin around the moved hole picture, and the
        // tilt bounds must hold the whole wheel layer.
        EXPECT_TRUE (editor.holeBounds (t).contains (holeBox.expanded (1.5f)));
        EXPECT_TRUE (editor.tiltLayerBounds (t).contains (editor.wheelLayerBounds (t)));
    }
}

//==============================================================================
// The wheel dial lies over the rim at the drawn tilt, in window pixels
// rounded outwards, after every resize and every placement.
TEST_F (SceneGeometry, WheelDialCoversTheRimInTheWindow)
{
    // The numbers fit a scale of min(width / 600, height / 400) with the scene centred: at 900 by
    // 700 the scale is 1.5 with 50 spare pixels above, so x is 462 * 1.5 = 693 and y is 226 * 1.5
    // + 50 = 389. At 1000 by 400 the spare 400 pixels shift it 200 to the right.
    const struct
    {
        int width, height;
        float t;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { 600, 400, 0.0f, { 462, 226, 91, 108 } },
        { 600, 400, -1.0f, { 462, 226, 91, 108 } },
        { 600, 400, 1.0f, { 459, 183, 91, 108 } },
        { 1000, 400, 0.0f, { 662, 226, 91, 108 } },
        { 900, 700, 0.0f, { 693, 389, 136, 161 } },
        { 1200, 800, 0.0f, { 924, 452, 181, 215 } },
    };

    auto inspect = h.inspect();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.t));
        inspect.pose (c.t, 0.0f);
        // The pose comes first and placeWheelDial runs after setSize, so the dial is placed for
        // the new size and tilt.
        editor.setSize (c.width, c.height);
        editor.placeWheelDial();
        EXPECT_EQ (inspect.wheelDial().getBounds(), c.bounds);
    }
}

//==============================================================================
// Faces: thresholds 0.075, 0.225, 0.425, 0.625 and 0.85 on |t|, each crossed
// 0.015 late in the direction of travel.
TEST (SceneFaces, SweepsChangeFaceAtTheThresholdsPlusHysteresis)
{
    // Each threshold plus 0.015 going up and minus 0.015 going down, highest first: 0.85 gives
    // 0.865 and 0.835.
    const float upwards[] = { 0.09f, 0.24f, 0.44f, 0.64f, 0.865f };
    const float downwards[] = { 0.835f, 0.61f, 0.41f, 0.21f, 0.06f };
    // 2001 samples from 0 to 1 in steps of 0.0005; each change must come within one step of its
    // expected value.
    constexpr float step = 0.0005f;

    // Negative tilts sweep through the same faces, as the face follows |t|.
    for (const auto sign : { 1.0f, -1.0f })
    {
        SCOPED_TRACE (sign);
        int face = 0, changes = 0;

        for (int i = 0; i <= 2000; ++i)
        {
            const auto a = (float) i * step;
            const auto next = VellamorEditor::faceIndexFor (sign * a, face);

            if (next != face)
            {
                // ASSERT stops the sweep before a sixth change would read past the five-entry
                // arrays.
                ASSERT_LT (changes, 5);
                EXPECT_EQ (next, face + 1);
                EXPECT_NEAR (a, upwards[changes], step);
                ++changes;
            }

            face = next;
        }

        EXPECT_EQ (changes, 5);
        changes = 0;

        // The downward sweep starts from the face the upward sweep ended on.
        for (int i = 2000; i >= 0; --i)
        {
            const auto a = (float) i * step;
            const auto next = VellamorEditor::faceIndexFor (sign * a, face);

            if (next != face)
            {
                ASSERT_LT (changes, 5);
                EXPECT_EQ (next, face - 1);
                EXPECT_NEAR (a, downwards[changes], step);
                ++changes;
            }

            face = next;
        }

        EXPECT_EQ (changes, 5);
    }
}

TEST (SceneFaces, JumpsSeveralFacesAndClampsThePreviousFace)
{
    // 0.5 from face 0 jumps straight to 3, being past 0.44 and short of 0.64; from face 5 it falls
    // to 3, being under 0.61 and above 0.41. 0.3 from 7, read as 5, lands on 2.
    const struct
    {
        float t;
        int previous, face;
    } cases[] = {
        { 1.0f, 0, 5 },
        { 0.0f, 5, 0 },
        { 0.5f, 0, 3 },
        { -0.5f, 0, 3 },
        { 0.5f, 5, 3 },
        { 0.08f, 0, 0 }, // not yet 0.09
        { 0.08f, 1, 1 }, // not yet below 0.06
        { 0.0f, 9, 0 },  // 9 counts as 5
        { 1.0f, -4, 5 }, // -4 counts as 0
        { 0.3f, 7, 2 },
        { 0.3f, -2, 2 },
        { 3.0f, 2, 5 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VellamorEditor::faceIndexFor (c.t, c.previous), c.face) << c.t << " from " << c.previous;
}

} // namespace
