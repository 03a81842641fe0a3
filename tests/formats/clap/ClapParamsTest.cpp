// The parameter as a CLAP host sees it: its stable id and range, its text
// both ways, host values arriving by every route, and nothing of the host's
// own making sent back to it.

#include "tests/formats/clap/ClapTestInstance.h"
#include "tests/formats/clap/ClapTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Hosts store automation under this id; it must never change.
constexpr clap_id tiltId = 0x603a6206;

// Dereferences the extension pointer directly, so every caller first asserts isValid(). Every
// parameter call in these tests goes through this reference.
const clap_plugin_params_t& paramsOf (const ClapTestInstance& instance)
{
    return *instance.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
}

std::string textOf (const ClapTestInstance& instance, double value, uint32_t size = 64)
{
    // The buffer is filled with 0x7f rather than zeros, so the '\0' found below must have come
    // from the plug-in, written within size bytes.
    std::string text (size, '\x7f');
    EXPECT_TRUE (paramsOf (instance).value_to_text (instance.plugin, tiltId, value, text.data(), size));
    // If no terminator is found, end is npos, and substr returns the whole buffer after the
    // failure has been recorded.
    const auto end = text.find ('\0');
    EXPECT_NE (end, std::string::npos) << "not terminated within " << size << " bytes";
    return text.substr (0, end);
}
} // namespace

TEST (clapParams, TiltIsTheOneParameterWithAStableIdItsRangeAndAutomation)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto& params = paramsOf (instance);

    // One parameter, so get_info is valid for index 0 only; index 1 must be refused.
    ASSERT_EQ (params.count (instance.plugin), 1u);

    clap_param_info_t info {};
    ASSERT_TRUE (params.get_info (instance.plugin, 0, &info));
    EXPECT_FALSE (params.get_info (instance.plugin, 1, &info));

    EXPECT_EQ (info.id, tiltId);
    EXPECT_STREQ (info.name, "Tilt");
    EXPECT_STREQ (info.module, "");
    EXPECT_DOUBLE_EQ (info.min_value, -2.0);
    EXPECT_DOUBLE_EQ (info.max_value, 2.0);
    EXPECT_DOUBLE_EQ (info.default_value, 0.0);
    // The flags must equal exactly the automatable bit; any extra bit, such as modulatable,
    // stepped or bypass, fails the comparison.
    EXPECT_EQ (info.flags, static_cast<clap_param_info_flags> (CLAP_PARAM_IS_AUTOMATABLE)) << "continuous, not modulatable, not bypass";

    // The -1.0 starting value catches a get_value that returns true without writing: the 0.0 check
    // would then fail.
    double value = -1.0;
    EXPECT_TRUE (params.get_value (instance.plugin, tiltId, &value));
    EXPECT_DOUBLE_EQ (value, 0.0);
    // Any id other than tiltId is unknown and refused.
    EXPECT_FALSE (params.get_value (instance.plugin, tiltId + 1, &value));
}

TEST (clapParams, ValueTextIsTheProcessorsOwn)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());

    // The text always has two decimals and an explicit sign, except where the value rounds to
    // zero. ±0.004 gives "0.00" with no sign, and values beyond ±2 are clamped, so 7.0 gives
    // "+2.00".
    const struct
    {
        double value;
        const char* text;
    } cases[] = { { 0.0, "0.00" }, { 0.004, "0.00" }, { -0.004, "0.00" }, { 0.01, "+0.01" }, { -0.01, "-0.01" }, { 1.25, "+1.25" }, { -0.5, "-0.50" }, { 2.0, "+2.00" }, { -2.0, "-2.00" }, { 7.0, "+2.00" }, { -7.0, "-2.00" } };

    for (const auto& c : cases)
        EXPECT_EQ (textOf (instance, c.value), c.text) << c.value;

    // Size 3 leaves room for two characters and the terminator: "+1.25" becomes "+1".
    EXPECT_EQ (textOf (instance, 1.25, 3), "+1") << "cut to the host's buffer";

    char display[16] {};
    const auto& params = paramsOf (instance);
    // The three refusals are an unknown id, a NaN value and a zero-length buffer.
    EXPECT_FALSE (params.value_to_text (instance.plugin, tiltId + 1, 1.0, display, sizeof (display)));
    EXPECT_FALSE (params.value_to_text (instance.plugin, tiltId, std::numeric_limits<double>::quiet_NaN(), display, sizeof (display)));
    EXPECT_FALSE (params.value_to_text (instance.plugin, tiltId, 1.0, display, 0));
}

TEST (clapParams, TextReadsBackAsTheValueAndOtherTextIsRefused)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto& params = paramsOf (instance);

    // The read cases allow surrounding spaces, a missing leading digit and trailing unit text.
    // Parsed values are rounded to 0.01 steps ("1.257" gives 1.26) and clamped ("9" gives 2.0).
    // Text with no number in front is refused.
    const struct
    {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        { "+1.25", true, 1.25 },
        { "1.25", true, 1.25 },
        { "-0.50", true, -0.5 },
        { "  0.3 ", true, 0.3 },
        { ".5", true, 0.5 },
        { "+1.25 dB/oct", true, 1.25 },
        { "1.257", true, 1.26 }, // the parameter's steps
        { "9", true, 2.0 },
        { "-9", true, -2.0 },
        { "abc", false, 0.0 },
        { "", false, 0.0 },
        { "dB/oct", false, 0.0 },
        { "+", false, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // -99 lies outside the range, so a reported success that leaves value unwritten cannot
        // pass.
        double value = -99.0;
        ASSERT_EQ (params.text_to_value (instance.plugin, tiltId, c.text, &value), c.read);
        // The value is checked only on success, since nothing is expected of it after a refusal.
        if (c.read)
        {
            EXPECT_NEAR (value, c.value, 1e-6);
        }
    }

    // Every step's own text reads back as that step.
    for (int step = -200; step <= 200; ++step)
    {
        // Counting in integer steps gives all 401 values from -2.00 to 2.00 without accumulating
        // floating-point error. For example, step 125 gives 1.25, whose text "+1.25" must read
        // back as 1.25.
        const auto v = step / 100.0;
        double back = -99.0;
        ASSERT_TRUE (params.text_to_value (instance.plugin, tiltId, textOf (instance, v).c_str(), &back)) << v;
        EXPECT_NEAR (back, v, 1e-6);
    }
}

//==============================================================================
TEST (clapParams, HostValuesArriveByEveryRouteClampedAndChecked)
{
    enum class Route
    {
        flushInactive,
        flushActive,
        processEvent,
        emptyBlockEvent
    };

    // Out-of-range values are clamped (5.0 gives 2.0) and rounded to steps (0.333 gives 0.33). NaN
    // and infinity are dropped, leaving the 0.75 set before.
    const struct
    {
        Route route;
        double sent;
        double expected;
    } cases[] = {
        { Route::flushInactive, 1.25, 1.25 },
        { Route::flushActive, -0.5, -0.5 },
        { Route::processEvent, 2.0, 2.0 },
        { Route::emptyBlockEvent, -1.0, -1.0 },
        { Route::processEvent, 5.0, 2.0 },
        { Route::flushInactive, -5.0, -2.0 },
        { Route::flushActive, 0.333, 0.33 },
        { Route::processEvent, std::numeric_limits<double>::quiet_NaN(), 0.75 },
        { Route::flushActive, std::numeric_limits<double>::infinity(), 0.75 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "route " << static_cast<int> (c.route) << ", value " << c.sent);
        // A fresh instance per case keeps one case's value from carrying into the next.
        ClapTestInstance instance;
        ASSERT_TRUE (instance.isValid());
        // The 0.75 baseline is what the non-finite cases must still read afterwards.
        instance.setTiltByFlush (0.75);

        const ClapTestInputEvents events ({ makeParamValueEvent (0, tiltId, c.sent) });

        if (c.route != Route::flushInactive)
        {
            // Every route except flushInactive needs an active instance.
            ASSERT_TRUE (instance.activate (48000.0, 512));
        }

        if (c.route == Route::flushInactive || c.route == Route::flushActive)
        {
            instance.flush (events);
        }
        else
        {
            // A 0-frame block checks that an event is applied even when there is no audio to
            // process.
            const auto frames = c.route == Route::emptyBlockEvent ? 0u : 64u;
            auto output = ClapTestSignals::silence (2, frames);
            EXPECT_EQ (instance.process (ClapTestSignals::silence (2, frames), output, &events), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
        }

        EXPECT_NEAR (instance.tilt(), c.expected, 1e-6);
    }
}

TEST (clapParams, EventsThatAreNotThisParametersValueChangeNothing)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    instance.setTiltByFlush (0.5);

    clap_param_info_t info {};
    ASSERT_TRUE (paramsOf (instance).get_info (instance.plugin, 0, &info));

    // Space id 7 is not the core event space.
    auto foreignSpace = makeParamValueEvent (0, tiltId, 1.5);
    foreignSpace.header.space_id = 7;
    auto cut = makeParamValueEvent (0, tiltId, 1.5);
    // A header-only size makes the event too short to hold a value.
    cut.header.size = sizeof (clap_event_header_t);

    const struct
    {
        const char* what;
        ClapTestEvent event;
    } cases[] = {
        { "note", makeNoteOnEvent (0) },
        { "another id", makeParamValueEvent (0, tiltId + 1, 1.5) },
        { "another event space", foreignSpace },
        { "too short for a value event", cut },
    };

    for (const auto& c : cases)
    {
        instance.flush (ClapTestInputEvents ({ c.event }));
        EXPECT_DOUBLE_EQ (instance.tilt(), 0.5) << c.what;
    }

    // The cookie from the info finds the parameter without its id being looked up.
    instance.flush (ClapTestInputEvents ({ makeParamValueEvent (0, tiltId, -1.5, info.cookie) }));
    EXPECT_DOUBLE_EQ (instance.tilt(), -1.5);
}

TEST (clapParams, TheHostsOwnChangesAreNeverSentBack)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());

    ClapTestOutputEvents out;
    instance.flush (ClapTestInputEvents ({ makeParamValueEvent (0, tiltId, 1.0) }), &out);

    ASSERT_TRUE (instance.activate (48000.0, 512));
    // Two changes at frames 0 and 100 of a 256-frame block, then a final flush to 1.5. None of
    // them may come back as an output event or a flush request.
    const ClapTestInputEvents events ({ makeParamValueEvent (0, tiltId, -1.0), makeParamValueEvent (100, tiltId, 0.5) });
    auto output = ClapTestSignals::silence (2, 256);
    instance.process (ClapTestSignals::noise (2, 256, 2), output, &events, &out);
    instance.flush (ClapTestInputEvents ({ makeParamValueEvent (0, tiltId, 1.5) }), &out);

    EXPECT_TRUE (out.received.empty());
    EXPECT_EQ (instance.host.flushRequests, 0);
    EXPECT_DOUBLE_EQ (instance.tilt(), 1.5);
}

TEST (clapParams, LoadingAStateAsksForARescanNotForRecording)
{
    ClapTestInstance source, target;
    ASSERT_TRUE (source.isValid() && target.isValid());
    source.setTiltByFlush (-1.75);

    ASSERT_TRUE (target.loadState (source.saveState()));
    EXPECT_DOUBLE_EQ (target.tilt(), -1.75);
    // Exactly one rescan, asking only for values; CLAP_PARAM_RESCAN_VALUES is the only flag in it.
    EXPECT_EQ (target.host.paramRescans, std::vector<clap_param_rescan_flags> { CLAP_PARAM_RESCAN_VALUES });

    ClapTestOutputEvents out;
    // An empty flush after the load must not push the loaded value out as a parameter change.
    target.flush (ClapTestInputEvents(), &out);
    EXPECT_TRUE (out.received.empty());
    EXPECT_EQ (target.host.flushRequests, 0);
}
