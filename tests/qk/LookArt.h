#pragma once

#include "qk/ArtStore.h"
#include "qk/LookAndFeel.h"
#include "tests/qk/TestArtTable.h"

#include <memory>
#include <string>

/** A look and feel drawing from a small art table built in the test: add
    pictures (at scale 1) and an "art" document, then take the look.
*/
class LookArt
{
public:
    LookArt& picture (const std::string& baseName, const juce::Image& image);
    LookArt& undecodablePicture (const std::string& baseName);
    LookArt& document (const std::string& json);

    /** The look with its kit pointing at the art added so far. */
    qk::LookAndFeel& look();

    const qk::ArtKit& kit() const { return artKit; }

private:
    TestArtTable table;
    std::unique_ptr<qk::ArtStore> store;
    qk::ArtKit artKit;
    qk::LookAndFeel lookAndFeel;
};
