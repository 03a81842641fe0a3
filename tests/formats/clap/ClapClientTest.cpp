// The client run in-process, where a test can act as the editor does: its
// gestures reach the host as output events in order, through flush() or
// process(), never mixed with the host's own changes, and an event the host
// cannot take waits for the next call; its resizing asks the host and yields
// to a refusal (this needs a display and skips without one; CI runs it under
// xvfb-run).

#include "formats/clap/ClapDescriptor.h"
#include "formats/clap/ClapFactory.h"
#include "formats/clap/ClapPlugin.h"
#include "tests/formats/clap/ClapTestDisplay.h"
#include "tests/formats/clap/ClapTestEvents.h"
#include "tests/formats/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/** An instance made through the factory as a host would, in this process. */
class InProcessInstance
{
public:
    // Builds the plug-in through the factory with this test host, then reads the processor, its
    // first parameter and that parameter's CLAP id. If creation or init fails it returns early and
    // leaves tilt null, so isValid() is false; every test asserts on that first.
    InProcessInstance()
        : host (hostOptions())
    {
        const auto& factory = getVellamorClapFactory();
        plugin = factory.create_plugin (&factory, host.get(), getVellamorClapDescriptor().id);
        host.attach (plugin);

        if (plugin == nullptr || ! plugin->init (plugin))
            return;

        processor = ClapPlugin::from (plugin)->getProcessor();
        // The first parameter is the one every test drags and reads back as the tilt.
        tilt = processor->getParameters()[0];
        params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));

        clap_param_info_t info {};
        // info starts zeroed, so if get_info writes nothing the id stays 0.
        params->get_info (plugin, 0, &info);
        tiltId = info.id;
    }

    // Deactivates only when process() activated the plug-in, then destroys it; a failed create
    // leaves nothing to free.
    ~InProcessInstance()
    {
        if (plugin == nullptr)
            return;

        if (active)
            plugin->deactivate (plugin);

        plugin->destroy (plugin);
    }

    bool isValid() const noexcept { return tilt != nullptr; }

    /** What the plug-in sends back during one flush() carrying these events. */
    std::vector<std::string> flush (std::vector<ClapTestEvent> events = {}, int acceptLimit = -1)
    {
        // Each call builds fresh input and output lists, so the result holds only what this one
        // flush sent.
        const ClapTestInputEvents in (std::move (events));
        ClapTestOutputEvents out;
        // The tests pass 1 and 0 to make the host take only that many events. Every call that
        // expects all events through passes -1, the default.
        out.acceptLimit = acceptLimit;
        params->flush (plugin, in.get(), out.get());
        return describe (out.received);
    }

    /** What the plug-in sends back during one process() of a short block. */
    std::vector<std::string> process (std::vector<ClapTestEvent> events = {})
    {
        // Activates at 48 kHz for 1 to 64 frames and starts processing on the first call. If
        // either step fails, active stays false and the next call tries again.
        if (! active)
            active = plugin->activate (plugin, 48000.0, 1, 64) && plugin->start_processing (plugin);

        // One buffer of two channels, each 64 silent frames, serves as both input and output, so
        // the block runs in place.
        std::vector<float> left (64, 0.0f), right (64, 0.0f);
        float* channels[] = { left.data(), right.data() };
        clap_audio_buffer_t buffer {};
        buffer.data32 = channels;
        buffer.channel_count = 2;

        const ClapTestInputEvents in (std::move (events));
        ClapTestOutputEvents out;

        clap_process_t context {};
        // -1 is CLAP's value for a steady time the host does not know.
        context.steady_time = -1;
        context.frames_count = 64;
        context.audio_inputs = &buffer;
        context.audio_outputs = &buffer;
        context.audio_inputs_count = 1;
        context.audio_outputs_count = 1;
        context.in_events = in.get();
        context.out_events = out.get();
        // On every call, an effect fed silence is expected to ask to continue only while not
        // quiet.
        EXPECT_EQ (plugin->process (plugin, &context), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
        return describe (out.received);
    }

    /** The editor's way of changing the tilt: a gesture around values (normalised). */
    void editorDrags (std::initializer_list<float> normalisedValues)
    {
        // Begin, then each value, then end, as the editor would; the tests expect begin, one value
        // per element, and end to come back.
        tilt->beginChangeGesture();
        for (const auto v : normalisedValues)
            tilt->setValueNotifyingHost (v);
        tilt->endChangeGesture();
    }

    // Turns events into the texts the tests compare: "begin", "end", "value" with two decimals, or
    // "other". It appends " (another id)" when an event names a parameter other than the tilt, so
    // a stray id shows as a mismatch.
    std::vector<std::string> describe (const std::vector<ClapTestEvent>& events) const
    {
        std::vector<std::string> texts;

        for (const auto& e : events)
        {
            const auto forTilt = [&] (clap_id id)
            { return id == tiltId ? "" : " (another id)"; };

            if (e.header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
                texts.push_back (std::string ("begin") + forTilt (e.gesture.param_id));
            else if (e.header.type == CLAP_EVENT_PARAM_GESTURE_END)
                texts.push_back (std::string ("end") + forTilt (e.gesture.param_id));
            else if (e.header.type == CLAP_EVENT_PARAM_VALUE)
                texts.push_back ("value " + juce::String (e.value.value, 2).toStdString() + forTilt (e.value.param_id));
            else
                texts.push_back ("other");
        }

        return texts;
    }

    ClapTestHost host;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    juce::AudioProcessor* processor = nullptr;
    juce::AudioProcessorParameter* tilt = nullptr;
    clap_id tiltId = CLAP_INVALID_ID;

private:
    static ClapTestHost::Options hostOptions()
    {
        ClapTestHost::Options options;
        options.eventLoop = true; // JUCE already runs on this thread
        return options;
    }

    // Set by the first process() and read by the destructor, so deactivate pairs a successful
    // activate.
    bool active = false;
};

using Texts = std::vector<std::string>;
} // namespace

// The expected texts imply the tilt maps normalised n to 4n − 2: 0.75 gives 1.00, 0.8125 gives
// 1.25 and 0.25 gives −1.00.
TEST (clapClient, EditorGesturesReachTheHostInOrderThroughFlushOrProcess)
{
    InProcessInstance instance;
    ASSERT_TRUE (instance.isValid());

    instance.editorDrags ({ 0.75f, 0.8125f });
    // Dragging alone must ask the host for a flush. The next flush returns the events in order,
    // and a second flush finds them gone.
    EXPECT_GE (instance.host.flushRequests, 1) << "the host must be asked to come for them";
    EXPECT_EQ (instance.flush(), (Texts { "begin", "value 1.00", "value 1.25", "end" }));
    EXPECT_EQ (instance.flush(), Texts {}) << "sent once";

    instance.editorDrags ({ 0.25f });
    // A later gesture arrives just as well through process(), and also only once.
    EXPECT_EQ (instance.process(), (Texts { "begin", "value -1.00", "end" }));
    EXPECT_EQ (instance.process(), Texts {});
}

TEST (clapClient, TheHostsChangesNeverMixWithTheEditors)
{
    InProcessInstance instance;
    ASSERT_TRUE (instance.isValid());

    instance.editorDrags ({ 0.625f });
    // The host's −2.0 is not echoed back; only the editor's gesture is, with 0.625 giving 0.50.
    EXPECT_EQ (instance.flush ({ makeParamValueEvent (0, instance.tiltId, -2.0) }), (Texts { "begin", "value 0.50", "end" }));
    // Normalised 0 is −2.0, so the host's event was applied after the editor's 0.5 and was not
    // overwritten by it.
    EXPECT_FLOAT_EQ (instance.tilt->getValue(), 0.0f) << "the host's value came after the editor's";

    // Host changes on their own send nothing back, whether they come through process() or flush().
    EXPECT_EQ (instance.process ({ makeParamValueEvent (10, instance.tiltId, 1.5) }), Texts {});
    EXPECT_EQ (instance.flush ({ makeParamValueEvent (0, instance.tiltId, 0.5) }), Texts {});

    instance.editorDrags ({ 1.0f });
    // An editor gesture queued before a process() that also carries a host value still comes out
    // whole: 1.0 gives 2.00.
    EXPECT_EQ (instance.process ({ makeParamValueEvent (10, instance.tiltId, -0.5) }), (Texts { "begin", "value 2.00", "end" }));
}

TEST (clapClient, EventsTheHostCannotTakeWaitForTheNextCall)
{
    InProcessInstance instance;
    ASSERT_TRUE (instance.isValid());

    instance.editorDrags ({ 0.75f, 0.5f });
    // With room for one event the host takes only "begin"; the rest stays queued.
    EXPECT_EQ (instance.flush ({}, 1), (Texts { "begin" }));
    // With no room, nothing is taken and nothing is lost.
    EXPECT_EQ (instance.flush ({}, 0), Texts {});
    // The next call with room delivers the remainder in order; 0.5 gives 0.00.
    EXPECT_EQ (instance.process(), (Texts { "value 1.00", "value 0.00", "end" }));
}

TEST (clapClient, EditorResizingItselfAsksTheHostAndYieldsToARefusal)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    ClapTestDisplay display;
    if (! display.isOpen())
        GTEST_SKIP() << "no X server at DISPLAY";

    // Runs once with a host that grants resizes and once with a host that refuses them.
    for (const auto hostAccepts : { true, false })
    {
        SCOPED_TRACE (hostAccepts ? "accepted" : "refused");
        InProcessInstance instance;
        ASSERT_TRUE (instance.isValid());
        // Set before the editor exists, so the editor's first request already meets this answer.
        instance.host.acceptResize = hostAccepts;
        const auto* gui = static_cast<const clap_plugin_gui_t*> (instance.plugin->get_extension (instance.plugin, CLAP_EXT_GUI));
        const auto parent = display.createParent (1600, 1200);

        ASSERT_TRUE (gui->create (instance.plugin, CLAP_WINDOW_API_X11, false));
        clap_window_t window {};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = parent;
        ASSERT_TRUE (gui->set_parent (instance.plugin, &window));
        ASSERT_TRUE (gui->show (instance.plugin));

        uint32_t width = 0, height = 0;
        // The size before the editor resizes itself is the baseline for both checks below.
        ASSERT_TRUE (gui->get_size (instance.plugin, &width, &height));

        auto* editor = instance.processor->getActiveEditor();
        ASSERT_NE (editor, nullptr);
        // Growing the editor by 40 × 20 must become exactly one request to the host for the CLAP
        // size grown by the same amounts.
        editor->setSize (editor->getWidth() + 40, editor->getHeight() + 20);

        EXPECT_EQ (instance.host.resizeRequests, (std::vector<std::pair<uint32_t, uint32_t>> { { width + 40, height + 20 } }));

        uint32_t nowWidth = 0, nowHeight = 0;
        ASSERT_TRUE (gui->get_size (instance.plugin, &nowWidth, &nowHeight));
        // After a grant the reported size follows the editor; after a refusal it is back at the
        // baseline.
        EXPECT_EQ (std::pair (nowWidth, nowHeight), hostAccepts ? std::pair (width + 40, height + 20) : std::pair (width, height));

        // A size the host sets is the host's own: no request comes back.
        if (gui->can_resize (instance.plugin))
        {
            EXPECT_TRUE (gui->set_size (instance.plugin, width + 10, height + 10));
        }
        // Still only the one request from the editor's own resize, whether or not set_size ran.
        EXPECT_EQ (instance.host.resizeRequests.size(), 1u);

        // Editor and parent are torn down each round, so the next round's instance starts without
        // either.
        gui->destroy (instance.plugin);
        display.destroyWindow (parent);
    }

    // Any X error over both rounds fails the test.
    EXPECT_EQ (display.errors(), 0);
}
