#pragma once

#include "qk/ArtDocuments.h"
#include "qk/ArtImage.h"
#include "qk/ArtKit.h"
#include "qk/ArtSource.h"

#include <map>
#include <memory>
#include <string>

namespace qk
{
/** The art of one resource table: its pictures by base name and its art
    documents (every "common" document, then every "art" document, whatever
    their places in the table).

    Built once by the shared cache and unchanged afterwards, except that its
    pictures decode their variants on first use (message thread). It keeps
    raw pointers into the table's static bytes.
*/
class ArtStore
{
public:
    /** Reads the table: parses the documents and gathers the PNG resources
        by base name and scale, without decoding any. A source without names,
        count or data function gives an empty store.
    */
    explicit ArtStore (const ArtSource& source);

    /** The picture of that base name (case-sensitive), or null when there is
        none.
    */
    ArtImage* find (const juce::String& baseName) const;

    /** A kit with the nine well-known pictures, a copy of the documents and
        this store, at scale 1.
    */
    ArtKit makeKit();

private:
    void loadDocuments (const ArtSource& source, const juce::String& wantedName);
    void loadPictures (const ArtSource& source);

    // Keyed by the UTF-8 bytes of the base name, compared byte by byte.
    std::map<std::string, std::unique_ptr<ArtImage>> images;
    ArtDocuments documents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtStore)
};

} // namespace qk
