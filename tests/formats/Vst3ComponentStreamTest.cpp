// The component stream a VST3 host hands back to the built binary: the
// plug-in's block, then JUCE's trailer: eight zero bytes, JUCE's private
// data (the bypass), that data's size as a 64-bit integer and the text
// "JUCEPrivateData". A stream whose trailer does not fit, is cut or was
// damaged is refused whole: setState answers that it failed, and the tilt,
// the pivot and the bypass stay as they were, also when the host ignores the
// answer. Every stream the plug-in writes, and a block without any trailer,
// loads as before.

#include "tests/formats/HostedFormatTest.h"
#include "tests/formats/host/Vst3Component.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::vector<uint8_t>;

const std::string trailerText = "JUCEPrivateData";
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

using hosted::toBytes;

size_t sizeFieldOffset (const Bytes& stream) { return stream.size() - trailerText.size() - sizeof (uint64_t); }

bool endsWithTrailerText (const Bytes& stream)
{
    return stream.size() > trailerText.size() + sizeof (uint64_t) && std::equal (trailerText.begin(), trailerText.end(), stream.end() - static_cast<std::ptrdiff_t> (trailerText.size()));
}

uint64_t readSizeField (const Bytes& stream)
{
    uint64_t size = 0;
    for (size_t i = 0; i < sizeof (uint64_t); ++i)
        size |= static_cast<uint64_t> (stream[sizeFieldOffset (stream) + i]) << (8 * i);
    return size;
}

void writeSizeField (Bytes& stream, uint64_t size)
{
    for (size_t i = 0; i < sizeof (uint64_t); ++i)
        stream[sizeFieldOffset (stream) + i] = static_cast<uint8_t> (size >> (8 * i));
}

/** One way a project's copy of the trailer's size field comes back damaged. */
struct SizeDamage
{
    enum class Kind
    {
        setTo,
        oneMoreThanTheStreamHolds,
        flipBit
    };

    Kind kind;
    uint64_t value; // the size set, or the bit flipped
    std::string name;

    Bytes applyTo (Bytes stream) const
    {
        switch (kind)
        {
            case Kind::setTo:
                writeSizeField (stream, value);
                break;
            case Kind::oneMoreThanTheStreamHolds:
                writeSizeField (stream, stream.size() + 1);
                break;
            case Kind::flipBit:
                writeSizeField (stream, readSizeField (stream) ^ (uint64_t { 1 } << value));
                break;
        }
        return stream;
    }
};

void PrintTo (const SizeDamage& damage, std::ostream* out) { *out << damage.name; }

std::vector<SizeDamage> sizeDamages()
{
    std::vector<SizeDamage> damages {
        { SizeDamage::Kind::setTo, ~uint64_t { 0 }, "SizeMinusOne" },
        { SizeDamage::Kind::setTo, uint64_t { 1 } << 63, "Size2To63" },
        { SizeDamage::Kind::oneMoreThanTheStreamHolds, 0, "SizeOneMoreThanTheStreamHolds" },
    };

    for (uint64_t bit = 0; bit < 64; ++bit)
        damages.push_back ({ SizeDamage::Kind::flipBit, bit, "SizeBit" + std::to_string (bit) + "Flipped" });

    return damages;
}

/** Instances of the built VST3 prepared as a host prepares them. */
template <typename Param>
class Vst3Stream : public HostedBinaryTest<Param>
{
protected:
    void SetUp() override { this->findBinary (hosted::Format::vst3); }

    /** An instance that has played a while at the tilt, so that it tracks a pivot. */
    std::unique_ptr<juce::AudioPluginInstance> playing (float tilt, bool bypassed)
    {
        auto instance = this->create (rate, blockSize);
        if (instance == nullptr)
            return nullptr;

        instance->prepareToPlay (rate, blockSize);
        hosted::setTilt (*instance, tilt);
        hosted::play (*instance, hosted::noise (24000, tilt > 0.0f ? 1 : 2));

        // A bypassed instance tracks nothing, so the pivot is tracked first.
        if (auto* bypass = instance->getBypassParameter(); bypass != nullptr && bypassed)
        {
            bypass->setValueNotifyingHost (1.0f);
            hosted::play (*instance, hosted::noise (blockSize, 3));
        }

        return instance;
    }

    /** A target instance, and the stream of a source instance whose tilt and
        bypass differ from the target's, so that any of it loaded would show. */
    void playTargetAndSource (bool sourceBypassed = true)
    {
        target = playing (0.5f, ! sourceBypassed);
        source = playing (-1.5f, sourceBypassed);
        ASSERT_NE (target, nullptr);
        ASSERT_NE (source, nullptr);
        stream = toBytes (hosted::receivedStateOf (*source, hosted::Format::vst3));
        ASSERT_TRUE (endsWithTrailerText (stream));
    }

    std::unique_ptr<juce::AudioPluginInstance> target, source;
    Bytes stream;
};

using Vst3DamagedTrailer = Vst3Stream<SizeDamage>;
using Vst3WrittenStream = Vst3Stream<bool>;

/** Where in the stream the plug-in's block ends: its binary XML header gives
    the text's length, and a zero follows the text. */
size_t blockEnd (const Bytes& stream)
{
    uint32_t textLength = 0;
    for (size_t i = 0; i < sizeof (uint32_t); ++i)
        textLength |= static_cast<uint32_t> (stream[4 + i]) << (8 * i);
    return 8 + textLength + 1;
}

enum class TrailerDamage
{
    cut,
    bitFlipped
};

void PrintTo (TrailerDamage damage, std::ostream* out) { *out << (damage == TrailerDamage::cut ? "cut" : "bit flipped"); }

using Vst3TrailerBytes = Vst3Stream<TrailerDamage>;
} // namespace

TEST_P (Vst3DamagedTrailer, RefusesTheWholeStream)
{
    ASSERT_NO_FATAL_FAILURE (playTargetAndSource());
    ASSERT_LT (readSizeField (stream), stream.size());

    const auto damaged = GetParam().applyTo (stream);
    const auto before = hosted::savedState (*target);

    EXPECT_FALSE (hosted::setVst3ComponentState (*target, damaged.data(), damaged.size()));
    EXPECT_EQ (hosted::savedState (*target), before);

    // JUCE's own hosting drops the answer and syncs the controller anyway.
    const auto hostState = hosted::hostStateWithReceived (*target, hosted::Format::vst3, damaged.data(), damaged.size());
    target->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    EXPECT_EQ (hosted::savedState (*target), before);

    EXPECT_TRUE (hosted::allFinite (hosted::play (*target, hosted::noise (4096, 3))));
}

INSTANTIATE_TEST_SUITE_P (BuiltVst3,
                          Vst3DamagedTrailer,
                          testing::ValuesIn (sizeDamages()),
                          [] (const testing::TestParamInfo<SizeDamage>& p)
                          { return p.param.name; });

// Every way of cutting the stream inside the trailer (and the block with
// it), and every single bit flipped anywhere in the trailer: the eight zero
// bytes, the private data, its size and the closing text. The one flip that
// leaves a stream the plug-in itself writes loads.
TEST_P (Vst3TrailerBytes, EveryDamageRefusesTheWholeStream)
{
    ASSERT_NO_FATAL_FAILURE (playTargetAndSource());
    const auto trailerStart = blockEnd (stream);
    ASSERT_LT (trailerStart, stream.size());

    std::vector<std::pair<std::string, Bytes>> damaged;

    if (GetParam() == TrailerDamage::cut)
    {
        for (size_t length = 9; length < stream.size(); ++length)
            if (length != trailerStart)
                damaged.push_back ({ "cut to " + std::to_string (length) + " bytes", Bytes (stream.begin(), stream.begin() + static_cast<std::ptrdiff_t> (length)) });
    }
    else
    {
        for (auto bit = trailerStart * 8; bit < stream.size() * 8; ++bit)
        {
            auto flipped = stream;
            flipped[bit / 8] = static_cast<uint8_t> (flipped[bit / 8] ^ (1u << (bit % 8)));
            damaged.push_back ({ "bit " + std::to_string (bit - trailerStart * 8) + " of the trailer flipped", flipped });
        }
    }

    const auto before = hosted::savedState (*target);
    const auto targetStream = toBytes (hosted::receivedStateOf (*target, hosted::Format::vst3));
    int loaded = 0;

    for (const auto& [name, bytes] : damaged)
    {
        SCOPED_TRACE (name);

        if (! hosted::setVst3ComponentState (*target, bytes.data(), bytes.size()))
        {
            EXPECT_EQ (hosted::savedState (*target), before);
            continue;
        }

        // One flip turns the private data's "bypassed" into "not bypassed",
        // which is a stream the plug-in writes itself: it loads whole.
        ++loaded;
        EXPECT_EQ (toBytes (hosted::receivedStateOf (*target, hosted::Format::vst3)), bytes);
        ASSERT_TRUE (hosted::setVst3ComponentState (*target, targetStream.data(), targetStream.size()));
        ASSERT_EQ (hosted::savedState (*target), before);
    }

    EXPECT_EQ (loaded, GetParam() == TrailerDamage::cut ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P (BuiltVst3,
                          Vst3TrailerBytes,
                          testing::Values (TrailerDamage::cut, TrailerDamage::bitFlipped),
                          [] (const testing::TestParamInfo<TrailerDamage>& p)
                          { return p.param == TrailerDamage::cut ? std::string ("Cut") : std::string ("BitFlipped"); });

// What the plug-in writes loads whole, with its bypass, and says so; a bare
// block without JUCE's trailer loads too.
TEST_P (Vst3WrittenStream, LoadsWholeAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE (playTargetAndSource (GetParam()));
    ASSERT_NE (stream, toBytes (hosted::receivedStateOf (*target, hosted::Format::vst3)));

    EXPECT_TRUE (hosted::setVst3ComponentState (*target, stream.data(), stream.size()));
    EXPECT_EQ (toBytes (hosted::receivedStateOf (*target, hosted::Format::vst3)), stream);

    auto fresh = playing (0.0f, false);
    ASSERT_NE (fresh, nullptr);
    const auto block = hosted::pluginStateOf (*source, hosted::Format::vst3);
    EXPECT_TRUE (hosted::setVst3ComponentState (*fresh, block.getData(), block.getSize()));
    EXPECT_EQ (hosted::pluginStateOf (*fresh, hosted::Format::vst3), block);
}

INSTANTIATE_TEST_SUITE_P (BuiltVst3,
                          Vst3WrittenStream,
                          testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& p)
                          { return p.param ? std::string ("Bypassed") : std::string ("Active"); });
