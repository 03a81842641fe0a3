/*
 * Builds a test resource table of pictures and JSON documents through chained calls, then makes an
 * art store and kit from it once, on the first kit() call. Pictures are stored under the base name
 * with "1x_png" appended, so they read as PNGs at scale 1.
 */
#include "tests/qk/TestArtKit.h"

#include "tests/qk/ArtPictures.h"

TestArtKit& TestArtKit::picture (const std::string& baseName, const juce::Image& image)
{
    table.add (baseName + "1x_png", ArtPictures::toPng (image));
    return *this;
}

TestArtKit& TestArtKit::undecodablePicture (const std::string& baseName)
{
    table.addText (baseName + "1x_png", "these bytes are no picture");
    return *this;
}

TestArtKit& TestArtKit::emptyPicture (const std::string& baseName)
{
    table.addEmpty (baseName + "1x_png");
    return *this;
}

TestArtKit& TestArtKit::document (const std::string& json)
{
    table.addText ("art_json", json);
    return *this;
}

TestArtKit& TestArtKit::libraryDefaults()
{
    table.add ("common_json", ArtPictures::libraryDocument ("common.json"));
    return *this;
}

const qk::ArtKit& TestArtKit::kit()
{
    // The store is built only once; anything added to the table afterwards is not in the kit
    // returned.
    if (store == nullptr)
    {
        store = std::make_unique<qk::ArtStore> (table.source());
        artKit = store->makeKit();
    }

    return artKit;
}
