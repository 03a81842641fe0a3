#include "qk/Selector.h"

#include "qk/ArtImage.h"
#include "qk/ArtStore.h"
#include "qk/Palette.h"

namespace qk
{
Selector::Selector (const juce::String& title, int newMode)
    : juce::ComboBox (juce::String())
    , mode (newMode)
{
    setTitle (title);
    setDescription (title);
}

Selector::~Selector() = default;

void Selector::setArt (const ArtKit* newKit, const juce::String& newArtName)
{
    kit = newKit;
    artName = newArtName;
    setColour (juce::ComboBox::textColourId, hasArt() ? juce::Colours::transparentBlack : palette::text);
    repaint();
}

bool Selector::hasArt() const
{
    return kit != nullptr && kit->store != nullptr && ArtImage::isPresent (kit->store->find (artName));
}

void Selector::mouseDown (const juce::MouseEvent& e)
{
    const auto items = getNumItems();

    if (mode == steppingMode && ! e.mods.isRightButtonDown() && items > 0)
    {
        // No selection (-1) steps to the first item; the last wraps round.
        setSelectedItemIndex ((getSelectedItemIndex() + 1) % items, juce::sendNotificationSync);
        return;
    }

    juce::ComboBox::mouseDown (e);
}

void Selector::paint (juce::Graphics& g)
{
    if (hasArt())
    {
        // A strip with fewer frames than items shows its last frame for the
        // rest; with no entry in the documents each item has its own frame.
        const auto frames = kit->documents.frameCount (artName, juce::jmax (1, getNumItems()));
        const auto index = juce::jmax (0, getSelectedItemIndex());

        if (kit->store->find (artName)->drawFrame (g, getLocalBounds().toFloat(), kit->pixelScale (g), juce::jmin (index, frames - 1), frames))
            return;
    }

    juce::ComboBox::paint (g);
}

} // namespace qk
