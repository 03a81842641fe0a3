#include "qk/ArtStoreCache.h"

#include "tests/qk/ArtPictures.h"
#include "tests/qk/TestArtTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class ArtStoreCacheTest : public ::testing::Test
{
protected:
    ArtStoreCacheTest()
    {
        table.addText ("common_json", R"({ "frames": { "lamp": 3 } })");
        table.add ("knob1x_png", ArtPictures::toPng (ArtPictures::makeSolid (4, 4, juce::Colours::red)));
    }

    TestArtTable table;
};

// One store per names list: the first source decides what it holds.
TEST_F (ArtStoreCacheTest, OneStorePerNamesListBuiltOnce)
{
    qk::ArtStoreCache cache;
    const auto source = table.source();

    auto* first = cache.get (source);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (cache.get (source), first);
    EXPECT_EQ (table.requestsFor ("common_json"), 1);

    // Same names pointer, another count: the same store, not rebuilt.
    EXPECT_EQ (cache.get ({ source.names, 1, source.getData }), first);
    EXPECT_NE (first->find ("knob"), nullptr);
    EXPECT_EQ (table.requestsFor ("common_json"), 1);

    // A different names list is a different table.
    const char* const otherNames[] = { "knob1x_png" };
    auto* other = cache.get ({ otherNames, 1, source.getData });
    EXPECT_NE (other, first);
    EXPECT_EQ (other->makeKit().documents.size(), 0);

    // A source without names still gets a (empty) store.
    auto* empty = cache.get ({});
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->find ("knob"), nullptr);
}

TEST_F (ArtStoreCacheTest, OneFirstSourceDecidesTheStore)
{
    qk::ArtStoreCache cache;
    const auto source = table.source();

    auto* store = cache.get ({ source.names, 1, source.getData });
    EXPECT_EQ (cache.get (source), store);
    EXPECT_EQ (store->makeKit().documents.size(), 1);
    EXPECT_EQ (store->find ("knob"), nullptr);
}

// The shared cache lives while someone holds it and is made anew, with
// freshly built stores, after the last holder lets go.
TEST_F (ArtStoreCacheTest, SharedCacheLivesWhileHeldAndIsRebuiltAfterwards)
{
    auto first = qk::ArtStoreCache::getShared();
    auto second = qk::ArtStoreCache::getShared();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, second);

    first->get (table.source());
    EXPECT_EQ (table.requestsFor ("common_json"), 1);

    std::weak_ptr<qk::ArtStoreCache> watch = first;
    first.reset();
    EXPECT_FALSE (watch.expired());
    second.reset();
    EXPECT_TRUE (watch.expired());

    auto next = qk::ArtStoreCache::getShared();
    ASSERT_NE (next, nullptr);
    EXPECT_NE (next->get (table.source())->find ("knob"), nullptr);
    EXPECT_EQ (table.requestsFor ("common_json"), 2);
}

// Threads: editors of several plug-in instances may open at once. While one
// holder keeps the cache, every thread gets the same cache and store, built
// once. Without a holder, caches come and go under the threads' feet and
// every request must still get a complete store.
// Run these under ThreadSanitizer too (VELLAMOR_SANITIZE=thread), with
// --gtest_repeat to shake out more interleavings.
TEST_F (ArtStoreCacheTest, ConcurrentRequestsShareOneStore)
{
    auto holder = qk::ArtStoreCache::getShared();
    const auto source = table.source();
    constexpr int threadCount = 8;
    constexpr int rounds = 2000;

    std::vector<qk::ArtStore*> seen (threadCount, nullptr);
    std::vector<int> mismatches (threadCount, 0);
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&, t]
                              {
            for (int i = 0; i < rounds; ++i)
            {
                auto cache = qk::ArtStoreCache::getShared();
                auto* store = cache->get (source);

                if (cache != holder || (seen[(size_t) t] != nullptr && seen[(size_t) t] != store))
                    ++mismatches[(size_t) t];

                seen[(size_t) t] = store;
            } });

    for (auto& thread : threads)
        thread.join();

    for (int t = 0; t < threadCount; ++t)
    {
        SCOPED_TRACE (t);
        EXPECT_EQ (mismatches[(size_t) t], 0);
        EXPECT_EQ (seen[(size_t) t], holder->get (source));
    }

    EXPECT_EQ (table.requestsFor ("common_json"), 1);
}

TEST_F (ArtStoreCacheTest, ConcurrentRequestsWithoutAHolderAlwaysGetACompleteStore)
{
    const auto source = table.source();
    constexpr int threadCount = 8;
    constexpr int rounds = 500;

    std::vector<int> failures (threadCount, 0);
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&, t]
                              {
            for (int i = 0; i < rounds; ++i)
            {
                auto cache = qk::ArtStoreCache::getShared();
                auto* store = cache->get (source);

                if (store == nullptr || store->find ("knob") == nullptr || store->makeKit().documents.frameCount ("lamp", 0) != 3)
                    ++failures[(size_t) t];
            } });

    for (auto& thread : threads)
        thread.join();

    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ (failures[(size_t) t], 0) << "thread " << t;

    // At least one build, at most one per request.
    EXPECT_GE (table.requestsFor ("common_json"), 1);
    EXPECT_LE (table.requestsFor ("common_json"), threadCount * rounds);
}
} // namespace
