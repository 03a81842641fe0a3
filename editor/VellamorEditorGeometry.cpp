#include "editor/VellamorEditor.h"

// The scene geometry: where each moving layer goes for a tilt (and, for the
// bag, an angle), the bounds the animation repaints, the wheel dial's place
// and the face for a tilt. All in design pixels and single precision; every
// number comes from the layout document, a missing entry giving the origin
// or 0.

namespace
{
constexpr float radiansPerDegree = 0.017453292f;

// How far the bed rises at the brightest tilt, design pixels.
constexpr float brightLift = 9.0f;

// How far the hole travels round the rim either way from the top, degrees.
constexpr float holeSweepDegrees = 135.0f;

// Half a pixel of anti-aliasing and a pixel more around every moved layer.
juce::Rectangle<float> grow (juce::Rectangle<float> r)
{
    return r.expanded (1.5f);
}

juce::AffineTransform matrix (float m00, float m01, float m02, float m10, float m11, float m12)
{
    return { m00, m01, m02, m10, m11, m12 };
}
} // namespace

juce::Rectangle<float> VellamorEditor::layoutRect (const juce::String& name) const
{
    return kit.documents.layoutRect (name, {});
}

juce::Point<float> VellamorEditor::layoutPoint (const juce::String& name) const
{
    return layoutRect (name).getPosition();
}

juce::Point<float> VellamorEditor::legSplit (int leg) const
{
    return layoutPoint ("leg" + juce::String (leg) + "Split");
}

//==============================================================================
juce::AffineTransform VellamorEditor::bedTransform (float t) const
{
    // Darker (t <= 0) turns clockwise about the foot, so the head rises;
    // brighter turns anticlockwise about the head and lifts the whole bed.
    const auto centre = layoutPoint (t > 0.0f ? "headPivot" : "pivot");
    const auto degrees = layoutRect ("tiltDegrees").getX();
    const auto angle = degrees * juce::jlimit (-1.0f, 1.0f, -t) * radiansPerDegree;
    const auto turn = juce::AffineTransform::rotation (angle, centre.x, centre.y);

    if (t <= 0.0f)
        return turn;

    return turn.translated (0.0f, -brightLift * juce::jlimit (0.0f, 1.0f, t));
}

juce::AffineTransform VellamorEditor::bagTransform (float bagAngleDegrees) const
{
    const auto hook = layoutPoint ("hook");
    return juce::AffineTransform::rotation (bagAngleDegrees * radiansPerDegree, hook.x, hook.y);
}

juce::AffineTransform VellamorEditor::tubeTransform (float t, float bagAngleDegrees) const
{
    const auto top = layoutPoint ("tubeTop");
    const auto end = layoutPoint ("tubeEnd");
    const auto movedTop = top.transformedBy (bagTransform (bagAngleDegrees));
    const auto movedEnd = end.transformedBy (bedTransform (t));

    if (std::abs (top.y - end.y) < 1.0f)
        return {};

    // A shear k and a vertical stretch s that send end to movedEnd and top to
    // movedTop while horizontal lines stay horizontal and keep their widths.
    const auto dy = top.y - end.y;
    const auto k = ((movedTop.x - movedEnd.x) - (top.x - end.x)) / dy;
    const auto s = (movedTop.y - movedEnd.y) / dy;

    return matrix (1.0f, k, movedEnd.x - (k * end.y + end.x),
                   0.0f, s, movedEnd.y - s * end.y);
}

juce::AffineTransform VellamorEditor::wheelTransform (float t) const
{
    if (t <= 0.0f)
        return {};

    const auto pivot = layoutPoint ("pivot");
    const auto shift = pivot.transformedBy (bedTransform (t)) - pivot;
    return juce::AffineTransform::translation (shift.x, shift.y);
}

juce::AffineTransform VellamorEditor::holeTransform (float t) const
{
    const auto rim = layoutRect ("wheelRim");
    const auto pathSize = layoutRect ("holePath").getX();
    const auto drawnCentre = layoutPoint ("holeCentre");
    const auto angle = juce::jlimit (-1.0f, 1.0f, t) * holeSweepDegrees * radiansPerDegree;

    // Clockwise from the top of the rim for a brighter tilt.
    const juce::Point<float> target { rim.getX() + rim.getWidth() * 0.5f + std::sin (angle) * rim.getWidth() * pathSize * 0.5f,
                                      rim.getY() + rim.getHeight() * 0.5f - std::cos (angle) * rim.getHeight() * pathSize * 0.5f };
    const auto shift = target - drawnCentre;

    return juce::AffineTransform::translation (shift.x, shift.y).followedBy (wheelTransform (t));
}

juce::AffineTransform VellamorEditor::legTransform (int leg, float t) const
{
    const auto bed = bedTransform (t);
    const auto split = legSplit (leg);
    const auto movedSplit = split.transformedBy (bed);

    if (split.y > movedSplit.y)
        return juce::AffineTransform::translation (movedSplit.x - split.x, 0.0f);

    return bed;
}

juce::AffineTransform VellamorEditor::legInnerTransform (int leg, float t) const
{
    const auto inner = layoutRect ("leg" + juce::String (leg) + "Inner");
    const auto split = legSplit (leg);
    const auto movedSplit = split.transformedBy (bedTransform (t));

    // Narrowed about the split point's x; its top edge at the risen split
    // point, its bottom 1.5 pixels into the leg.
    constexpr float narrowing = 0.72f;
    const auto s = (split.y + 1.5f - movedSplit.y) / juce::jmax (inner.getHeight(), 0.01f);

    return matrix (narrowing, 0.0f, movedSplit.x - narrowing * split.x,
                   0.0f, s, movedSplit.y - s * inner.getY());
}

bool VellamorEditor::isLegInnerVisible (int leg, float t) const
{
    const auto split = legSplit (leg);
    return split.y - split.transformedBy (bedTransform (t)).y > 0.25f;
}

//==============================================================================
juce::Rectangle<float> VellamorEditor::holeBounds (float t) const
{
    return grow (layoutRect ("hole").transformedBy (holeTransform (t)));
}

juce::Rectangle<float> VellamorEditor::bagLayerBounds (float t, float bagAngleDegrees) const
{
    return grow (layoutRect ("tube").transformedBy (tubeTransform (t, bagAngleDegrees)).getUnion (layoutRect ("bag").transformedBy (bagTransform (bagAngleDegrees))));
}

juce::Rectangle<float> VellamorEditor::tiltLayerBounds (float t) const
{
    const auto bed = bedTransform (t);
    auto area = layoutRect ("bed").transformedBy (bed).getUnion (layoutRect ("face").transformedBy (bed)).getUnion (layoutRect ("tube").transformedBy (tubeTransform (t, drawnBagAngle))).getUnion (layoutRect ("wheel").transformedBy (wheelTransform (t))).getUnion (holeBounds (t));

    for (int leg = 0; leg < 4; ++leg)
    {
        const auto name = "leg" + juce::String (leg);
        area = area.getUnion (layoutRect (name).transformedBy (legTransform (leg, t)));

        if (isLegInnerVisible (leg, t))
            area = area.getUnion (layoutRect (name + "Inner").transformedBy (legInnerTransform (leg, t)));
    }

    return grow (area);
}

juce::Rectangle<float> VellamorEditor::wheelLayerBounds (float t) const
{
    return layoutRect ("wheel").transformedBy (wheelTransform (t)).getUnion (holeBounds (t));
}

//==============================================================================
void VellamorEditor::placeWheelDial()
{
    // The control does not move under a dragging pointer.
    if (wheelDial.isMouseButtonDown())
        return;

    const auto toWindow = wheelTransform (drawnTilt).followedBy (designToWindow());
    wheelDial.setBounds (layoutRect ("wheelRim").transformedBy (toWindow).getSmallestIntegerContainer());
}

int VellamorEditor::faceIndexFor (float t, int previousFace)
{
    // Lower edges of faces 1 to 5 on |t|; a face is left only 0.015 beyond
    // its edge, so a tilt resting on an edge does not flicker.
    static constexpr float thresholds[] = { 0.075f, 0.225f, 0.425f, 0.625f, 0.85f };
    constexpr float hysteresis = 0.015f;

    const auto a = std::abs (t);
    auto face = juce::jlimit (0, 5, previousFace);

    while (face < 5 && a >= thresholds[face] + hysteresis)
        ++face;

    while (face > 0 && a < thresholds[face - 1] - hysteresis)
        --face;

    return face;
}
