#pragma once

#include "qk/EditorBase.h"

#include <functional>

namespace qk
{
/** The panel that names the product, its version and its maker, with a link
    to the maker's web address and a "Close" button that hides it.

    It covers the whole editor and, unlike everything behind it, does not
    scale with the design canvas: its fonts and rows are in window pixels.
    Its labels and buttons draw with the look and feel the editor gives it.
    Message thread only.
*/
class EditorBase::AboutPanel : public juce::Component
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Opens the link button's address (https). The default hands it to the
        system's browser and ignores the outcome; tests put a recorder here.
    */
    std::function<void (const juce::URL&)> openLink;

    juce::Label titleLabel;
    juce::Label versionLabel;
    juce::Label taglineLabel;
    juce::TextButton linkButton;
    juce::TextButton closeButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};

} // namespace qk
