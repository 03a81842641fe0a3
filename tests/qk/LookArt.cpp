#include "tests/qk/LookArt.h"

#include "tests/qk/ArtPictures.h"

LookArt& LookArt::picture (const std::string& baseName, const juce::Image& image)
{
    table.add (baseName + "1x_png", ArtPictures::toPng (image));
    return *this;
}

LookArt& LookArt::undecodablePicture (const std::string& baseName)
{
    table.addText (baseName + "1x_png", "these bytes are no picture");
    return *this;
}

LookArt& LookArt::document (const std::string& json)
{
    table.addText ("art_json", json);
    return *this;
}

qk::LookAndFeel& LookArt::look()
{
    if (store == nullptr)
    {
        store = std::make_unique<qk::ArtStore> (table.source());
        artKit = store->makeKit();
        lookAndFeel.kit = &artKit;
    }

    return lookAndFeel;
}
