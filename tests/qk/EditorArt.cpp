/*
 * Builds a TestArtTable through chained calls, adding each picture at scale 1 under the names the
 * art store parses. kit() builds the store from the table on its first call and returns the same
 * kit after that, so entries added later are never seen.
 */
#include "tests/qk/EditorArt.h"

#include "tests/qk/ArtPictures.h"

EditorArt& EditorArt::picture (const std::string& baseName, const juce::Image& image)
{
    // The "1x_png" suffix makes the store read baseName as a picture at scale 1.
    table.add (baseName + "1x_png", ArtPictures::toPng (image));
    return *this;
}

EditorArt& EditorArt::undecodablePicture (const std::string& baseName)
{
    table.addText (baseName + "1x_png", "not a picture");
    return *this;
}

EditorArt& EditorArt::emptyPicture (const std::string& baseName)
{
    table.addEmpty (baseName + "1x_png");
    return *this;
}

EditorArt& EditorArt::document (const std::string& json)
{
    table.addText ("art_json", json);
    return *this;
}

EditorArt& EditorArt::libraryDefaults()
{
    table.add ("common_json", ArtPictures::libraryDocument ("common.json"));
    return *this;
}

const qk::ArtKit& EditorArt::kit()
{
    // The store is built only once; later calls return the kit made the first time.
    if (store == nullptr)
    {
        store = std::make_unique<qk::ArtStore> (table.source());
        artKit = store->makeKit();
    }

    return artKit;
}
