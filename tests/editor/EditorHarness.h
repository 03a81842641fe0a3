#pragma once

#include "editor/VellamorEditor.h"
#include "processor/VellamorProcessor.h"
#include "tests/editor/SceneArt.h"
#include "tests/editor/VellamorEditorInspector.h"

#include <memory>

/** A processor and an editor on it, with the product's art as changed by
    art before open. Destroys the editor first, then the art cache, then the
    art. Message thread only.
*/
class EditorHarness
{
public:
    EditorHarness() = default;
    ~EditorHarness();

    /** Opens the editor (once), at its design size. */
    VellamorEditor& open();

    VellamorEditor& editor() { return *editorInstance; }
    VellamorEditorInspector inspect() { return VellamorEditorInspector (*editorInstance); }

    /** Sets "tilt" in dB/oct as a host would. */
    void setTilt (float dbPerOctave);

    /** The normalised scene tilt 2v - 1 of the parameter's current value. */
    float sceneTilt();

    /** Stands in for the audio thread: one block whose loudest channel had
        this RMS.
    */
    void audioBlock (float rms);

    /** Paints the whole editor at this window size into a picture with this
        many device pixels per window pixel.
    */
    juce::Image render (int width, int height, float physicalScale = 1.0f);

    SceneArt art;
    VellamorProcessor processor;

private:
    std::shared_ptr<qk::ArtStoreCache> cache;
    std::unique_ptr<VellamorEditor> editorInstance;
};
