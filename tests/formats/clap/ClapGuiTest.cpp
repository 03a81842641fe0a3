// The editor in a host's X11 window, with JUCE's loop run by the host and
// by the plug-in's own thread: embedded, shown, painted, hidden and taken
// out again without an X error; sized by the host's scale and the editor's
// limits. Tests that need a display skip without one; CI runs them under
// xvfb-run.

#include "tests/formats/clap/ClapTestDisplay.h"
#include "tests/formats/clap/ClapTestInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace
{
// Which side runs JUCE's loop; clapGui runs each test once for each value.
enum class Loop
{
    hostDriven,
    ownThread
};

// Wraps an X11 window id as the CLAP window that set_parent takes.
clap_window_t x11Window (unsigned long id)
{
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = id;
    return window;
}

/** Sets an environment variable for the life of the object. */
class ScopedEnvironment
{
public:
    // The old value is copied before setenv, because the pointer getenv returned need not stay
    // valid after it. name is stored as given, so it must outlive the object.
    ScopedEnvironment (const char* nameToSet, const char* value)
        : name (nameToSet)
    {
        if (const auto* old = std::getenv (name))
            previous = std::make_unique<std::string> (old);

        setenv (name, value, 1);
    }

    // Puts back the old value, or removes the variable if it had none.
    ~ScopedEnvironment()
    {
        if (previous != nullptr)
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

private:
    const char* name;
    std::unique_ptr<std::string> previous;
};
} // namespace

//==============================================================================
TEST (clapGuiApi, OffersAnEmbeddedX11EditorOnly)
{
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto* gui = instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);

    // Only embedded X11 is supported; floating X11, Wayland, Win32 and an empty api are refused.
    const struct
    {
        const char* api;
        bool floating, supported;
    } cases[] = { { CLAP_WINDOW_API_X11, false, true }, { CLAP_WINDOW_API_X11, true, false }, { CLAP_WINDOW_API_WAYLAND, false, false }, { CLAP_WINDOW_API_WIN32, false, false }, { "", false, false } };

    for (const auto& c : cases)
        EXPECT_EQ (gui->is_api_supported (instance.plugin, c.api, c.floating), c.supported) << c.api << (c.floating ? " floating" : "");

    const char* api = nullptr;
    // floating starts true, so the check shows that get_preferred_api actually wrote false.
    auto floating = true;
    ASSERT_TRUE (gui->get_preferred_api (instance.plugin, &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);
}

TEST (clapGuiApi, WithoutADisplayCreateFailsCleanly)
{
    // Points DISPLAY at a display number expected to have no server, and restores it when the test
    // ends.
    const ScopedEnvironment nowhere ("DISPLAY", ":54321");
    ClapTestInstance instance;
    ASSERT_TRUE (instance.isValid());
    const auto* gui = instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);

    // create fails, then get_size and show fail too, and destroy must still be callable.
    EXPECT_FALSE (gui->create (instance.plugin, CLAP_WINDOW_API_X11, false));

    uint32_t width = 0, height = 0;
    EXPECT_FALSE (gui->get_size (instance.plugin, &width, &height));
    EXPECT_FALSE (gui->show (instance.plugin));
    gui->destroy (instance.plugin);
}

//==============================================================================
class clapGui : public testing::TestWithParam<Loop>
{
protected:
    // Skips without DISPLAY, or without a server there, before any instance is made. The parameter
    // decides whether the test host runs JUCE's loop.
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";

        display = std::make_unique<ClapTestDisplay>();

        if (! display->isOpen())
            GTEST_SKIP() << "no X server at DISPLAY";

        ClapTestHost::Options options;
        options.eventLoop = GetParam() == Loop::hostDriven;
        instance = std::make_unique<ClapTestInstance> (options);
        ASSERT_TRUE (instance->isValid());

        plugin = instance->plugin;
        gui = instance->extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        parent = display->createParent (1600, 1200);
    }

    void TearDown() override
    {
        // Returns early after a skip, since then no instance or parent window was made.
        if (display == nullptr || ! display->isOpen())
            return;

        instance.reset(); // takes the editor out while the host's window stands
        display->destroyWindow (parent);
        // Any X error during the test, teardown included, fails it.
        EXPECT_EQ (display->errors(), 0);
    }

    /** Lets JUCE's loop run until the condition holds: the host's callbacks
        when it drives the loop, time for the plug-in's thread otherwise. */
    bool runLoopUntil (const std::function<bool()>& condition)
    {
        // Ten seconds bound each wait. The condition is checked first, so one that already holds
        // returns at once; a timeout returns false for the caller to assert on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;

            // Host-driven: the host's pump runs JUCE's callbacks for 10 ms. Own thread: this
            // thread only sleeps while the plug-in's thread works.
            if (GetParam() == Loop::hostDriven)
                instance->host.pumpFor (std::chrono::milliseconds (10));
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return true;
    }

    std::pair<uint32_t, uint32_t> size()
    {
        uint32_t width = 0, height = 0;
        // EXPECT rather than ASSERT: a failed get_size is reported and the test goes on with 0 ×
        // 0.
        EXPECT_TRUE (gui->get_size (plugin, &width, &height));
        return { width, height };
    }

    std::unique_ptr<ClapTestDisplay> display;
    std::unique_ptr<ClapTestInstance> instance;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    // X11 parent window id, made 1600 × 1200 in SetUp and destroyed in TearDown.
    unsigned long parent = 0;
};

TEST_P (clapGui, EmbedsShowsPaintsHidesAndLeavesTheHostsWindow)
{
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    const auto initial = size();
    const auto width = initial.first, height = initial.second;
    EXPECT_GT (width, 0u);
    EXPECT_GT (height, 0u);

    const auto window = x11Window (parent);
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    // The editor appears as the parent's only child once the loop has run. Its size must then
    // match what get_size reported before parenting.
    ASSERT_TRUE (runLoopUntil ([&]
                               { return display->childrenOf (parent).size() == 1; }));
    const auto editorWindow = display->childrenOf (parent).front();
    EXPECT_TRUE (runLoopUntil ([&]
                               { return display->sizeOf (editorWindow) == std::pair<unsigned int, unsigned int> (width, height); }));

    // Painting runs on JUCE's timers and messages: only a running loop paints.
    ASSERT_TRUE (gui->show (plugin));
    EXPECT_TRUE (runLoopUntil ([&]
                               { return display->isViewable (editorWindow) && display->hasPaintedPixels (editorWindow); }));

    ASSERT_TRUE (gui->hide (plugin));
    EXPECT_TRUE (runLoopUntil ([&]
                               { return ! display->isViewable (editorWindow); }));
    ASSERT_TRUE (gui->show (plugin));
    EXPECT_TRUE (runLoopUntil ([&]
                               { return display->isViewable (editorWindow); }));

    // Only the host-driven loop hands descriptors to the host, so the count is checked only there.
    if (GetParam() == Loop::hostDriven)
    {
        EXPECT_GE (instance->host.descriptors.size(), 2u) << "JUCE's queue and its X connection";
    }

    gui->destroy (plugin);
    // destroy must take the editor's window out of the parent, with no host call made off the main
    // thread.
    EXPECT_TRUE (runLoopUntil ([&]
                               { return display->childrenOf (parent).empty(); }));
    EXPECT_EQ (instance->host.mainThreadViolations, 0);
}

TEST_P (clapGui, OneEmbeddedX11EditorAtATime)
{
    // Refused before any editor exists: floating X11 and Win32.
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_WIN32, false));

    // Two rounds show that destroy frees the slot, so create works again.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        // A second create while an editor exists is refused.
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

        const auto window = x11Window (parent);
        ASSERT_TRUE (gui->set_parent (plugin, &window));
        ASSERT_TRUE (gui->show (plugin));
        gui->destroy (plugin);
        EXPECT_TRUE (runLoopUntil ([&]
                                   { return display->childrenOf (parent).empty(); }));
    }

    const auto wayland = []
    { clap_window_t w {}; w.api = CLAP_WINDOW_API_WAYLAND; return w; }();
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    // set_parent refuses a Wayland window even with an X11 editor created; that editor is left for
    // TearDown to take out.
    EXPECT_FALSE (gui->set_parent (plugin, &wayland));
}

TEST_P (clapGui, SizesFollowTheHostsScaleAndTheEditorsLimits)
{
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    const auto initial = size();
    const auto width = initial.first, height = initial.second;

    // Scale 2 doubles both sides, within 1 pixel for rounding.
    ASSERT_TRUE (gui->set_scale (plugin, 2.0));
    const auto doubled = size();
    EXPECT_NEAR (doubled.first, 2.0 * width, 1.0);
    EXPECT_NEAR (doubled.second, 2.0 * height, 1.0);

    // Zero, negative, too large, NaN and infinite scales are all refused.
    for (const auto bad : { 0.0, -1.0, 100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        EXPECT_FALSE (gui->set_scale (plugin, bad)) << bad;

    ASSERT_TRUE (gui->set_scale (plugin, 1.0));
    // Scale 1 gives back the original size exactly.
    EXPECT_EQ (size(), std::pair (width, height));

    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
    const auto resizable = gui->can_resize (plugin);
    // The hints must agree with can_resize in both directions.
    EXPECT_EQ (hints.can_resize_horizontally, resizable);
    EXPECT_EQ (hints.can_resize_vertically, resizable);

    const auto window = x11Window (parent);
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));
    ASSERT_TRUE (runLoopUntil ([&]
                               { return display->childrenOf (parent).size() == 1; }));
    const auto editorWindow = display->childrenOf (parent).front();

    // A fixed-size editor refuses adjusted or different sizes but accepts its own size.
    if (! resizable)
    {
        auto w = width + 50, h = height + 30;
        EXPECT_FALSE (gui->adjust_size (plugin, &w, &h));
        EXPECT_FALSE (gui->set_size (plugin, width + 50, height + 30));
        EXPECT_TRUE (gui->set_size (plugin, width, height));
        return;
    }

    // A size the host drags to becomes one the editor can take, which then
    // holds as it is: adjusting again changes nothing, setting it sticks.
    const std::pair<uint32_t, uint32_t> asked[] = { { width + 123, height + 77 }, { width / 2 + 1, height / 3 + 1 }, { 3 * width, height } };

    for (const auto& ask : asked)
    {
        SCOPED_TRACE (testing::Message() << ask.first << " x " << ask.second);
        auto w = ask.first, h = ask.second;
        ASSERT_TRUE (gui->adjust_size (plugin, &w, &h));

        auto again = std::pair (w, h);
        ASSERT_TRUE (gui->adjust_size (plugin, &again.first, &again.second));
        // Adjusting an already adjusted size must return it unchanged.
        EXPECT_EQ (again, std::pair (w, h));

        if (hints.preserve_aspect_ratio)
        {
            // With a kept aspect, w·arh / (h·arw) stays within 2 % of 1; for example 800 × 600 at
            // 4:3 gives 800·3 / (600·4) = 1.
            EXPECT_NEAR (static_cast<double> (w) * hints.aspect_ratio_height / (static_cast<double> (h) * hints.aspect_ratio_width), 1.0, 0.02);
        }

        ASSERT_TRUE (gui->set_size (plugin, w, h));
        // set_size of an adjusted size is reported back exactly, and the X window follows.
        EXPECT_EQ (size(), std::pair (w, h));
        EXPECT_TRUE (runLoopUntil ([&]
                                   { return display->sizeOf (editorWindow) == std::pair<unsigned int, unsigned int> (w, h); }));
    }
}

// Runs each clapGui test for both loops, named hostDriven and ownThread so a failure names its
// loop.
INSTANTIATE_TEST_SUITE_P (loops,
                          clapGui,
                          testing::Values (Loop::hostDriven, Loop::ownThread),
                          [] (const auto& loop)
                          { return loop.param == Loop::hostDriven ? std::string ("hostDriven") : std::string ("ownThread"); });
