#pragma once

#include "qk/ArtKit.h"
#include "qk/ArtSource.h"
#include "qk/ArtStoreCache.h"
#include "qk/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qk
{
/** The base of every product editor built on the kit.

    It maps the product's fixed design canvas onto the window by one uniform
    scale, centred with bars where the canvas does not reach (the letterbox),
    owns the editor's art kit, look and feel and logo badge, paints the panel
    (panel art or a drawn title bar) and, after every resize, hands the
    derived editor its controls area through layoutContent.

    Construction protocol: a derived editor constructs this base first, then
    builds its own members and children, and calls applyDesignSize as the
    last statement of its constructor. The base never sizes the editor, so
    the first layoutContent reaches a finished derived object.

    Everything runs on the message thread; nothing here locks.
*/
class EditorBase : public juce::AudioProcessorEditor
{
public:
    class AboutPanel;

    /** The round button that shows the "logo" picture and opens the about
        panel. Draws nothing while it has no kit or the kit has no logo.
    */
    class LogoBadge : public juce::Button
    {
    public:
        explicit LogoBadge (const juce::String& buttonName);
        ~LogoBadge() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** Not owned; the editor base points it at its own kit. */
        const ArtKit* kit = nullptr;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoBadge)
    };

    /** Builds the base for a product whose art is in source, on a design
        canvas of designWidth x designHeight design pixels. Leaves the editor
        0 x 0 with the badge hidden until applyDesignSize.
    */
    EditorBase (juce::AudioProcessor& processorToEdit, const ArtSource& source, int designWidth, int designHeight);

    /** The same without art: the drawn title bar and never a badge. */
    EditorBase (juce::AudioProcessor& processorToEdit, int designWidth, int designHeight);

    ~EditorBase() override;

    /** Makes the editor resizable from the design size up to 6000 x 6000 and
        gives it the design size, which runs the first layoutContent. The
        derived editor's last constructor step.
    */
    void applyDesignSize();

    /** The letterboxed design canvas in window pixels. */
    juce::Rectangle<int> getContentBounds() const;

    /** Window pixels per design pixel (content width over design width). */
    float getDesignScale() const;

    /** The art documents' layout rectangle "layout.<name>", or defaultRect
        (both in design pixels), mapped into the window.
    */
    juce::Rectangle<int> getDesignRect (const juce::String& name, juce::Rectangle<float> defaultRect) const;

    /** Where the derived editor places its controls, in window pixels. */
    juce::Rectangle<int> getControlsArea() const;

    /** Where the logo badge goes, in window pixels. */
    juce::Rectangle<int> getLogoBounds() const;

    /** Tiles the "backdrop" picture over the whole editor and darkens the
        letterbox towards the window's corners when the window is more than
        2 % larger (by diagonal) than the canvas.
    */
    void drawBackdrop (juce::Graphics&);

    /** The panel. Derived editors call it first in their own paint. */
    void paint (juce::Graphics&) override;

    /** Renews the kit's scale, the about panel's bounds and the badge, then
        calls layoutContent with the controls area.
    */
    void resized() override;

    /** Places the derived editor's controls after every resize; empty here. */
    virtual void layoutContent (juce::Rectangle<int> controlsArea);

    /** Creates the about panel on first use and shows it over the whole editor. */
    void showAbout();

    /** The badge, for owners and tests that press or inspect it. */
    LogoBadge& getLogoBadge() noexcept { return logoBadge; }

    /** The about panel, or null until it is first shown. */
    AboutPanel* getAboutPanel() const noexcept { return aboutPanel.get(); }

protected:
    // The declaration order is the reverse of the destruction order that the
    // destructor relies on: the look and badge go before the kit they point
    // at, and the cache reference goes after the kit whose pictures it owns.
    std::unique_ptr<AboutPanel> aboutPanel;
    std::shared_ptr<ArtStoreCache> artCache;

    /** The editor's art; its scale follows the design scale from the first
        resize on. Derived editors read it directly.
    */
    ArtKit kit;

    LogoBadge logoBadge;
    LookAndFeel look;
    int designWidth = 0;
    int designHeight = 0;

private:
    bool hasPanelArt() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
};

} // namespace qk
