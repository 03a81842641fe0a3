// The state string the built LV2 binary stores is the size of its block, a
// dot and the block in base64. A project whose string carries a size that is
// negative, or larger than its text can hold, is refused whole: the state
// stays as it was, and nothing near the claimed size is allocated. The
// restore runs with the process's address space capped a little above what
// it uses, so that an allocation of the claimed size fails where it would
// otherwise pass unnoticed.

#include "tests/formats/HostedFormatTest.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** Caps the process's address space at what it uses now plus a margin, and
    lifts the cap again when it goes. */
class ScopedAddressSpaceCap
{
public:
    explicit ScopedAddressSpaceCap (rlim_t margin)
    {
        getrlimit (RLIMIT_AS, &previous);
        auto capped = previous;
        capped.rlim_cur = addressSpaceInUse() + margin;
        active = addressSpaceInUse() > 0 && setrlimit (RLIMIT_AS, &capped) == 0;
    }

    ~ScopedAddressSpaceCap()
    {
        if (active)
            setrlimit (RLIMIT_AS, &previous);
    }

    bool isActive() const { return active; }

private:
    static rlim_t addressSpaceInUse()
    {
        // The first field is the size of the whole address space, in pages.
        std::ifstream statm ("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        return pages * static_cast<rlim_t> (sysconf (_SC_PAGESIZE));
    }

    rlimit previous {};
    bool active = false;
};

class Lv2StateString : public HostedBinaryTest<std::string>
{
protected:
    void SetUp() override { findBinary (hosted::Format::lv2); }
};

std::string caseName (const testing::TestParamInfo<std::string>& p)
{
    auto name = p.param.substr (0, p.param.find ('.'));
    return name[0] == '-' ? "Minus" + name.substr (1) : name;
}
} // namespace

TEST_P (Lv2StateString, ALyingSizeIsRefusedWhole)
{
    auto instance = create (rate, blockSize);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (rate, blockSize);
    hosted::setTilt (*instance, 1.5f);
    hosted::play (*instance, hosted::noise (24000, 4));

    const auto& text = GetParam();
    const auto hostState = hosted::hostStateWithReceived (*instance, hosted::Format::lv2, text.data(), text.size());
    ASSERT_GT (hostState.getSize(), 0u);
    const auto before = hosted::savedState (*instance);

    {
        const ScopedAddressSpaceCap cap (256 * 1024 * 1024);
        ASSERT_TRUE (cap.isActive());
        instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    }

    EXPECT_EQ (hosted::savedState (*instance), before);
    EXPECT_TRUE (hosted::allFinite (hosted::play (*instance, hosted::noise (4096, 5))));
}

INSTANTIATE_TEST_SUITE_P (BuiltLv2,
                          Lv2StateString,
                          testing::Values ("-1.AAAA", "2147483647.AAAA", "99999999999.AAAA"),
                          caseName);
