/*
 * Drives a processor and its editor without a host: installs the art before opening the editor
 * once, sets tilt, fakes audio blocks and paints the editor into a picture.
 */
#include "tests/editor/EditorHarness.h"

EditorHarness::~EditorHarness()
{
    // The editor is destroyed before the art cache installed for it.
    editorInstance.reset();
    cache.reset();
}

VellamorEditor& EditorHarness::open()
{
    if (editorInstance == nullptr)
    {
        cache = art.install();
        editorInstance = std::make_unique<VellamorEditor> (processor);
    }

    return *editorInstance;
}

void EditorHarness::setTilt (float dbPerOctave)
{
    auto* tilt = processor.parameters.getParameter ("tilt");
    tilt->setValueNotifyingHost (tilt->convertTo0to1 (dbPerOctave));
}

float EditorHarness::sceneTilt()
{
    return 2.0f * processor.parameters.getParameter ("tilt")->getValue() - 1.0f;
}

void EditorHarness::audioBlock (float rms)
{
    processor.blocksProcessed.fetch_add (1);

    // Raises the stored level to rms only when larger; a failed exchange reloads level and
    // retries, so 0.3 then 0.5 stores 0.5, while 0.2 changes nothing.
    auto level = processor.outputLevel.load();
    while (rms > level && ! processor.outputLevel.compare_exchange_weak (level, rms))
    {
    }
}

juce::Image EditorHarness::render (int width, int height, float physicalScale)
{
    auto& e = open();
    e.setSize (width, height);

    // Sized in device pixels: 600 by 400 at 1.5 gives 900 by 600.
    juce::Image picture (juce::Image::RGB,
                         juce::roundToInt ((float) width * physicalScale),
                         juce::roundToInt ((float) height * physicalScale),
                         true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (physicalScale));
    e.paintEntireComponent (g, true);
    return picture;
}
