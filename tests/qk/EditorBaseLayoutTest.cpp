#include "qk/EditorBase.h"

#include "qk/ArtImage.h"
#include "tests/qk/ArtPictures.h"
#include "tests/qk/KitTestEditor.h"
#include "tests/qk/TestArtKit.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

juce::Image logoPicture()
{
    return ArtPictures::makeSolid (24, 24, juce::Colours::orange);
}

juce::Image panelPicture()
{
    return ArtPictures::makeSolid (60, 40, juce::Colours::darkslategrey);
}

//==============================================================================
// The letterbox of a 600 x 400 canvas for window sizes around and above the
// design size: content bounds (centred on the integer centre, halves rounded
// to even), design scale, the controls area under the drawn title bar (what
// layoutContent receives) and the badge's title-bar square.
TEST (EditorBaseLetterbox, MapsTheCanvasControlsAndBadgeForEachWindowSize)
{
    struct Case
    {
        int width, height;
        Rect content;
        float scale;
        Rect controls;
        Rect badge;
    };

    const Case cases[] = {
        { 600, 400, { 0, 0, 600, 400 }, 1.0f, { 12, 42, 576, 346 }, { 564, 3, 24, 24 } },
        { 601, 400, { 0, 0, 600, 400 }, 1.0f, { 12, 42, 576, 346 }, { 564, 3, 24, 24 } },
        { 1000, 400, { 200, 0, 600, 400 }, 1.0f, { 212, 42, 576, 346 }, { 764, 3, 24, 24 } },
        { 600, 1000, { 0, 300, 600, 400 }, 1.0f, { 12, 342, 576, 346 }, { 564, 303, 24, 24 } },
        { 900, 700, { 0, 50, 900, 600 }, 1.5f, { 18, 113, 864, 519 }, { 846, 54, 36, 36 } },
        { 900, 600, { 0, 0, 900, 600 }, 1.5f, { 18, 63, 864, 519 }, { 846, 4, 36, 36 } },
        { 899, 600, { 0, 1, 899, 599 }, 899.0f / 600.0f, { 18, 64, 863, 518 }, { 845, 5, 36, 36 } },
        { 1200, 800, { 0, 0, 1200, 800 }, 2.0f, { 24, 84, 1152, 692 }, { 1128, 6, 48, 48 } },
    };

    TestArtKit art;
    art.picture ("logo", logoPicture());
    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor.setSize (c.width, c.height);

        EXPECT_EQ (editor.getContentBounds(), c.content);
        EXPECT_FLOAT_EQ (editor.getDesignScale(), c.scale);
        EXPECT_FLOAT_EQ (editor.getKit().scale, c.scale);
        EXPECT_EQ (editor.getControlsArea(), c.controls);
        ASSERT_FALSE (editor.layouts.empty());
        EXPECT_EQ (editor.layouts.back(), c.controls);
        EXPECT_EQ (editor.getLogoBounds(), c.badge);
        EXPECT_TRUE (editor.getLogoBadge().isVisible());
        EXPECT_EQ (editor.getLogoBadge().getBounds(), c.badge);
    }
}

// A canvas side that is not positive gives up the letterbox: the content is
// the whole window; only the width decides the design scale.
TEST (EditorBaseLetterbox, NonPositiveDesignSizeUsesTheWholeWindow)
{
    struct Case
    {
        int designWidth, designHeight;
        float scale;
    };

    const Case cases[] = { { 0, 400, 1.0f }, { -5, 400, 1.0f }, { 600, 0, 1.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.designWidth) + " x " + juce::String (c.designHeight));
        KitTestProcessor processor;
        KitTestEditor editor (processor, KitTestEditor::Sizing::later, c.designWidth, c.designHeight);
        editor.setSize (900, 700);

        EXPECT_EQ (editor.getContentBounds(), Rect (0, 0, 900, 700));
        EXPECT_FLOAT_EQ (editor.getDesignScale(), c.scale);
    }
}

//==============================================================================
// Where the controls and the badge go once art documents and panel art are
// involved: "content" counts with or without panel art, "logo" only over
// panel art, the default content area lies right under a 30-unit band, and
// every mapped value is rounded on its own (halves to even).
TEST (EditorBaseLayout, ControlsAreaAndLogoFollowPanelArtAndLayoutEntries)
{
    struct Case
    {
        const char* what;
        bool panel;
        const char* document;
        int width, height;
        Rect controls;
        Rect logo;
    };

    const Case cases[] = {
        { "panel art without entries", true, nullptr, 600, 400, { 12, 30, 576, 358 }, { 564, 3, 24, 24 } },
        { "panel art without entries, scaled", true, nullptr, 900, 700, { 18, 95, 864, 537 }, { 846, 54, 36, 36 } },
        { "panel art with both entries", true, R"({ "layout": { "content": [100, 50, 400, 300], "logo": [10, 10, 40, 40] } })", 900, 700, { 150, 125, 600, 450 }, { 15, 65, 60, 60 } },
        { "no panel art: content used, logo ignored", false, R"({ "layout": { "content": [100, 50, 400, 300], "logo": [10, 10, 40, 40] } })", 900, 700, { 150, 125, 600, 450 }, { 846, 54, 36, 36 } },
        { "a content entry of three numbers is not a rectangle", true, R"({ "layout": { "content": [1, 2, 3] } })", 600, 400, { 12, 30, 576, 358 }, { 564, 3, 24, 24 } },
        { "a short entry without panel art keeps the bar's area", false, R"({ "layout": { "content": [1, 2, 3] } })", 600, 400, { 12, 42, 576, 346 }, { 564, 3, 24, 24 } },
        { "edges are not rounded from sums", false, R"({ "layout": { "content": [1, 1, 1, 1] } })", 900, 600, { 2, 2, 2, 2 }, { 846, 4, 36, 36 } },
        { "halves round to even", true, R"({ "layout": { "content": [3, 5, 3, 5], "logo": [3, 3, 3, 3] } })", 900, 600, { 4, 8, 4, 8 }, { 4, 4, 4, 4 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestArtKit art;
        art.picture ("logo", logoPicture());

        if (c.panel)
            art.picture ("panel", panelPicture());

        if (c.document != nullptr)
            art.document (c.document);

        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.setSize (c.width, c.height);

        EXPECT_EQ (editor.getControlsArea(), c.controls);
        EXPECT_EQ (editor.layouts.back(), c.controls);
        EXPECT_EQ (editor.getLogoBounds(), c.logo);
        EXPECT_EQ (editor.getLogoBadge().getBounds(), c.logo);
    }
}

TEST (EditorBaseLayout, DesignRectMapsTheEntryOrTheDefault)
{
    const juce::Rectangle<float> fallback { 180.0f, 90.0f, 240.0f, 240.0f };

    {
        SCOPED_TRACE ("no entry");
        TestArtKit art;
        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.setSize (900, 700);
        EXPECT_EQ (editor.getDesignRect ("tilt", fallback), Rect (270, 185, 360, 360));
    }
    {
        SCOPED_TRACE ("the product's entry overrides the library's");
        TestArtKit art;
        art.libraryDefaults();
        art.document (R"({ "layout": { "tilt": [20, 40, 60, 80] } })");
        KitTestProcessor processor;
        KitTestEditor editor (processor, art.source());
        editor.setSize (1000, 400);
        EXPECT_EQ (editor.getDesignRect ("tilt", fallback), Rect (220, 40, 60, 80));
    }
}

//==============================================================================
// The construction protocol: the base leaves the editor unsized, so the
// first layoutContent happens in applyDesignSize and reaches the finished
// derived editor; from then on it is resizable from the design size up.
TEST (EditorBaseProtocol, FirstLayoutReachesTheFinishedDerivedEditor)
{
    TestArtKit art;
    art.picture ("logo", logoPicture());
    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source(), KitTestEditor::Sizing::later);

    EXPECT_EQ (editor.getBounds(), Rect());
    EXPECT_TRUE (editor.layouts.empty());
    EXPECT_FALSE (editor.getLogoBadge().isVisible());
    EXPECT_FLOAT_EQ (editor.getKit().scale, 1.0f);
    EXPECT_FALSE (editor.isResizable());

    editor.applyDesignSize();

    EXPECT_EQ (editor.getBounds(), Rect (0, 0, 600, 400));
    ASSERT_FALSE (editor.layouts.empty());
    EXPECT_FALSE (editor.knobMissingAtLayout);
    EXPECT_EQ (editor.layouts.back(), Rect (12, 42, 576, 346));
    EXPECT_TRUE (editor.getLogoBadge().isVisible());

    EXPECT_TRUE (editor.isResizable());
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 600);
    EXPECT_EQ (constrainer->getMinimumHeight(), 400);
    EXPECT_EQ (constrainer->getMaximumWidth(), 6000);
    EXPECT_EQ (constrainer->getMaximumHeight(), 6000);
}

// The editor, its badge and its children draw with the editor's own look,
// whose kit is the editor's kit; the editor is opaque.
TEST (EditorBaseProtocol, ChildrenDrawWithTheEditorsLookAndKit)
{
    TestArtKit art;
    art.picture ("logo", logoPicture());
    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source());

    EXPECT_TRUE (editor.isOpaque());
    EXPECT_EQ (&editor.getLookAndFeel(), &editor.getLook());
    EXPECT_EQ (&editor.knob->slider.getLookAndFeel(), &editor.getLook());
    EXPECT_EQ (&editor.getLogoBadge().getLookAndFeel(), &editor.getLook());
    EXPECT_EQ (editor.getLook().kit, &editor.getKit());
    EXPECT_EQ (editor.getLogoBadge().kit, &editor.getKit());
    EXPECT_TRUE (qk::ArtImage::isPresent (editor.getKit().find ("logo")));
}

// The badge names the maker for screen readers and opens the about panel.
TEST (EditorBaseProtocol, BadgeCarriesTheMakersNameAndOpensTheAboutPanel)
{
    TestArtKit art;
    art.picture ("logo", logoPicture());
    KitTestProcessor processor;
    KitTestEditor editor (processor, art.source());
    auto& badge = editor.getLogoBadge();

    EXPECT_EQ (badge.getName(), QK_PLUGIN_MAKER);
    EXPECT_EQ (badge.getTitle(), QK_PLUGIN_MAKER);
    EXPECT_EQ (badge.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    ASSERT_EQ (editor.getAboutPanel(), nullptr);
    ASSERT_TRUE (badge.onClick != nullptr);
    badge.onClick();
    EXPECT_NE (editor.getAboutPanel(), nullptr);
}

// Without art (or without a logo) there is no badge at any size.
TEST (EditorBaseProtocol, NoLogoArtKeepsTheBadgeHidden)
{
    TestArtKit withoutLogo;
    withoutLogo.picture ("panel", panelPicture());

    KitTestProcessor processor;
    KitTestEditor artless (processor);
    KitTestEditor panelOnly (processor, withoutLogo.source());

    for (auto* editor : { &artless, &panelOnly })
    {
        for (const auto size : { Rect (0, 0, 600, 400), Rect (0, 0, 1500, 900) })
        {
            editor->setSize (size.getWidth(), size.getHeight());
            EXPECT_FALSE (editor->getLogoBadge().isVisible());
        }
    }
}

//==============================================================================
// Every editor of the library shares one art cache and, for one resource
// table, one store; the cache goes with the last editor and the next editor
// builds it afresh.
TEST (EditorBaseLifetime, ArtCacheIsSharedAndGoesWithTheLastEditor)
{
    TestArtKit art;
    art.picture ("logo", logoPicture());
    KitTestProcessor processor;

    std::weak_ptr<qk::ArtStoreCache> cache;
    {
        auto first = std::make_unique<KitTestEditor> (processor, art.source());
        auto second = std::make_unique<KitTestEditor> (processor, art.source());
        cache = first->getCache();

        EXPECT_EQ (second->getCache().lock(), cache.lock());
        EXPECT_EQ (second->getKit().store, first->getKit().store);
        EXPECT_NE (&second->getKit(), &first->getKit());

        first->showAbout();
        first.reset();
        EXPECT_FALSE (cache.expired());
        EXPECT_TRUE (qk::ArtImage::isPresent (second->getKit().find ("logo")));
    }
    EXPECT_TRUE (cache.expired());

    KitTestEditor next (processor, art.source());
    EXPECT_FALSE (next.getCache().expired());
    EXPECT_TRUE (qk::ArtImage::isPresent (next.getKit().find ("logo")));
}

} // namespace
