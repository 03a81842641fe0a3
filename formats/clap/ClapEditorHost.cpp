/*
 * Embeds the processor's editor in a host's X11 window and converts between the host's
 * physical-pixel sizes and the editor's design-unit sizes. create() makes the editor and a Window
 * around it; setParent(), show() and hide() then act on that Window and fail before create().
 * Sizes in both directions go through pixelsPerEditorUnit(), which is editorScale times the
 * display scale. agreedEditorBounds holds the size the host last accepted, and resizingForHost
 * marks resizes made on our side. Window's childBoundsChanged callback uses both, so the host is
 * asked to follow only resizes the editor started itself.
 */
#include "formats/clap/ClapEditorHost.h"

#include <cmath>
#include <cstring>
#include <numeric>

//==============================================================================
/** The component that goes on the desktop inside the host's window. */
class ClapEditorHost::Window : public juce::Component
{
public:
    explicit Window (ClapEditorHost& ownerToTell)
        : owner (ownerToTell)
    {
        // Being opaque lets JUCE skip painting behind the window, and paint fills with black any
        // area the editor leaves uncovered.
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // Every change to the editor's bounds lands here, including the moves made by
    // fitWindowToEditor; editorResizedItself filters out those that aren't the editor's own.
    void childBoundsChanged (juce::Component*) override { owner.editorResizedItself(); }

private:
    ClapEditorHost& owner;
};

//==============================================================================
ClapEditorHost::ClapEditorHost (juce::AudioProcessor& processorWithEditor, const clap_host_t& hostToAsk, const clap_host_gui_t* gui)
    : processor (processorWithEditor)
    , host (hostToAsk)
    , hostGui (gui)
{
}

ClapEditorHost::~ClapEditorHost()
{
    // The window leaves the desktop while the host's window still stands;
    // the editor goes after it, once the processor has let go of it.
    if (window != nullptr && editor != nullptr)
        window->removeChildComponent (editor.get());

    window.reset();

    // The processor still points at the editor created by createEditorIfNeeded, so it is told
    // before the unique_ptr deletes it.
    if (editor != nullptr)
        processor.editorBeingDeleted (editor.get());

    editor.reset();
}

bool ClapEditorHost::isApiSupported (const char* api, bool isFloating) noexcept
{
    // Only embedded X11 windows are accepted; a floating window, another API or a null name is
    // refused.
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! isFloating;
}

//==============================================================================
bool ClapEditorHost::create()
{
    // A second create() fails rather than replacing the editor it already has.
    if (editor != nullptr)
        return false;

    // Without an X display JUCE finds no screens, and no window could be made.
    if (! processor.hasEditor() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;

    editor.reset (processor.createEditorIfNeeded());

    if (editor == nullptr)
        return false;

    window = std::make_unique<Window> (*this);
    window->addAndMakeVisible (editor.get());
    // The editor's starting size counts as agreed, so its first bounds callbacks don't turn into a
    // resize request.
    agreedEditorBounds = editor->getLocalBounds();
    fitWindowToEditor();
    return true;
}

//==============================================================================
double ClapEditorHost::displayScale() const
{
    // Once the window is on the desktop, its peer's scale is used. Before setParent there is no
    // peer, so the primary display's scale applies, or 1.0 when there is no display.
    if (auto* peer = window != nullptr ? window->getPeer() : nullptr)
        return peer->getPlatformScaleFactor();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale;

    return 1.0;
}

double ClapEditorHost::pixelsPerEditorUnit() const
{
    return static_cast<double> (editorScale) * displayScale();
}

bool ClapEditorHost::setScale (double scale)
{
    // Calls before create() are refused, and so are NaN, infinity and scales outside 0.25 to 8.
    if (editor == nullptr || ! std::isfinite (scale) || scale < 0.25 || scale > 8.0)
        return false;

    // The host's scale replaces the display's: the editor's transform makes
    // up the difference.
    editorScale = static_cast<float> (scale / displayScale());
    // The transform scales the editor while its size stays in design units. For example, host
    // scale 2.0 on a display read as 1.5 gives editorScale 1.333, so pixelsPerEditorUnit() comes
    // back to 2.0.
    editor->setScaleFactor (editorScale);
    fitWindowToEditor();
    return true;
}

bool ClapEditorHost::getSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;

    const auto scale = pixelsPerEditorUnit();
    // Design units become pixels rounded to nearest: a 400 by 300 editor at 1.5 reports 600 by
    // 450.
    width = static_cast<uint32_t> (std::lround (editor->getWidth() * scale));
    height = static_cast<uint32_t> (std::lround (editor->getHeight() * scale));
    return true;
}

bool ClapEditorHost::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapEditorHost::getResizeHints (clap_gui_resize_hints_t& hints) const
{
    if (editor == nullptr)
        return false;

    // Cleared first, so with no constrainer or fixed ratio the aspect fields stay zero and
    // preserve_aspect_ratio stays false.
    hints = {};
    hints.can_resize_horizontally = canResize();
    hints.can_resize_vertically = canResize();

    if (auto* constrainer = editor->getConstrainer(); constrainer != nullptr && canResize())
    {
        if (const auto ratio = constrainer->getFixedAspectRatio(); ratio > 0.0)
        {
            // The ratio is written as a fraction over 1000 and reduced: 1.5 gives 1500/1000 with
            // gcd 500, so 3:2, while 1.7777 gives 1778/1000 with gcd 2, so 889:500.
            auto w = static_cast<uint32_t> (std::lround (ratio * 1000.0));
            auto h = 1000u;
            const auto divisor = std::gcd (w, h);
            hints.preserve_aspect_ratio = true;
            hints.aspect_ratio_width = w / divisor;
            hints.aspect_ratio_height = h / divisor;
        }
    }

    return true;
}

juce::Rectangle<int> ClapEditorHost::constrainedEditorBounds (uint32_t width, uint32_t height) const
{
    const auto scale = pixelsPerEditorUnit();
    // Pixels go back to design units, rounded and at least 1: 801 pixels at scale 2 gives 401,
    // because 400.5 rounds away from zero.
    juce::Rectangle<int> bounds (0,
                                 0,
                                 juce::jmax (1, static_cast<int> (std::lround (width / scale))),
                                 juce::jmax (1, static_cast<int> (std::lround (height / scale))));

    // Both callers have passed canResize(), so editor exists here. The flags let the constrainer
    // move only the right and bottom edges, keeping the top-left at 0,0.
    if (auto* constrainer = editor->getConstrainer())
        constrainer->checkBounds (bounds, editor->getLocalBounds(), {}, false, false, true, true);

    return bounds;
}

bool ClapEditorHost::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (! canResize())
        return false;

    const auto bounds = constrainedEditorBounds (width, height);
    const auto scale = pixelsPerEditorUnit();
    // Returns the size the host would actually get: with no constrainer, a request of 801 by 601
    // at scale 2 comes back as 802 by 602.
    width = static_cast<uint32_t> (std::lround (bounds.getWidth() * scale));
    height = static_cast<uint32_t> (std::lround (bounds.getHeight() * scale));
    return true;
}

bool ClapEditorHost::setSize (uint32_t width, uint32_t height)
{
    // A fixed-size editor accepts only the size it already has, compared in pixels as getSize
    // reports it.
    if (! canResize())
    {
        uint32_t currentWidth = 0, currentHeight = 0;
        return getSize (currentWidth, currentHeight) && currentWidth == width && currentHeight == height;
    }

    const auto bounds = constrainedEditorBounds (width, height);
    // Marks this resize as the host's, so the bounds callback it causes doesn't send a
    // request_resize back.
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (bounds.getWidth(), bounds.getHeight());
    // The editor's resulting size becomes the agreed one, even when the constrainer changed the
    // request.
    agreedEditorBounds = editor->getLocalBounds();
    fitWindowToEditor();
    return true;
}

//==============================================================================
bool ClapEditorHost::setParent (const clap_window_t& parent)
{
    // Refused before create(), for any API but X11, and for a zero window id.
    if (window == nullptr || parent.api == nullptr || std::strcmp (parent.api, CLAP_WINDOW_API_X11) != 0 || parent.x11 == 0)
        return false;

    // The host's X11 window id is passed as the native parent, so the window is embedded in it.
    window->addToDesktop (0, reinterpret_cast<void*> (parent.x11));
    fitWindowToEditor(); // the display scale may differ now the window has a peer
    return window->isOnDesktop();
}

bool ClapEditorHost::show()
{
    if (window == nullptr)
        return false;

    window->setVisible (true);
    return true;
}

bool ClapEditorHost::hide()
{
    if (window == nullptr)
        return false;

    window->setVisible (false);
    return true;
}

//==============================================================================
void ClapEditorHost::fitWindowToEditor()
{
    if (window == nullptr || editor == nullptr)
        return;

    // Guarded because the move and resize below fire childBoundsChanged again.
    const juce::ScopedValueSetter<bool> ours (resizingForHost, true);
    editor->setTopLeftPosition (0, 0);
    // getBoundsInParent includes the editor's transform, so a 400-wide editor at editorScale 2
    // gets an 800-wide window.
    window->setSize (editor->getBoundsInParent().getWidth(), editor->getBoundsInParent().getHeight());
}

void ClapEditorHost::editorResizedItself()
{
    // Skipped while a resize of ours is in progress, and when the size already matches what the
    // host has.
    if (resizingForHost || window == nullptr || editor == nullptr || editor->getLocalBounds() == agreedEditorBounds)
        return;

    fitWindowToEditor();

    uint32_t width = 0, height = 0;

    // The new size is kept when the host offers no request_resize, when getSize fails, or when the
    // host agrees.
    if (hostGui == nullptr || hostGui->request_resize == nullptr || ! getSize (width, height) || hostGui->request_resize (&host, width, height))
    {
        agreedEditorBounds = editor->getLocalBounds();
        return;
    }

    // Refused: back to the size the host's window has.
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (agreedEditorBounds.getWidth(), agreedEditorBounds.getHeight());
    fitWindowToEditor();
}
