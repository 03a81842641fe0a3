#include "qk/SoftwareCanvas.h"

namespace qk
{
namespace
{
using SavedState = juce::RenderingHelpers::SoftwareRendererSavedState;
using Regions = juce::RenderingHelpers::ClipRegions<SavedState>;

/** The renderer keeps its state stack protected. A pointer to that member,
    named through a class derived from the renderer, is allowed to reach it.
*/
struct RendererStack : public juce::LowLevelGraphicsSoftwareRenderer
{
    static constexpr auto member = &RendererStack::stack;
};
} // namespace

SoftwareCanvas::SoftwareCanvas (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());

    if (renderer == nullptr)
        return;

    auto* current = (renderer->*RendererStack::member).operator->();

    if (current == nullptr || current->clip == nullptr || current->fillType.colour.getAlpha() != 255 || ! current->image.isValid() || current->image.getFormat() != juce::Image::ARGB)
        return;

    // Blending writes whole four-byte pixels.
    target.emplace (current->image, juce::Image::BitmapData::readWrite);

    if (target->pixelStride == 4)
        state = current;
    else
        target.reset();
}

juce::Graphics::ResamplingQuality SoftwareCanvas::resamplingQuality() const noexcept
{
    return state->interpolationQuality;
}

juce::AffineTransform SoftwareCanvas::contextToPixels() const noexcept
{
    return state->transform.getTransform();
}

juce::Rectangle<int> SoftwareCanvas::clipBounds() const noexcept
{
    return state->clip->getClipBounds();
}

juce::EdgeTable SoftwareCanvas::clipWithin (juce::Rectangle<int> area) const
{
    // The renderer's own steps, so that every pixel's level comes out the
    // same: the area as a table, less what the clip leaves out.
    juce::EdgeTable table (area);

    if (auto* list = dynamic_cast<Regions::RectangleListRegion*> (state->clip.get()))
    {
        juce::RectangleList<int> outside (area);

        if (outside.subtract (list->clip))
            for (const auto& r : outside)
                table.excludeRectangle (r);
    }
    else if (auto* edges = dynamic_cast<Regions::EdgeTableRegion*> (state->clip.get()))
    {
        table.clipToEdgeTable (edges->edgeTable);
    }
    else
    {
        jassertfalse; // the renderer has no other kind of clip
        table.clipToRectangle ({});
    }

    return table;
}
} // namespace qk
