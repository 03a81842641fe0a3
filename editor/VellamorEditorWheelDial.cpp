#include "editor/VellamorEditor.h"

namespace
{
// Stands in for the dial's picture: there is nothing to draw, so nothing to
// repaint. JUCE asks a component's cached image first about every repaint
// of the component itself, and goes no further when it declines.
class NothingToRepaint : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return false; }
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}
};
} // namespace

VellamorEditor::WheelDial::WheelDial()
{
    setCachedComponentImage (new NothingToRepaint());
}

bool VellamorEditor::WheelDial::hitTest (int x, int y)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (w <= 0.0f || h <= 0.0f)
        return false;

    // Pixel centres inside the ellipse inscribed in the bounds; the corners
    // outside the rim let the mouse through to what lies behind.
    const auto dx = ((float) x + 0.5f - w * 0.5f) / (w * 0.5f);
    const auto dy = ((float) y + 0.5f - h * 0.5f) / (h * 0.5f);
    return dx * dx + dy * dy <= 1.0f;
}
