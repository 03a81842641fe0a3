#include "qk/ArtStoreCache.h"

namespace qk
{
ArtStore* ArtStoreCache::get (const ArtSource& source)
{
    const juce::ScopedLock scope (lock);

    auto& store = stores[source.names];

    if (store == nullptr)
        store = std::make_unique<ArtStore> (source);

    return store.get();
}

std::shared_ptr<ArtStoreCache> ArtStoreCache::getShared()
{
    // The weak reference does not keep the cache alive: only the editors'
    // shared pointers do. The spin lock covers one weak-to-shared conversion
    // or one allocation.
    static juce::SpinLock sharedLock;
    static std::weak_ptr<ArtStoreCache> shared;

    const juce::SpinLock::ScopedLockType scope (sharedLock);

    if (auto alive = shared.lock())
        return alive;

    // Not make_shared: the weak reference would then keep the cache's memory
    // until it is itself released.
    std::shared_ptr<ArtStoreCache> created (new ArtStoreCache());
    shared = created;
    return created;
}

} // namespace qk
