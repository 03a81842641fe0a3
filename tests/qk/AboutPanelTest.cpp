#include "qk/EditorBaseAboutPanel.h"

#include "qk/Palette.h"
#include "qk/PluginIdentity.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/KitReference.h"
#include "tests/qk/KitTestEditor.h"
#include "tests/qk/TestArtKit.h"
#include "tests/support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
using AboutPanel = qk::EditorBase::AboutPanel;

int countAboutPanels (const juce::Component& editor)
{
    int count = 0;

    for (auto* child : editor.getChildren())
        if (dynamic_cast<AboutPanel*> (child) != nullptr)
            ++count;

    return count;
}

/** True when the panel lies above every child that is not kept on top
    (the editor's resize corner is).
*/
bool inFrontOfOrdinaryChildren (const juce::Component& editor, const juce::Component& panel)
{
    const int panelIndex = editor.getIndexOfChildComponent (&panel);

    for (int i = panelIndex + 1; i < editor.getNumChildComponents(); ++i)
        if (! editor.getChildComponent (i)->isAlwaysOnTop())
            return false;

    return panelIndex >= 0;
}

/** An editor with logo art, so that its badge shows. */
class AboutPanelTest : public ::testing::Test
{
protected:
    AboutPanelTest()
    {
        art.picture ("logo", ArtPictures::makeSolid (24, 24, juce::Colours::orange));
        editor = std::make_unique<KitTestEditor> (processor, art.source());
    }

    TestArtKit art;
    KitTestProcessor processor;
    std::unique_ptr<KitTestEditor> editor;
};

//==============================================================================
// A centred column at most 300 window pixels wide with 12-pixel margins and
// a 166-pixel block of rows centred vertically (truncating halves, so a
// lower panel overflows both edges evenly); nothing grows with the window.
TEST_F (AboutPanelTest, RowsFormAFixedColumnCentredInTheWindow)
{
    struct Case
    {
        int width, height;
        int x, top, columnWidth;
    };

    const Case cases[] = {
        { 600, 400, 150, 117, 300 },
        { 1200, 800, 450, 317, 300 },
        { 325, 400, 12, 117, 300 },
        { 324, 400, 12, 117, 300 },
        { 200, 400, 12, 117, 176 },
        { 600, 166, 150, 0, 300 },
        { 600, 165, 150, 0, 300 },
        { 600, 100, 150, -33, 300 },
        { 600, 0, 150, -83, 300 },
        { 20, 400, 12, 117, 0 },
    };

    editor->showAbout();
    auto* panel = editor->getAboutPanel();
    ASSERT_NE (panel, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);

        EXPECT_EQ (panel->getBounds(), editor->getLocalBounds());
        EXPECT_EQ (panel->titleLabel.getBounds(), Rect (c.x, c.top, c.columnWidth, 38));
        EXPECT_EQ (panel->versionLabel.getBounds(), Rect (c.x, c.top + 38, c.columnWidth, 28));
        EXPECT_EQ (panel->taglineLabel.getBounds(), Rect (c.x, c.top + 66, c.columnWidth, 28));
        EXPECT_EQ (panel->linkButton.getBounds(), Rect (c.x, c.top + 106, c.columnWidth, 28));
        EXPECT_EQ (panel->closeButton.getBounds(), Rect (c.x, c.top + 138, c.columnWidth, 28));
    }
}

// The texts come from the build's identity and keep their sizes at any
// window size.
TEST_F (AboutPanelTest, TextsNameTheBuildsProductVersionAndMaker)
{
    editor->showAbout();
    auto& panel = *editor->getAboutPanel();
    const auto bareAddress = juce::String (QK_PLUGIN_WEBSITE).fromFirstOccurrenceOf ("://", false, false);

    struct Row
    {
        juce::Label& label;
        juce::String text;
        float height;
        bool bold;
        juce::Colour colour;
    };

    const Row rows[] = {
        { panel.titleLabel, QK_PLUGIN_NAME, 26.0f, true, qk::palette::text },
        { panel.versionLabel, juce::String ("Version ") + QK_PLUGIN_VERSION, 13.0f, false, qk::palette::textDim },
        { panel.taglineLabel, juce::String ("Free, from ") + QK_PLUGIN_MAKER + ".", 14.0f, false, qk::palette::textDim },
    };

    editor->setSize (1200, 800);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (row.label.getText(), row.text);
        EXPECT_FLOAT_EQ (row.label.getFont().getHeight(), row.height);
        EXPECT_EQ (row.label.getFont().isBold(), row.bold);
        EXPECT_EQ (row.label.findColour (juce::Label::textColourId), row.colour);
        EXPECT_EQ (row.label.getJustificationType(), juce::Justification (juce::Justification::centred));
    }

    EXPECT_FALSE (bareAddress.isEmpty());
    EXPECT_EQ (panel.linkButton.getButtonText(), bareAddress);
    EXPECT_EQ (panel.linkButton.getTitle(), "Open " + bareAddress);
    EXPECT_EQ (panel.closeButton.getButtonText(), "Close");
}

//==============================================================================
// The badge opens the panel over everything; Close hides it; the badge
// shows the same panel again. One panel per editor, which keeps the
// editor's size while hidden.
TEST_F (AboutPanelTest, BadgeAndCloseShowAndHideOnePanel)
{
    auto& badge = editor->getLogoBadge();
    ASSERT_TRUE (badge.isVisible());
    EXPECT_EQ (editor->getAboutPanel(), nullptr);

    SyntheticMouse::click (badge);
    auto* panel = editor->getAboutPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (inFrontOfOrdinaryChildren (*editor, *panel));
    EXPECT_TRUE (panel->isOpaque());

    SyntheticMouse::click (panel->closeButton);
    EXPECT_FALSE (panel->isVisible());

    editor->setSize (900, 700);
    EXPECT_EQ (panel->getBounds(), Rect (0, 0, 900, 700));

    // Something the derived editor added later lies above the hidden panel
    // until the badge brings the panel back to the front.
    juce::Component later;
    editor->addAndMakeVisible (later);

    SyntheticMouse::click (badge);
    EXPECT_EQ (editor->getAboutPanel(), panel);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (inFrontOfOrdinaryChildren (*editor, *panel));
    EXPECT_EQ (countAboutPanels (*editor), 1);

    editor->showAbout();
    EXPECT_EQ (countAboutPanels (*editor), 1);
    editor->removeChildComponent (&later);
}

// The link opens the maker's address with the https scheme, through the
// panel's opener, which the test holds so that no browser starts.
TEST_F (AboutPanelTest, LinkOpensTheMakersAddressOverHttps)
{
    editor->showAbout();
    auto& panel = *editor->getAboutPanel();

    juce::StringArray opened;
    panel.openLink = [&] (const juce::URL& url)
    { opened.add (url.toString (false)); };

    SyntheticMouse::click (panel.linkButton);

    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], "https://" + panel.linkButton.getButtonText());
    EXPECT_TRUE (panel.isVisible());
}

//==============================================================================
// Background everywhere but a 3-pixel strip along the top in the deep accent
// (all of a lower panel).
TEST (AboutPanelPaint, TopStripIsThreePixelsOfDeepAccent)
{
    for (const int height : { 400, 2 })
    {
        SCOPED_TRACE (height);
        AboutPanel panel;
        panel.setBounds (0, 0, 200, height);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), false);

        // Left of the column, which a low panel lets overlap the strip.
        for (int y = 0; y < juce::jmin (3, height); ++y)
            EXPECT_EQ (image.getPixelAt (5, y), qk::palette::accentDeep);

        if (height > 3)
        {
            EXPECT_EQ (image.getPixelAt (5, 3), qk::palette::background);
            EXPECT_EQ (image.getPixelAt (5, height - 1), qk::palette::background);
        }
    }
}

TEST_F (AboutPanelTest, LooksAsReferenced)
{
    editor->showAbout();
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true);
    EXPECT_TRUE (matchesReference (image, "about-panel-600x400"));
}

//==============================================================================
// The shown address drops the scheme and trailing slashes, nothing else.
TEST (PluginIdentity, BareAddressDropsSchemeAndTrailingSlashes)
{
    const std::pair<const char*, const char*> cases[] = {
        { "https://maker.example.com", "maker.example.com" },
        { "http://maker.example.com/", "maker.example.com" },
        { "maker.example.com", "maker.example.com" },
        { "https://maker.example.com/audio//", "maker.example.com/audio" },
        { "  https://maker.example.com  ", "maker.example.com" },
        { "", "" },
    };

    for (const auto& [address, bare] : cases)
    {
        SCOPED_TRACE (address);
        EXPECT_EQ (qk::PluginIdentity::bareAddress (address), bare);
    }
}

TEST (PluginIdentity, ComesFromTheBuildsDefinitions)
{
    const auto& identity = qk::PluginIdentity::ofBuild();
    EXPECT_EQ (identity.name, QK_PLUGIN_NAME);
    EXPECT_EQ (identity.maker, QK_PLUGIN_MAKER);
    EXPECT_EQ (identity.version, QK_PLUGIN_VERSION);
    EXPECT_EQ ("https://" + identity.website, juce::String (QK_PLUGIN_WEBSITE));
}

} // namespace
