#include "qk/EditorBase.h"

#include "qk/ArtImage.h"
#include "qk/ArtStore.h"
#include "qk/EditorBaseAboutPanel.h"
#include "qk/Fonts.h"
#include "qk/Palette.h"
#include "qk/PluginIdentity.h"

#include <cmath>

namespace qk
{
namespace
{
// The drawn title bar in design units: its height, the margin around the
// controls and texts, and the badge square inset from the bar's top.
constexpr float titleBarHeight = 30.0f;
constexpr float margin = 12.0f;
constexpr float badgeSide = 24.0f;
constexpr float badgeTop = 3.0f;
constexpr int badgeFromRight = 36;
constexpr float versionGap = 6.0f;

// Black at alpha 77 of 255 where the letterbox meets the window's corners.
const juce::Colour vignetteEdge { 0x4D000000 };
} // namespace

EditorBase::EditorBase (juce::AudioProcessor& processorToEdit, const ArtSource& source, int designWidthToUse, int designHeightToUse)
    : juce::AudioProcessorEditor (processorToEdit)
    , artCache (ArtStoreCache::getShared())
    , kit (artCache->get (source)->makeKit())
    , logoBadge (PluginIdentity::ofBuild().maker)
    , designWidth (designWidthToUse)
    , designHeight (designHeightToUse)
{
    look.kit = &kit;
    setLookAndFeel (&look);

    logoBadge.kit = &kit;
    logoBadge.setTitle (PluginIdentity::ofBuild().maker);
    logoBadge.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoBadge.onClick = [this]
    { showAbout(); };

    // Shown by resized once there is a size and only when there is logo art.
    addChildComponent (logoBadge);

    setOpaque (true);
}

EditorBase::EditorBase (juce::AudioProcessor& processorToEdit, int designWidthToUse, int designHeightToUse)
    : EditorBase (processorToEdit, ArtSource {}, designWidthToUse, designHeightToUse)
{
}

EditorBase::~EditorBase()
{
    // Before the members go: no child may still refer to the look when it is
    // destroyed. The members then go in reverse declaration order, the art
    // cache reference (and, with the last editor, the cache) after the kit.
    setLookAndFeel (nullptr);
}

void EditorBase::applyDesignSize()
{
    setResizable (true, true);
    setResizeLimits (designWidth, designHeight, 6000, 6000);
    setSize (designWidth, designHeight);
}

juce::Rectangle<int> EditorBase::getContentBounds() const
{
    const auto b = getLocalBounds();

    if (designWidth <= 0 || designHeight <= 0)
        return b;

    const float fit = juce::jmin ((float) b.getWidth() / (float) designWidth,
                                  (float) b.getHeight() / (float) designHeight);
    const int cw = juce::roundToInt (fit * (float) designWidth);
    const int ch = juce::roundToInt (fit * (float) designHeight);

    // Centred on the window's integer centre, each half truncated on its own.
    return { b.getX() + b.getWidth() / 2 - cw / 2,
             b.getY() + b.getHeight() / 2 - ch / 2,
             cw,
             ch };
}

float EditorBase::getDesignScale() const
{
    if (designWidth <= 0)
        return 1.0f;

    return (float) getContentBounds().getWidth() / (float) designWidth;
}

juce::Rectangle<int> EditorBase::getDesignRect (const juce::String& name, juce::Rectangle<float> defaultRect) const
{
    const auto c = getContentBounds();
    const float s = getDesignScale();
    const auto r = kit.documents.layoutRect (name, defaultRect);

    // Each value is rounded on its own: the right and bottom edges are not
    // rounded from x + width and y + height.
    return { c.getX() + juce::roundToInt (r.getX() * s),
             c.getY() + juce::roundToInt (r.getY() * s),
             juce::roundToInt (r.getWidth() * s),
             juce::roundToInt (r.getHeight() * s) };
}

juce::Rectangle<int> EditorBase::getControlsArea() const
{
    if (hasPanelArt() || kit.documents.hasLayout ("content"))
        return getDesignRect ("content", { margin, titleBarHeight, (float) designWidth - 2.0f * margin, (float) designHeight - titleBarHeight - margin });

    // Under the drawn bar, one margin below it and inside the canvas.
    const auto c = getContentBounds();
    const float s = getDesignScale();
    const int bar = juce::roundToInt (titleBarHeight * s);
    const int m = juce::roundToInt (margin * s);
    const int belowBar = juce::jmax (0, c.getHeight() - bar);

    return { c.getX() + m,
             c.getY() + bar + m,
             juce::jmax (0, c.getWidth() - 2 * m),
             juce::jmax (0, belowBar - 2 * m) };
}

juce::Rectangle<int> EditorBase::getLogoBounds() const
{
    // A "logo" entry belongs to panel art; over the drawn bar it is ignored.
    if (hasPanelArt() && kit.documents.hasLayout ("logo"))
        return getDesignRect ("logo", {});

    const auto c = getContentBounds();
    const float s = getDesignScale();
    const int side = juce::roundToInt (badgeSide * s);

    return { c.getX() + juce::roundToInt (s * (float) (designWidth - badgeFromRight)),
             c.getY() + juce::roundToInt (badgeTop * s),
             side,
             side };
}

void EditorBase::drawBackdrop (juce::Graphics& g)
{
    const auto* backdrop = kit.find ("backdrop");

    if (! ArtImage::isPresent (backdrop))
        return;

    const auto& picture = backdrop->imageForScale (kit.pixelScale (g));

    if (! picture.isValid())
        return;

    g.setTiledImageFill (picture, 0, 0, 1.0f);
    g.fillAll();

    const auto b = getLocalBounds().toFloat();
    const auto c = getContentBounds().toFloat();
    const float canvasRadius = std::hypot (c.getWidth(), c.getHeight()) * 0.5f;
    const float windowRadius = std::hypot (b.getWidth(), b.getHeight()) * 0.5f;

    // No vignette while the window's diagonal is within 2 % of the canvas's.
    if (canvasRadius * 1.02f >= windowRadius)
        return;

    const auto centre = b.getCentre();
    juce::ColourGradient vignette (juce::Colours::transparentBlack, centre.x, centre.y, vignetteEdge, centre.x, centre.y + windowRadius, true);
    vignette.addColour (juce::jlimit (0.001, 0.999, (double) (canvasRadius / windowRadius)), juce::Colours::transparentBlack);

    g.setGradientFill (vignette);
    g.fillAll();
}

void EditorBase::paint (juce::Graphics& g)
{
    const auto c = getContentBounds();

    if (hasPanelArt())
    {
        const float ps = kit.pixelScale (g);
        const auto area = c.toFloat();

        {
            // An opaque panel hides whatever lies under it: the background
            // is painted only around it.
            juce::Graphics::ScopedSaveState state (g);

            if (! kit.panel->imageForScale (ps).hasAlphaChannel())
                g.excludeClipRegion (c);

            g.fillAll (palette::background);
            drawBackdrop (g);
        }

        kit.panel->draw (g, area, ps, juce::RectanglePlacement::stretchToFit);

        if (ArtImage::isPresent (kit.lettering))
            kit.lettering->draw (g, area, ps, juce::RectanglePlacement::stretchToFit);

        return;
    }

    g.fillAll (palette::background);

    const auto& identity = PluginIdentity::ofBuild();
    const float s = getDesignScale();
    const int bar = juce::jmax (0, juce::jmin (juce::roundToInt (titleBarHeight * s), c.getHeight()));
    const int m = juce::roundToInt (margin * s);
    int left = c.getX() + m;
    int width = juce::jmax (0, c.getWidth() - 2 * m);

    g.setColour (palette::text);
    g.setFont (makeBoldFont (16.0f * s));
    g.drawText (identity.name, juce::Rectangle<int> (left, c.getY(), width, bar), juce::Justification::centredLeft, true);

    // The version ends a small gap left of a visible badge.
    if (logoBadge.isVisible())
    {
        const int right = logoBadge.getX() - juce::roundToInt (versionGap * s);
        left = juce::jmin (left, right);
        width = right - left;
    }

    g.setColour (palette::textDim);
    g.setFont (makeFont (12.0f * s));
    g.drawText ("v" + identity.version, juce::Rectangle<int> (left, c.getY(), width, bar), juce::Justification::centredRight, true);

    // One window pixel high whatever the scale, under exactly the version's span.
    g.setColour (palette::outline);
    g.drawHorizontalLine (c.getY() + bar, (float) left, (float) (left + width));
}

void EditorBase::resized()
{
    kit.scale = getDesignScale();

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    if (ArtImage::isPresent (kit.find ("logo")))
    {
        logoBadge.setVisible (true);
        logoBadge.setBounds (getLogoBounds());
    }
    else
    {
        logoBadge.setVisible (false);
    }

    layoutContent (getControlsArea());
}

void EditorBase::layoutContent (juce::Rectangle<int>) {}

void EditorBase::showAbout()
{
    if (aboutPanel == nullptr)
    {
        aboutPanel = std::make_unique<AboutPanel>();
        addChildComponent (*aboutPanel, -1);
    }

    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->setVisible (true);
    aboutPanel->toFront (true);
}

bool EditorBase::hasPanelArt() const
{
    return ArtImage::isPresent (kit.panel);
}

} // namespace qk
