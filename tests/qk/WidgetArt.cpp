/*
 * Fills a TestArtTable through chained calls, storing each picture as PNG under its base name plus
 * a scale-1 suffix. The first call to kit() builds the store and kit from that table.
 */
#include "tests/qk/WidgetArt.h"

#include "tests/qk/ArtPictures.h"

WidgetArt& WidgetArt::picture (const std::string& baseName, const juce::Image& image)
{
    table.add (baseName + "1x_png", ArtPictures::toPng (image));
    return *this;
}

WidgetArt& WidgetArt::undecodablePicture (const std::string& baseName)
{
    table.addText (baseName + "1x_png", "these bytes are no picture");
    return *this;
}

WidgetArt& WidgetArt::libraryDefaults()
{
    table.add ("common_json", ArtPictures::libraryDocument ("common.json"));
    return *this;
}

WidgetArt& WidgetArt::document (const std::string& json)
{
    table.addText ("art_json", json);
    return *this;
}

const qk::ArtKit& WidgetArt::kit()
{
    // Built once; later additions reach the table but not this store or kit.
    if (store == nullptr)
    {
        store = std::make_unique<qk::ArtStore> (table.source());
        artKit = store->makeKit();
    }

    return artKit;
}
