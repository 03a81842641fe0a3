// The state block: what it carries, the round trip, how a restored pivot
// reaches the engine, and the blocks that must change nothing.

#include "tests/processor/ProcessorTestHelpers.h"
#include "tests/processor/VellamorProcessorInspector.h"
#include "tests/support/HostileStates.h"
#include "tests/support/ScopedRangeAssertionsExpected.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace processor_test;

namespace
{
// Parses a saved block back into XML through JUCE's binary-state reader, giving null when the
// block is not in that format; each test asserts non-null before reading the result.
std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// Feeds a block in through the host entry point, which returns nothing, so callers judge the
// outcome only by the tilt and pivot they read afterwards.
void restore (VellamorProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Builds a block with a STATE root, an optional pivotHz attribute and one tilt PARAM child. A void
// pivot leaves the attribute out entirely. Any other var is written as its text, so a NaN double
// or a word like "loud" reaches the restore code as text to be parsed.
juce::MemoryBlock stateWithPivot (float tilt, const juce::var& pivot)
{
    juce::XmlElement root ("STATE");
    if (! pivot.isVoid())
        root.setAttribute ("pivotHz", pivot.toString());
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "tilt");
    param->setAttribute ("value", tilt);
    return stateBlock (root);
}

// Calls restoreState directly because, unlike setStateInformation, it reports whether the block
// was accepted.
bool restoreState (VellamorProcessor& p, const hostile_states::Bytes& bytes)
{
    return p.restoreState (bytes.data(), static_cast<int> (bytes.size()));
}
} // namespace

TEST (VellamorProcessorState, FreshInstanceSavesTiltWithoutPivot)
{
    VellamorProcessor p;
    // The tilt is set without any playback, so no pivot has been measured when the state is saved.
    setTilt (p, -0.75f);
    const auto xml = stateXml (saveState (p));

    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("STATE"));
    // Because the pivot was never measured, the expected saved form has no pivotHz attribute at
    // all, rather than some default value.
    EXPECT_FALSE (xml->hasAttribute ("pivotHz"));
    // Exactly one child is expected, since the tilt parameter is the only value kept in the tree.
    ASSERT_EQ (xml->getNumChildElements(), 1);
    const auto* param = xml->getChildByName ("PARAM");
    ASSERT_NE (param, nullptr);
    EXPECT_EQ (param->getStringAttribute ("id"), "tilt");
    EXPECT_FLOAT_EQ (static_cast<float> (param->getDoubleAttribute ("value")), -0.75f);

    // Restoring it leaves the pivot unknown: the engine starts from 1 kHz.
    VellamorProcessor copy;
    restore (copy, saveState (p));
    copy.prepareToPlay (48000, 512);
    EXPECT_FALSE (VellamorProcessorInspector (copy).engine().hasPivot());
    // With no pivot in the block, the engine is expected at its default of 1000 Hz, held as log2,
    // which is about 9.966.
    EXPECT_DOUBLE_EQ (VellamorProcessorInspector (copy).engine().getPivotLog2(), std::log2 (1000.0));
    EXPECT_FLOAT_EQ (getTilt (copy), -0.75f);
}

TEST (VellamorProcessorState, RoundTripCarriesTiltAndTrackedPivot)
{
    VellamorProcessor p;
    p.prepareToPlay (48000, 512);
    setTilt (p, 1.25f);
    // The sine gives the analysis a spectrum to centre on, so the processor has a tracked pivot
    // near 2000 Hz to save.
    playSine (p, 2000, 48000, 1.0);

    const auto saved = saveState (p);
    const auto xml = stateXml (saved);
    ASSERT_NE (xml, nullptr);
    const auto pivot = xml->getDoubleAttribute ("pivotHz");
    // The 20 Hz tolerance is 1% of the tone, which leaves room for smoothing that has not fully
    // settled.
    EXPECT_NEAR (pivot, 2000.0, 20.0);
    // Exact equality checks that the saved attribute is the processor's own pivotHz field, not a
    // value worked out again.
    EXPECT_EQ (static_cast<float> (pivot), VellamorProcessorInspector (p).pivotHz());

    VellamorProcessor copy;
    restore (copy, saved);
    EXPECT_FLOAT_EQ (getTilt (copy), 1.25f);
    EXPECT_EQ (VellamorProcessorInspector (copy).pivotHz(), static_cast<float> (pivot));
    EXPECT_FALSE (copy.parameters.state.hasProperty ("pivotHz")); // the live tree never carries it

    // Restored before playback: prepare seeds the engine and drops the pending copy.
    copy.prepareToPlay (44100, 256);
    // A pending value of 0 means nothing is waiting, so the next block will not apply the pivot a
    // second time.
    EXPECT_EQ (VellamorProcessorInspector (copy).pendingPivotHz(), 0.0f);
    EXPECT_TRUE (VellamorProcessorInspector (copy).engine().hasPivot());
    // The engine stores the pivot as log2, so it is compared in Hz through exp2, with a tolerance
    // that covers the float round trip.
    EXPECT_NEAR (std::exp2 (VellamorProcessorInspector (copy).engine().getPivotLog2()), pivot, 1e-3);

    // And the pivot survives a sample-rate change of the original too.
    p.prepareToPlay (96000, 512);
    // Preparing at a new rate must not send the original back to the default pivot.
    EXPECT_NEAR (std::exp2 (VellamorProcessorInspector (p).engine().getPivotLog2()), pivot, 1e-3);
}

TEST (VellamorProcessorState, RestoredPivotReachesTheEngineAtTheNextBlock)
{
    VellamorProcessor p;
    p.prepareToPlay (48000, 512);
    playSine (p, 500, 48000, 0.5);
    const VellamorProcessorInspector inspector (p);
    // The engine pivot after a 500 Hz tone, used to show that the restore below does not touch the
    // engine straight away.
    const auto before = inspector.engine().getPivotLog2();

    // Restoring while the processor is prepared only stores the value as pending, to be handed
    // over to the engine by the audio thread.
    restore (p, stateWithPivot (0.0f, 3000.0));
    EXPECT_EQ (inspector.engine().getPivotLog2(), before); // never inside or between blocks
    EXPECT_EQ (inspector.pendingPivotHz(), 3000.0f);

    juce::MidiBuffer midi;
    // Eight silent samples are enough to apply the pending pivot, and silence gives the analysis
    // nothing that could pull it away from 3000 Hz before the checks.
    juce::AudioBuffer<float> silence (2, 8);
    silence.clear();
    p.processBlock (silence, midi);

    EXPECT_NEAR (inspector.engine().getPivotLog2(), std::log2 (3000.0), 1e-6);
    EXPECT_EQ (inspector.pendingPivotHz(), 0.0f);
    // The reported pivot comes back through float log2 and exp2, so it is compared within 0.01 Hz
    // rather than exactly.
    EXPECT_NEAR (inspector.pivotHz(), 3000.0f, 0.01f);
}

TEST (VellamorProcessorState, RestoredPivotIsClampedOrIgnoredWhileTiltIsRestored)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    constexpr float unchanged = 555.0f;

    // The expected values show the pivot clamped to 40..8000 Hz (20 Hz becomes 40, 20 kHz becomes
    // 8000). Zero, negative, non-finite, text and missing values all leave the earlier pivot
    // untouched.
    const struct
    {
        const char* name;
        juce::var pivot;
        float expected;
    } cases[] = {
        { "20 Hz", 20.0, 40.0f },
        { "20 kHz", 20000.0, 8000.0f },
        { "1234.5 Hz", 1234.5, 1234.5f },
        { "zero", 0.0, unchanged },
        { "negative", -5.0, unchanged },
        { "NaN", nan, unchanged },
        { "infinite", inf, unchanged },
        { "text", "loud", unchanged },
        { "missing", juce::var(), unchanged },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VellamorProcessor p;
        // A known pivot of 555 Hz is restored first, so a rejected pivot can be told apart from an
        // accepted one.
        restore (p, stateWithPivot (0.5f, unchanged));
        ASSERT_EQ (VellamorProcessorInspector (p).pivotHz(), unchanged);

        // The tilt of -1.5 must be restored in every case, including those where the pivot in the
        // same block is ignored.
        restore (p, stateWithPivot (-1.5f, c.pivot));
        EXPECT_FLOAT_EQ (getTilt (p), -1.5f);
        EXPECT_FLOAT_EQ (VellamorProcessorInspector (p).pivotHz(), c.expected);
    }
}

TEST (VellamorProcessorState, BlocksThatAreNotOursChangeNothing)
{
    VellamorProcessor reference;
    setTilt (reference, 1.0f);
    // This good state holds tilt 1 and pivot 700, and each bad block below must leave both exactly
    // as they are.
    restore (reference, stateWithPivot (1.0f, 700.0));
    const auto good = saveState (reference);

    // Its contents look like ours (pivot 300, tilt -2), so only the root name can be what refuses
    // it. Accepting it would show up in both values.
    juce::XmlElement foreign ("OTHERPLUGIN");
    foreign.setAttribute ("pivotHz", 300.0);
    foreign.createNewChildElement ("PARAM")->setAttribute ("id", "tilt");
    foreign.getChildByName ("PARAM")->setAttribute ("value", -2.0);

    juce::MemoryBlock garbage;
    juce::Random random (99);
    // 300 bytes taken from the loop counter, giving a block with no valid header.
    for (int i = 0; i < 300; ++i)
        garbage.append (&i, 1);

    // The same markup as raw UTF-8 text rather than JUCE's binary wrapper, which the restore must
    // not accept.
    const juce::String xmlText ("<STATE pivotHz=\"300\"><PARAM id=\"tilt\" value=\"-2\"/></STATE>");

    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        { "empty", juce::MemoryBlock() },
        { "garbage", garbage },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "foreign root", stateBlock (foreign) },
        { "plain XML text", juce::MemoryBlock (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8()) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VellamorProcessor p;
        // The good block is restored first so that any change made by the bad block shows up in
        // the checks.
        restore (p, good);
        restore (p, c.block);
        EXPECT_FLOAT_EQ (getTilt (p), 1.0f);
        EXPECT_FLOAT_EQ (VellamorProcessorInspector (p).pivotHz(), 700.0f);
    }

    VellamorProcessor p;
    // A null pointer with size 0, a null pointer with a non-zero size, and a valid pointer with a
    // negative size must all leave the fresh default tilt of 0.
    p.setStateInformation (nullptr, 0);
    p.setStateInformation (nullptr, 64);
    p.setStateInformation (good.getData(), -4);
    EXPECT_FLOAT_EQ (getTilt (p), 0.0f);
}

// A tilt that is not a number counts as the default 0.00, whether a state
// block or a host brings it: the engine never sees it, the sound is exactly
// that of a tilt of 0, and the next save writes 0.
TEST (VellamorProcessorState, NonFiniteTiltCountsAsZeroAndIsNeverSaved)
{
    VellamorProcessor zero;
    // The restore of a "0" tilt gives the reference save, which every non-finite case must then
    // match byte for byte.
    ASSERT_TRUE (restoreState (zero, hostile_states::stateBlock ("0")));
    const auto savedWithZero = saveState (zero);

    for (const auto& text : hostile_states::nonFiniteTilts())
    {
        SCOPED_TRACE (text);
        VellamorProcessor p;
        setTilt (p, 1.0f);
        // The block is still accepted; only its tilt value is treated as 0.
        EXPECT_TRUE (restoreState (p, hostile_states::stateBlock (text)));
        EXPECT_EQ (getTilt (p), 0.0f);
        EXPECT_EQ (saveState (p), savedWithZero);
    }

    // A host that sets NaN while audio runs: the same sound as a host that
    // sets 0 at that moment, and a finite value afterwards is heard at once.
    VellamorProcessor poisoned, reference;
    // Both processors get the same preparation, tilt and tone, so their filter state is identical
    // before they diverge.
    for (auto* p : { &poisoned, &reference })
    {
        p->prepareToPlay (48000, 512);
        setTilt (*p, 1.5f);
        playSine (*p, 700, 48000, 0.2);
    }

    const ScopedRangeAssertionsExpected nanInTheParameterTree;
    // Writes NaN straight into the raw atomic value, bypassing the parameter's range conversion
    // the way a host writing bad data would.
    poisoned.parameters.getRawParameterValue ("tilt")->store (std::numeric_limits<float>::quiet_NaN());
    setTilt (reference, 0.0f);

    const auto play = [] (VellamorProcessor& p, float tilt)
    {
        setTilt (p, tilt);
        auto sine = makeSine (2, 4096, 700, 48000, 0.5f);
        juce::MidiBuffer midi;
        p.processBlock (sine, midi);
        return std::vector<float> (sine.getReadPointer (0), sine.getReadPointer (0) + sine.getNumSamples());
    };

    juce::MidiBuffer midi;
    auto during = makeSine (2, 4096, 700, 48000, 0.5f);
    auto referenceDuring = during;
    poisoned.processBlock (during, midi);
    reference.processBlock (referenceDuring, midi);
    // Bit-exact equality over all 4096 samples of the left channel: the NaN tilt must sound
    // exactly like a tilt of 0.
    EXPECT_EQ (std::memcmp (during.getReadPointer (0), referenceDuring.getReadPointer (0), sizeof (float) * 4096), 0);

    const auto saved = stateXml (saveState (poisoned));
    ASSERT_NE (saved, nullptr);
    // The next save must write 0, not NaN.
    EXPECT_EQ (saved->getChildByName ("PARAM")->getDoubleAttribute ("value"), 0.0);

    // After both processors move to -1, whole blocks must match, which shows that the NaN left
    // nothing behind in the engine.
    EXPECT_EQ (play (poisoned, -1.0f), play (reference, -1.0f));
}

// Blocks that are no state of ours, some of which would crash the XML
// parser, are refused with a clear answer and change nothing.
TEST (VellamorProcessorState, RefusedBlocksSayNoAndChangeNothing)
{
    VellamorProcessor source;
    setTilt (source, 0.75f);
    const auto valid = saveState (source);
    // A byte copy of the valid block, which refusedBlocks takes to derive its damaged variants.
    const hostile_states::Bytes validBytes (static_cast<const uint8_t*> (valid.getData()), static_cast<const uint8_t*> (valid.getData()) + valid.getSize());

    VellamorProcessor p;
    EXPECT_TRUE (p.restoreState (valid.getData(), static_cast<int> (valid.getSize())));
    // Sets a pivot of 700 Hz as well, so a refused block that changed the pivot would be caught.
    restore (p, stateWithPivot (0.75f, 700.0));

    // Beyond the blocks every format is tested with: XML that JUCE's parser
    // reads but would stop a debug build on, or that a ValueTree cannot hold
    // as written.
    auto cases = hostile_states::refusedBlocks (validBytes);
    // Each added case differs from a valid state in one detail of the XML, so a refusal can only
    // come from that detail.
    cases.push_back ({ "a name starting with a digit", hostile_states::xmlBlock ("<STATE><PARAM id=\"tilt\" 6alue=\"1\"/></STATE>") });
    cases.push_back ({ "a tag name starting with '-'", hostile_states::xmlBlock ("<STATE><PARAM id=\"tilt\" value=\"1\"'><-x/></STATE>") });
    cases.push_back ({ "text content", hostile_states::xmlBlock ("<STATE>loud<PARAM id=\"tilt\" value=\"1\"/></STATE>") });
    cases.push_back ({ "an attribute given twice", hostile_states::xmlBlock ("<STATE><PARAM id=\"tilt\" value=\"1\" value=\"nan\"/></STATE>") });
    // The root name is checked case-sensitively: "state" must not count as "STATE".
    cases.push_back ({ "the root in lower case", hostile_states::xmlBlock ("<state><PARAM id=\"tilt\" value=\"1\"/></state>") });
    cases.push_back ({ "not UTF-8", hostile_states::xmlBlock ("<STATE \xc0\xbc/>") });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (restoreState (p, c.block));
        EXPECT_FLOAT_EQ (getTilt (p), 0.75f);
        EXPECT_FLOAT_EQ (VellamorProcessorInspector (p).pivotHz(), 700.0f);
    }

    // Nesting well above any state of ours, yet far from what the parser survives.
    EXPECT_TRUE (restoreState (p, hostile_states::xmlBlock (hostile_states::nestedText (100))));
    // A depth of 100 passes and 1000 is refused, so the nesting limit lies between the two.
    EXPECT_FALSE (restoreState (p, hostile_states::xmlBlock (hostile_states::nestedText (1000))));
}
