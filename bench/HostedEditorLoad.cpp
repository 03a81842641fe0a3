// What a host's message thread pays for the editor: the built VST3 loaded
// through JUCE's plug-in hosting, its editor in a native window, audio
// running in real time, and host automation moving "tilt" 100 times a second.
// Prints the message thread's CPU time per second and the frames per second,
// with the tilt moving and with it still.
//
//   hosted_editor_load [width height [seconds [path to Vellamor.vst3]]]

#include "bench/MusicLikeMaterial.h"
#include "tests/formats/host/HostedPlugin.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <thread>
#include <utility>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** Feeds the plug-in one block every 512/48000 s on a thread of its own, as
    an audio device would: looped music-like material at about -20 dBFS RMS. */
class AudioPlayer
{
public:
    explicit AudioPlayer (juce::AudioPluginInstance& p)
        : plugin (p)
    {
    }
    ~AudioPlayer()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        double sumOfSquares = 0.0;
        for (const auto x : material.left)
            sumOfSquares += (double) x * x;
        const auto gain = (float) (0.1 / std::sqrt (sumOfSquares / (double) material.left.size()));

        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto due = std::chrono::steady_clock::now();
        size_t position = 0;

        while (running)
        {
            buffer.clear();
            for (int i = 0; i < blockSize; ++i, position = (position + 1) % material.left.size())
            {
                buffer.setSample (0, i, gain * material.left[position]);
                buffer.setSample (1, i, gain * material.right[position]);
            }

            plugin.processBlock (buffer, midi);
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (due);
        }
    }

    juce::AudioPluginInstance& plugin;
    const MusicLikeMaterial material { sampleRate, 10.0 };
    std::atomic<bool> running { true };
    std::thread thread { [this]
                         { run(); } };
};

/** Counts the frames that reach the window. The plug-in paints into an X
    window of its own, embedded in ours, so nothing of the host's component
    tree repaints when the scene moves; the X server's DAMAGE extension does
    see every blit into the window and its children. A frame's rectangles
    arrive together, so blits less than 3 ms apart count once. Its own thread
    and connection keep the counting off the message thread. */
class FrameCounter
{
public:
    explicit FrameCounter (unsigned long window)
    {
        int errorBase = 0;
        if (display == nullptr || ! XDamageQueryExtension (display, &eventBase, &errorBase))
            return;

        damage = XDamageCreate (display, window, XDamageReportRawRectangles);
        XFlush (display);
        thread = std::thread ([this]
                              { run(); });
    }

    ~FrameCounter()
    {
        running = false;
        if (thread.joinable())
            thread.join();
        if (damage != 0)
            XDamageDestroy (display, damage);
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isCounting() const { return damage != 0; }

    std::atomic<int> frames { 0 };
    std::atomic<long long> pixels { 0 }; // the area of every blit, summed

private:
    void run()
    {
        Time lastBlit = 0;
        pollfd connection { ConnectionNumber (display), POLLIN, 0 };

        while (running)
        {
            poll (&connection, 1, 20);
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                if (event.type != eventBase + XDamageNotify)
                    continue;

                const auto& notice = reinterpret_cast<XDamageNotifyEvent&> (event);
                const auto time = notice.timestamp;
                pixels += (long long) notice.area.width * notice.area.height;
                if (time - lastBlit >= 3)
                    ++frames;
                lastBlit = time;
            }
        }
    }

    Display* display = XOpenDisplay (nullptr);
    int eventBase = 0;
    Damage damage = 0;
    std::atomic<bool> running { true };
    std::thread thread;
};

struct Figures
{
    double cpuPerSecond = 0.0, framesPerSecond = 0.0, pixelsPerSecond = 0.0;
};

/** Runs on the message thread at 100 Hz: the host's automation of "tilt" and
    the clock of two measurements, each after a second of warm-up. First with
    the tilt still at the centre, since after a sweep the bag keeps swinging
    for seconds; then with the tilt moving along a triangle from one end to
    the other and back in 4 s, starting at the centre. Stops the message loop
    when done. */
class Session : private juce::Timer
{
public:
    Session (juce::AudioProcessorParameter& t, const FrameCounter& c, double s)
        : tilt (t)
        , counter (c)
        , seconds (s)
    {
        tilt.setValueNotifyingHost (0.5f);
        startMs = juce::Time::getMillisecondCounterHiRes();
        startTimerHz (100);
    }

    Figures still, moving;

private:
    void timerCallback() override
    {
        const auto elapsed = 0.001 * (juce::Time::getMillisecondCounterHiRes() - startMs);

        if (tiltMoves)
        {
            const auto phase = std::fmod (elapsed / 4.0 + 0.25, 1.0);
            tilt.setValueNotifyingHost ((float) (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase));
        }

        if (! measuring && elapsed >= 1.0)
        {
            measuring = true;
            cpuAtStart = threadCpuSeconds();
            wallAtStart = elapsed;
            framesAtStart = counter.frames.load();
            pixelsAtStart = counter.pixels.load();
        }
        else if (measuring && elapsed - wallAtStart >= seconds)
        {
            const auto wall = elapsed - wallAtStart;
            (tiltMoves ? moving : still) = { (threadCpuSeconds() - cpuAtStart) / wall, (counter.frames.load() - framesAtStart) / wall, (double) (counter.pixels.load() - pixelsAtStart) / wall };
            measuring = false;
            startMs = juce::Time::getMillisecondCounterHiRes();

            if (std::exchange (tiltMoves, true))
            {
                stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
            }
        }
    }

    juce::AudioProcessorParameter& tilt;
    const FrameCounter& counter;
    const double seconds;
    double startMs = 0.0, cpuAtStart = 0.0, wallAtStart = 0.0;
    int framesAtStart = 0;
    long long pixelsAtStart = 0;
    bool measuring = false, tiltMoves = false;
};

void print (int width, int height, const char* what, Figures f)
{
    std::printf ("%dx%d VST3 %s: message thread %.3f s per s, %.1f frames per s, ", width, height, what, f.cpuPerSecond, f.framesPerSecond);
    if (f.framesPerSecond > 0.5)
        std::printf ("%.2f ms per frame, %.0f kpx per frame\n", 1000.0 * f.cpuPerSecond / f.framesPerSecond, f.pixelsPerSecond / f.framesPerSecond / 1000.0);
    else
        std::printf ("no frames\n");
}
} // namespace

int main (int argc, char** argv)
{
    const auto width = argc > 2 ? std::atoi (argv[1]) : 1800;
    const auto height = argc > 2 ? std::atoi (argv[2]) : 1200;
    const auto seconds = argc > 3 ? std::atof (argv[3]) : 10.0;
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argc > 4 ? argv[4] : VELLAMOR_VST3_BUNDLE));

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    hosted::Host host;
    const auto description = host.describe (hosted::Format::vst3, bundle.getFullPathName(), {});
    juce::String error;
    auto plugin = description.name.isEmpty() ? nullptr : host.instantiate (description, sampleRate, blockSize, error);
    auto* tilt = plugin != nullptr ? hosted::findParameter (*plugin, "Tilt") : nullptr;

    if (tilt == nullptr)
    {
        std::printf ("no plug-in with a tilt parameter at %s %s\n", bundle.getFullPathName().toRawUTF8(), error.toRawUTF8());
        return 1;
    }

    plugin->prepareToPlay (sampleRate, blockSize);
    AudioPlayer player (*plugin);

    // A window as a host makes one: a plain top-level component holding the
    // editor, which embeds the plug-in's own window once it is on the screen.
    juce::Component window;
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::printf ("the plug-in made no editor\n");
        return 1;
    }

    window.addAndMakeVisible (*editor);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);

    // The plug-in keeps its own aspect ratio; what it agrees to is printed.
    editor->setSize (width, height);
    window.setSize (editor->getWidth(), editor->getHeight());

    FrameCounter counter ((unsigned long) (juce::pointer_sized_uint) window.getWindowHandle());
    if (! counter.isCounting())
    {
        std::printf ("the X server does not report damage\n");
        return 1;
    }

    Session session (*tilt, counter, seconds);
    juce::MessageManager::getInstance()->runDispatchLoop();

    print (editor->getWidth(), editor->getHeight(), "moving", session.moving);
    print (editor->getWidth(), editor->getHeight(), "still", session.still);

    // The editor goes while its window is still on the screen.
    editor.reset();
    return 0;
}
