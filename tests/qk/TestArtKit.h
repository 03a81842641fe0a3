#pragma once

#include "qk/ArtKit.h"
#include "qk/ArtSource.h"
#include "qk/ArtStore.h"
#include "tests/qk/TestArtTable.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

/** The resource table of a test product and the art kit made from it: add
    pictures (at scale 1) and documents, then hand source() to an editor or
    take kit(). Like every TestArtTable, only the table made last answers.
*/
class TestArtKit
{
public:
    TestArtKit& picture (const std::string& baseName, const juce::Image& image);
    TestArtKit& undecodablePicture (const std::string& baseName);

    /** A picture whose resource has no bytes: it has no variant at all. */
    TestArtKit& emptyPicture (const std::string& baseName);

    /** The product's own "art" document. */
    TestArtKit& document (const std::string& json);

    /** The library's defaults document from qk/resources. */
    TestArtKit& libraryDefaults();

    qk::ArtSource source() const { return table.source(); }

    /** A kit straight from a store of this table, without an editor or the
        shared cache, valid while this object lives. It is made on the first
        call: later additions are not seen.
    */
    const qk::ArtKit& kit();

private:
    TestArtTable table;
    std::unique_ptr<qk::ArtStore> store;
    qk::ArtKit artKit;
};
