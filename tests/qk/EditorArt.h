#pragma once

#include "qk/ArtKit.h"
#include "qk/ArtSource.h"
#include "qk/ArtStore.h"
#include "tests/qk/TestArtTable.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

/** The resource table of a test product for editors built on the kit: add
    pictures (at scale 1) and documents, then hand source() to the editor.
    Like every TestArtTable, only the table made last answers.
*/
class EditorArt
{
public:
    EditorArt& picture (const std::string& baseName, const juce::Image& image);
    EditorArt& undecodablePicture (const std::string& baseName);

    /** A picture whose resource has no bytes: it has no variant at all. */
    EditorArt& emptyPicture (const std::string& baseName);

    /** The product's own "art" document. */
    EditorArt& document (const std::string& json);

    /** The library's defaults document from qk/resources. */
    EditorArt& libraryDefaults();

    qk::ArtSource source() const { return table.source(); }

    /** A kit straight from a store of this table, without an editor or the
        shared cache; valid while this object lives.
    */
    const qk::ArtKit& kit();

private:
    TestArtTable table;
    std::unique_ptr<qk::ArtStore> store;
    qk::ArtKit artKit;
};
