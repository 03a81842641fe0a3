#pragma once

#include "editor/VellamorEditor.h"
#include "processor/VellamorProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The editor in a stand-in window while a host sweeps "tilt" with automation
    100 times a second and audio plays, painted the way a window paints it.

    Every 10 ms the host moves "tilt" along a triangle from one end to the
    other and back in 4 seconds, and one audio block arrives; every 1/30 s
    the scene's timer ticks; every 1/60 s the window paints, as one frame,
    whatever asked for a repaint since its last frame (the tick, a control,
    anything else), clipped to exactly the requested rectangles, into an
    ARGB picture as JUCE's X11 window does. Frames beyond the ticks thus
    show up as frames, and each frame costs what it costs on the screen.

    JUCE must be running (a ScopedJuceInitialiser_GUI); message thread only.
*/
class EditorSweep
{
public:
    EditorSweep (int width, int height);
    ~EditorSweep();

    /** Runs up to and including the next scene tick, painting every frame
        on the way. Never inlined, so that callgrind can count inside it in
        an optimised build.
    */
    [[gnu::noinline]] void runTick();

    /** Paints the whole window once, as when it first shows. */
    void paintWhole();

    int ticks = 0;
    int frames = 0;
    double paintedPixels = 0.0; // the area of every frame's rectangles, summed

private:
    class Window;

    void hostStep();
    void flushFrame();

    VellamorProcessor processor;
    std::unique_ptr<Window> window;
    std::unique_ptr<VellamorEditor> editor;
    juce::Image screen;

    long long now = 0; // units of 1/300 s
};
