#pragma once

#include "tests/formats/lv2/UridTable.h"

#include <lilv/lilv.h>

#include <memory>
#include <string>

/** A lilv world that knows one bundle and nothing else: no LV2_PATH, no
    installed plug-ins, so the bundle under test is the one that is read.
    It also keeps the host's URID map, which every instance made from it
    shares, as the instances in one real host do. */
class Lv2Bundle
{
public:
    struct NodeDeleter
    {
        void operator() (LilvNode* node) const noexcept { lilv_node_free (node); }
    };

    using Node = std::unique_ptr<LilvNode, NodeDeleter>;

    /** Reads the bundle at a folder path and looks for the plug-in by URI. */
    Lv2Bundle (const std::string& bundlePath, const std::string& pluginUri);
    ~Lv2Bundle();

    Lv2Bundle (const Lv2Bundle&) = delete;
    Lv2Bundle& operator= (const Lv2Bundle&) = delete;

    /** The plug-in, or nullptr when the bundle does not describe it. */
    const LilvPlugin* getPlugin() const noexcept { return plugin; }

    LilvWorld* getWorld() const noexcept { return world; }

    Node uri (const char* text) const { return Node (lilv_new_uri (world, text)); }

    /** The host's URID map. Mapping gives a URI the same id whoever asks, so
        the table changes but the map stays the same to every reader. */
    UridTable& getUrids() const noexcept { return urids; }

private:
    mutable UridTable urids;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
};
