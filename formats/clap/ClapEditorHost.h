#pragma once

#include "formats/clap/ClapApi.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The processor's editor, embedded in a host's X11 window.

    The editor sits in a window component of ours that goes on the desktop as
    a child of the host's window, so the host's scale can be applied to the
    editor as a transform while its own size stays in design units. Sizes
    towards the host are physical pixels: the editor's size times the host's
    scale when the host set one, else times the display scale that JUCE reads
    from the X settings.

    When the editor resizes itself, the host is asked to follow; a host that
    refuses gets the editor back at the size it knows.

    Threads: everything on JUCE's message thread (the caller hands the calls
    over); the host's resize requests go out from there too.
*/
class ClapEditorHost
{
public:
    ClapEditorHost (juce::AudioProcessor& processor, const clap_host_t& host, const clap_host_gui_t* hostGui);
    ~ClapEditorHost();

    static bool isApiSupported (const char* api, bool isFloating) noexcept;

    /** False when the processor has no editor or there is no X display. */
    bool create();
    bool hasEditor() const noexcept { return editor != nullptr; }

    bool setScale (double scale);
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints_t& hints) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t& parent);
    bool show();
    bool hide();

private:
    class Window;

    double displayScale() const;
    double pixelsPerEditorUnit() const;
    juce::Rectangle<int> constrainedEditorBounds (uint32_t width, uint32_t height) const;
    void fitWindowToEditor();
    void editorResizedItself();

    juce::AudioProcessor& processor;
    const clap_host_t& host;
    const clap_host_gui_t* hostGui;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
    float editorScale = 1.0f;                // the transform on the editor inside our window
    juce::Rectangle<int> agreedEditorBounds; // the editor's size as the host's window has it
    bool resizingForHost = false;

    JUCE_DECLARE_NON_COPYABLE (ClapEditorHost)
};
