#pragma once

#include "qk/ArtStoreCache.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <set>
#include <string>

/** The product's resource table with changes for one test: pictures
    withheld or replaced, layout entries removed or changed.

    The shared art cache keeps one store per names list, and an editor takes
    the store it finds under the product's list. install builds that store
    from this table before the editor is made; holding the returned cache
    keeps it for the editor. Only one SceneArt may be installed at a time,
    and it must outlive the cache it installed (the store points into its
    bytes). Message thread only.
*/
class SceneArt
{
public:
    SceneArt();
    ~SceneArt();

    /** Withholds all three scales of a picture. */
    SceneArt& withhold (const std::string& baseName);

    /** Withholds one resource ("face32x_png"). */
    SceneArt& withholdResource (const std::string& resourceName);

    /** Replaces one resource's bytes with this picture as PNG. */
    SceneArt& replace (const std::string& resourceName, const juce::Image& picture);

    /** Replaces a picture by one solid colour, at scale 1 only. */
    SceneArt& paintSolid (const std::string& baseName, juce::Colour colour);

    /** Removes "layout.<name>" from the product's art document. */
    SceneArt& removeLayout (const std::string& name);

    /** Sets "layout.<name>" to [x, y, width, height]. */
    SceneArt& setLayout (const std::string& name, juce::Rectangle<float> value);

    /** Builds the store for the product's table from this art into a fresh
        shared cache, which the caller holds for as long as editors use it.
        Fails the test when a cache was already alive.
    */
    std::shared_ptr<qk::ArtStoreCache> install();

private:
    static const char* lookup (const char* name, int& size);

    std::set<std::string> withheld;
    std::map<std::string, juce::MemoryBlock> replaced;
    juce::var artDocument;
    bool documentEdited = false;

    static SceneArt* installed;
    static int requests; // lookups since the last install
};
