#pragma once

#include "qk/ArtKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qk
{
/** A text button drawn from the kit's "button" strip (frame 0 up, 1 down or
    on, 2 hovered when the strip has it), labelled by a frame of the "words"
    strip or by its text in glyphs.

    Without the button picture JUCE draws it through the look and feel.
    Message thread only.
*/
class ArtButton : public juce::TextButton
{
public:
    /** name is the component name, the button text, the title and the
        description alike.
    */
    explicit ArtButton (const juce::String& name);
    ~ArtButton() override;

    /** Labels the button with frame `frame` of a "words" strip of frameCount
        frames; a negative frame or a count of 0 labels it with its text.
    */
    void setWordsFrame (int frame, int frameCount);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Not owned; null leaves the drawing to the look and feel. Whoever
        points it at a kit (the owner, or a group for its buttons) keeps the
        kit alive for as long as the button draws.
    */
    const ArtKit* kit = nullptr;

private:
    bool drawWords (juce::Graphics&, const juce::Rectangle<float>& bounds, float artScale) const;

    int wordsFrame = -1;
    int wordsFrameCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtButton)
};

} // namespace qk
