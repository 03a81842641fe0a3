#pragma once

#include "qk/ArtKit.h"
#include "qk/ArtStore.h"
#include "tests/qk/TestArtTable.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

/** An art kit made from a small table built in the test: add pictures (at
    scale 1), the library's defaults document and an "art" document, then
    take the kit. One at a time, like the table beneath it.
*/
class WidgetArt
{
public:
    WidgetArt& picture (const std::string& baseName, const juce::Image& image);
    WidgetArt& undecodablePicture (const std::string& baseName);
    WidgetArt& libraryDefaults();
    WidgetArt& document (const std::string& json);

    /** The kit of the art added so far; later additions are not seen. */
    const qk::ArtKit& kit();

private:
    TestArtTable table;
    std::unique_ptr<qk::ArtStore> store;
    qk::ArtKit artKit;
};
