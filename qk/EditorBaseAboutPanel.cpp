/*
 * Builds the about panel from the build's identity: three centred labels, a link button named by
 * the web address and a close button. paint fills it opaque with a thin accent strip along the
 * top, and resized centres the rows in window pixels within whatever bounds the editor gives it.
 * Clicking the link goes through the replaceable openLink, and Close only hides the panel, so it
 * can be shown again.
 */
#include "qk/EditorBaseAboutPanel.h"

#include "qk/Fonts.h"
#include "qk/Palette.h"
#include "qk/PluginIdentity.h"

namespace qk
{
EditorBase::AboutPanel::AboutPanel()
    : openLink ([] (const juce::URL& url)
                { url.launchInDefaultBrowser(); })
    , linkButton (PluginIdentity::ofBuild().website)
    , closeButton ("Close")
{
    const auto& identity = PluginIdentity::ofBuild();

    // Opaque holds only because paint fills every pixel with the background.
    setOpaque (true);

    titleLabel.setText (identity.name, juce::dontSendNotification);
    titleLabel.setFont (makeBoldFont (26.0f));
    titleLabel.setColour (juce::Label::textColourId, palette::text);

    versionLabel.setText ("Version " + identity.version, juce::dontSendNotification);
    versionLabel.setFont (makeFont (13.0f));
    versionLabel.setColour (juce::Label::textColourId, palette::textDim);

    taglineLabel.setText ("Free, from " + identity.maker + ".", juce::dontSendNotification);
    taglineLabel.setFont (makeFont (14.0f));
    taglineLabel.setColour (juce::Label::textColourId, palette::textDim);

    for (auto* label : { &titleLabel, &versionLabel, &taglineLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    }

    linkButton.onClick = [this]
    {
        // openLink may be emptied by its owner, and the click then does nothing. The button's name
        // holds the bare address, so the scheme is added here.
        if (openLink)
            openLink (juce::URL ("https://" + linkButton.getName()));
    };

    closeButton.onClick = [this]
    { setVisible (false); };

    linkButton.setTitle ("Open " + linkButton.getName());

    addAndMakeVisible (linkButton);
    addAndMakeVisible (closeButton);
}

EditorBase::AboutPanel::~AboutPanel() = default;

void EditorBase::AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);

    g.setColour (palette::accentDeep);
    const auto bounds = getLocalBounds();
    // A 3-pixel strip, clipped to the height of a panel shorter than that.
    g.fillRect (bounds.withHeight (juce::jmin (3, bounds.getHeight())));
}

void EditorBase::AboutPanel::resized()
{
    // Window pixels throughout: a 300-pixel column with at least 12 pixels
    // either side, and a 166-pixel block of rows centred vertically (it
    // overflows both edges evenly in a lower panel). Integer halves truncate.
    constexpr int blockHeight = 166;
    constexpr int rowHeight = 28;

    // For a 600 x 400 panel: colW 300, x 150, top 117. The rows end at top + 166, with gaps of 12
    // above the link and 4 above Close.
    const auto b = getLocalBounds();
    const int colW = juce::jmin (b.getWidth() - 24, 300);
    const int x = b.getX() + (b.getWidth() - colW) / 2;
    const int top = b.getY() + (b.getHeight() - blockHeight) / 2;
    const int w = juce::jmax (0, colW);

    titleLabel.setBounds (x, top, w, 38);
    versionLabel.setBounds (x, top + 38, w, rowHeight);
    taglineLabel.setBounds (x, top + 66, w, rowHeight);
    linkButton.setBounds (x, top + 106, w, rowHeight);
    closeButton.setBounds (x, top + 138, w, rowHeight);
}

} // namespace qk
