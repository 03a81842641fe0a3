/*
 * Maps URIs to ids and back, giving the plug-in C function pointers whose handle is this table.
 * map searches under the lock and appends a URI it has not seen, so the id is its position plus
 * one.
 */
#include "tests/formats/lv2/UridTable.h"

#include <algorithm>

UridTable::UridTable()
{
    mapFeature.handle = this;
    // Lambdas without captures convert to the plain function pointers LV2 needs; the handle leads
    // them back to this table.
    mapFeature.map = [] (LV2_URID_Map_Handle handle, const char* uri)
    { return static_cast<UridTable*> (handle)->map (uri); };

    unmapFeature.handle = this;
    unmapFeature.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID id)
    { return static_cast<const UridTable*> (handle)->unmap (id); };
}

LV2_URID UridTable::map (const char* uri)
{
    // 0 means "no URID" to every LV2 API, so a missing URI maps to it.
    if (uri == nullptr)
        return 0;

    const std::lock_guard<std::mutex> guard (lock);
    const auto found = std::find (uris.begin(), uris.end(), uri);

    if (found != uris.end())
        return static_cast<LV2_URID> (found - uris.begin()) + 1;

    uris.emplace_back (uri);
    return static_cast<LV2_URID> (uris.size());
}

const char* UridTable::unmap (LV2_URID id) const
{
    const std::lock_guard<std::mutex> guard (lock);

    // Ids start at 1, so 0 and any id past the count give null.
    if (id == 0 || id > uris.size())
        return nullptr;

    return uris[id - 1].c_str();
}
