// Runs in its own executable: the library's counter starts with the process,
// and these tests need to be the first to take identities from it.

#include "qk/ButtonGroup.h"
#include "qk/RadioGroupIds.h"
#include "tests/qk/WidgetTestProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

//==============================================================================
// The first group of a fresh library takes 39680, the next 39681; a group
// whose parameter the tree state lacks takes none, one whose parameter is
// found takes one even when it has no buttons to give it to.
TEST (RadioGroupIds, GroupsTakeConsecutiveIdentitiesFrom39680)
{
    WidgetTestProcessor processor;
    qk::ButtonGroup first (processor.parameters, "mode", "Mode");
    qk::ButtonGroup missing (processor.parameters, "nothing", "Nothing");
    qk::ButtonGroup second (processor.parameters, "shape", "Shape");
    qk::ButtonGroup continuous (processor.parameters, "gain", "Gain");
    qk::ButtonGroup third (processor.parameters, "shape", "Shape");

    EXPECT_EQ (first.getButton (0)->getRadioGroupId(), 39680);
    EXPECT_EQ (second.getButton (0)->getRadioGroupId(), 39681);
    EXPECT_EQ (third.getButton (0)->getRadioGroupId(), 39683);
    EXPECT_EQ (qk::nextRadioGroupId(), 39684);
}

// Callers on many threads at once never get the same identity, and none is
// skipped.
TEST (RadioGroupIds, ConcurrentCallersGetDistinctConsecutiveIdentities)
{
    constexpr int threads = 8;
    constexpr int callsEach = 2000;
    std::vector<std::vector<int>> taken (threads);
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back ([&taken, t]
                              {
                                  for (int i = 0; i < callsEach; ++i)
                                      taken[(size_t) t].push_back (qk::nextRadioGroupId()); });

    for (auto& worker : workers)
        worker.join();

    std::vector<int> all;

    for (const auto& ids : taken)
        all.insert (all.end(), ids.begin(), ids.end());

    std::sort (all.begin(), all.end());

    for (size_t i = 1; i < all.size(); ++i)
        ASSERT_EQ (all[i], all[i - 1] + 1) << "at " << i;
}
