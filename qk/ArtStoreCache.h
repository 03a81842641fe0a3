#pragma once

#include "qk/ArtSource.h"
#include "qk/ArtStore.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace qk
{
/** The art stores of the loaded library, one per resource table, so that
    every editor of every plug-in instance shares the parsed documents and
    the decoded pictures.

    One shared instance lives while some editor holds it (getShared) and is
    destroyed with the last holder, taking every store and picture with it;
    the next editor gets a fresh one. Its lock is held only while a store is
    looked up or built; nothing else in the art system locks.
*/
class ArtStoreCache
{
public:
    ArtStoreCache() = default;

    /** The store for the source's names list, built on first request (all
        document parsing happens under the lock, so a second caller waits).
        A source whose names pointer is already known gets the existing
        store; its count and data function are not consulted again. Never
        null; any thread.
    */
    ArtStore* get (const ArtSource& source);

    /** The shared cache, created when none is alive. Holding the returned
        pointer keeps it alive; any thread.
    */
    static std::shared_ptr<ArtStoreCache> getShared();

private:
    juce::CriticalSection lock;
    std::map<const char* const*, std::unique_ptr<ArtStore>> stores;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtStoreCache)
};

} // namespace qk
