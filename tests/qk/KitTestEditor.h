#pragma once

#include "qk/DevReadout.h"
#include "qk/EditorBase.h"
#include "qk/Knob.h"
#include "tests/qk/KitTestProcessor.h"

#include <memory>
#include <vector>

/** A product editor on the kit, built as a product builds one: the base
    first, then a knob on "amount" and a hidden readout, then the design
    size. It records every layoutContent and whether the knob existed then.
*/
class KitTestEditor : public qk::EditorBase
{
public:
    /** later leaves the call of applyDesignSize to the test. */
    enum class Sizing
    {
        now,
        later
    };

    KitTestEditor (KitTestProcessor& owner, const qk::ArtSource& source, Sizing sizing = Sizing::now, int width = 600, int height = 400);

    /** Without art, as the base's art-less constructor builds it. */
    explicit KitTestEditor (KitTestProcessor& owner, Sizing sizing = Sizing::now, int width = 600, int height = 400);

    void layoutContent (juce::Rectangle<int> controlsArea) override;

    const qk::ArtKit& getKit() const { return kit; }
    qk::LookAndFeel& getLook() { return look; }
    std::weak_ptr<qk::ArtStoreCache> getCache() const { return artCache; }

    std::unique_ptr<qk::Knob> knob;
    qk::DevReadout readout;

    std::vector<juce::Rectangle<int>> layouts;
    bool knobMissingAtLayout = false;

private:
    void build (KitTestProcessor& owner, Sizing sizing);
};
