/*
 * Serves the product's named resources with one test's changes: withheld names answer null with
 * size 0, replaced names answer bytes owned here, and edited layout returns as a rewritten
 * "art_json". install points the static installed at this object and has the shared cache build
 * the product's store through lookup. lookup counts its calls, so install can tell whether the
 * cache built anything. Once this object is destroyed, lookup gives the product's own bytes.
 */
#include "tests/editor/SceneArt.h"

#include "VellamorResources.h"

#include <gtest/gtest.h>

SceneArt* SceneArt::installed = nullptr;
int SceneArt::requests = 0;

SceneArt::SceneArt()
{
    int size = 0;
    const auto* bytes = VellamorResources::getNamedResource ("art_json", size);
    artDocument = juce::JSON::parse (juce::String::fromUTF8 (bytes, size));
}

SceneArt::~SceneArt()
{
    if (installed == this)
        installed = nullptr;
}

SceneArt& SceneArt::withhold (const std::string& baseName)
{
    // Names join with no separator: "face3" gives "face31x_png", "face32x_png" and "face33x_png".
    for (const auto* scale : { "1x_png", "2x_png", "3x_png" })
        withheld.insert (baseName + scale);

    return *this;
}

SceneArt& SceneArt::withholdResource (const std::string& resourceName)
{
    withheld.insert (resourceName);
    return *this;
}

SceneArt& SceneArt::replace (const std::string& resourceName, const juce::Image& picture)
{
    juce::MemoryBlock bytes;
    {
        juce::MemoryOutputStream stream (bytes, false);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }
    replaced[resourceName] = bytes;
    return *this;
}

SceneArt& SceneArt::paintSolid (const std::string& baseName, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, 8, 8, false);
    picture.clear (picture.getBounds(), colour);

    // Withholding first and then erasing the 1x name leaves 2x and 3x empty while 1x finds the 8
    // by 8 replacement; the other order would withhold 1x again.
    withhold (baseName);
    withheld.erase (baseName + "1x_png");
    return replace (baseName + "1x_png", picture);
}

SceneArt& SceneArt::removeLayout (const std::string& name)
{
    artDocument["layout"].getDynamicObject()->removeProperty (juce::Identifier (name));
    documentEdited = true;
    return *this;
}

SceneArt& SceneArt::setLayout (const std::string& name, juce::Rectangle<float> value)
{
    juce::Array<juce::var> numbers { value.getX(), value.getY(), value.getWidth(), value.getHeight() };
    artDocument["layout"].getDynamicObject()->setProperty (juce::Identifier (name), numbers);
    documentEdited = true;
    return *this;
}

std::shared_ptr<qk::ArtStoreCache> SceneArt::install()
{
    if (documentEdited)
    {
        const auto text = juce::JSON::toString (artDocument);
        replaced["art_json"] = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Both are set before get, since lookup reads them while the cache builds its store.
    installed = this;
    requests = 0;

    auto cache = qk::ArtStoreCache::getShared();
    cache->get ({ VellamorResources::namedResourceList, VellamorResources::namedResourceListSize, &SceneArt::lookup });

    // No request means a living cache already held the product's store,
    // and the editor would not see this art.
    EXPECT_GT (requests, 0) << "an art cache outlived the previous test";
    return cache;
}

const char* SceneArt::lookup (const char* name, int& size)
{
    ++requests;
    const auto* self = installed;

    if (self != nullptr && name != nullptr)
    {
        // A name that is both withheld and replaced answers as withheld.
        if (self->withheld.count (name) > 0)
        {
            size = 0;
            return nullptr;
        }

        const auto found = self->replaced.find (name);

        if (found != self->replaced.end())
        {
            size = (int) found->second.getSize();
            return static_cast<const char*> (found->second.getData());
        }
    }

    return VellamorResources::getNamedResource (name, size);
}
