/*
 * Builds a store from a resource table in several passes over every name: the documents first,
 * then the PNG pictures grouped by base name. Each name is split into base name, scale and
 * extension before it is tested. Pictures keep only pointers into the table's bytes until they are
 * drawn. makeKit copies the documents and looks up the nine widget pictures.
 */
#include "qk/ArtStore.h"

#include "qk/ResourceName.h"

namespace qk
{
namespace
{
struct ParsedName
{
    juce::String baseName;
    int scale = 1;
    juce::String extension;
};

bool parseEntry (const char* rawName, ParsedName& parsed)
{
    // A null entry in the names list is skipped like one that does not parse.
    if (rawName == nullptr)
        return false;

    return parseResourceName (juce::String::fromUTF8 (rawName), parsed.baseName, parsed.scale, parsed.extension);
}
} // namespace

ArtStore::ArtStore (const ArtSource& source)
{
    if (source.names == nullptr || source.count <= 0 || source.getData == nullptr)
        return;

    // The library defaults go first so that the product's document wins.
    loadDocuments (source, "common");
    // Each call scans the whole table, so a document's position in the table does not change this
    // order.
    loadDocuments (source, "art");
    loadPictures (source);
}

void ArtStore::loadDocuments (const ArtSource& source, const juce::String& wantedName)
{
    for (int i = 0; i < source.count; ++i)
    {
        ParsedName parsed;

        if (! parseEntry (source.names[i], parsed) || parsed.extension != "json" || parsed.baseName != wantedName)
            continue;

        int size = 0;
        const auto* bytes = source.getData (source.names[i], size);
        documents.addJson (bytes, size);
    }
}

void ArtStore::loadPictures (const ArtSource& source)
{
    for (int i = 0; i < source.count; ++i)
    {
        ParsedName parsed;

        if (! parseEntry (source.names[i], parsed) || parsed.extension != "png")
            continue;

        int size = 0;
        const auto* bytes = source.getData (source.names[i], size);

        if (bytes == nullptr || size <= 0)
            continue;

        // operator[] creates the entry on first sight of a base name, so the 1x, 2x and 3x files
        // of one name land in the same picture wherever they sit in the table.
        auto& image = images[parsed.baseName.toStdString()];

        if (image == nullptr)
            image = std::make_unique<ArtImage>();

        image->setVariant (parsed.scale, bytes, size);
    }
}

ArtImage* ArtStore::find (const juce::String& baseName) const
{
    const auto found = images.find (baseName.toStdString());

    // A base name whose files all had scales setVariant rejects leaves a picture without variants;
    // isPresent makes find report it as absent.
    if (found == images.end() || ! ArtImage::isPresent (found->second.get()))
        return nullptr;

    return found->second.get();
}

ArtKit ArtStore::makeKit()
{
    ArtKit kit;
    kit.knob = find ("knob");
    kit.toggle = find ("toggle");
    kit.button = find ("button");
    kit.lamp = find ("lamp");
    kit.bezel = find ("bezel");
    kit.glyphs = find ("glyphs");
    kit.panel = find ("panel");
    kit.lettering = find ("lettering");
    kit.selector = find ("selector");
    kit.documents = documents;
    // A raw pointer: the kit's store and pictures are valid only while this store lives.
    kit.store = this;
    kit.scale = 1.0f;
    return kit;
}

} // namespace qk
