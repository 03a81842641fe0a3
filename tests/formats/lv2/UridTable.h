#pragma once

#include <lv2/urid/urid.h>

#include <deque>
#include <mutex>
#include <string>

/** The host's URID map and unmap: each URI gets the next number from 1 on
    first sight and keeps it. Safe to call from any thread; it takes a lock
    and, for a URI it has not seen, allocates, so a plug-in must not call it
    while it processes. */
class UridTable
{
public:
    UridTable();

    UridTable (const UridTable&) = delete;
    UridTable& operator= (const UridTable&) = delete;

    LV2_URID map (const char* uri);

    /** The URI of an id, or nullptr for an id never handed out. */
    const char* unmap (LV2_URID id) const;

    /** The feature data for urid:map and urid:unmap; they point at this table. */
    LV2_URID_Map* getMapFeature() noexcept { return &mapFeature; }
    LV2_URID_Unmap* getUnmapFeature() noexcept { return &unmapFeature; }

private:
    mutable std::mutex lock;

    // A deque never moves its elements, so the text unmap hands out stays put.
    std::deque<std::string> uris;

    LV2_URID_Map mapFeature;
    LV2_URID_Unmap unmapFeature;
};
