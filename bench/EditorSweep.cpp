#include "bench/EditorSweep.h"

namespace
{
// Time runs in units of 1/300 s, in which every clock below is whole.
constexpr int unitsPerSecond = 300;
constexpr int hostEvery = 3;         // host automation 100 times a second
constexpr int tickEvery = 10;        // the scene's timer, 30 times a second
constexpr int frameEvery = 5;        // the window's vertical blank, 60 times a second
constexpr int sweepPeriod = 1200;    // one end to the other and back in 4 s
constexpr float playingLevel = 0.1f; // an RMS of -20 dBFS
} // namespace

/** Stands in for the native window: collects every repaint that reaches
    the top of the component tree, as a window's peer would, and lets none
    go further.
*/
class EditorSweep::Window : public juce::Component
{
public:
    Window()
    {
        setCachedComponentImage (pending = new Pending());
    }

    struct Pending : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        void releaseResources() override {}

        bool invalidateAll() override { return false; }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.add (area);
            return false;
        }

        juce::RectangleList<int> areas;
    };

    Pending* pending = nullptr; // owned by the component
};

EditorSweep::EditorSweep (int width, int height)
    : window (std::make_unique<Window>())
    , editor (std::make_unique<VellamorEditor> (processor))
    , screen (juce::Image::ARGB, width, height, true)
{
    window->setSize (width, height);
    window->addAndMakeVisible (*editor);
    editor->setBounds (0, 0, width, height);
    window->setVisible (true);

    // Pictures decode on first use: the first frame is not part of a sweep.
    paintWhole();
    window->pending->areas.clear();
    frames = 0;
    paintedPixels = 0.0;
}

EditorSweep::~EditorSweep()
{
    editor.reset();
}

void EditorSweep::paintWhole()
{
    window->pending->areas.add (editor->getBounds());
    flushFrame();
}

void EditorSweep::runTick()
{
    // At one moment the host goes first, then the timer, then the frame.
    for (auto ticked = false; ! ticked;)
    {
        ++now;

        if (now % hostEvery == 0)
            hostStep();

        if (now % tickEvery == 0)
        {
            editor->tick ((float) tickEvery / (float) unitsPerSecond);
            ++ticks;
            ticked = true;
        }

        if (now % frameEvery == 0)
            flushFrame();
    }
}

void EditorSweep::hostStep()
{
    const auto phase = (float) (now % sweepPeriod) / (float) sweepPeriod;
    const auto value = phase < 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase;
    processor.parameters.getParameter ("tilt")->setValueNotifyingHost (value);

    // What the audio thread leaves for the editor after one block.
    processor.blocksProcessed.fetch_add (1);
    processor.outputLevel.store (playingLevel);
}

void EditorSweep::flushFrame()
{
    auto& areas = window->pending->areas;

    if (areas.isEmpty())
        return;

    ++frames;

    for (const auto& r : areas)
        paintedPixels += (double) r.getWidth() * (double) r.getHeight();

    // What the X11 peer does: clear the requested rectangles of its ARGB
    // picture, then paint through one software context clipped to them.
    for (const auto& r : areas)
        screen.clear (r);

    juce::LowLevelGraphicsSoftwareRenderer context (screen, {}, areas);
    areas.clear();
    juce::Graphics g (context);
    editor->paintEntireComponent (g, true);
}
