#pragma once

#include "qk/ArtKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qk
{
/** A combo box that can show its choice as a frame of a film strip (frame i
    for item index i) and, in stepping mode, moves on to the next item with
    each left click instead of opening its list; a right click still goes to
    the combo box.

    Without the strip it is drawn as a plain combo box through the look and
    feel. Message thread only.
*/
class Selector : public juce::ComboBox
{
public:
    /** The mode in which a left click steps through the items. */
    static constexpr int steppingMode = 1;

    /** mode: steppingMode, or any other value for the ordinary drop-down list. */
    Selector (const juce::String& title, int mode);
    ~Selector() override;

    /** Draws from the strip called artName in the kit's store (not owned,
        may be null). With the strip the box's own text turns transparent,
        since the strip itself shows the choice.
    */
    void setArt (const ArtKit* newKit, const juce::String& newArtName);

    /** True when the kit's store holds a present picture of the art name. */
    bool hasArt() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    const ArtKit* kit = nullptr;
    juce::String artName { "selector" };
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Selector)
};

} // namespace qk
