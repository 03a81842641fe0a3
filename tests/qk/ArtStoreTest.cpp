/*
 * Tests how qk::ArtStore turns an ArtSource (a names list, a count and a data function) into JSON
 * documents, pictures and kits. Each test fills a TestArtTable, builds a store from its source,
 * then checks what the store and its kit hold and how often the table was asked for each resource.
 * Documents named "common" load before those named "art" and merge, with later keys winning. PNG
 * resources are grouped by base name and scale and decoded only when an image is asked for. Kits
 * expose nine well-known pictures as fields and everything else through find.
 */
#include "qk/ArtStore.h"

#include "tests/qk/ArtPictures.h"
#include "tests/qk/TestArtTable.h"

#include <gtest/gtest.h>

namespace
{
// The width marks which resource supplied a picture variant, so a later width check can tell, for
// example, the 2x bytes (20) from the 3x bytes (30).
juce::MemoryBlock pictureOfWidth (int width)
{
    return ArtPictures::toPng (ArtPictures::makeSolid (width, 4, juce::Colours::orange));
}

// Both documents set "lamp" and "from" so a merge shows which one won; "button" appears only in
// common, which shows that keys art leaves alone survive.
const char* const commonText = R"({ "frames": { "lamp": 3, "button": 2 }, "from": "common" })";
const char* const artText = R"({ "frames": { "lamp": 5 }, "from": "art" })";

//==============================================================================
// Documents: every "common" before every "art", whatever the table order;
// other documents are never even requested.
TEST (ArtStoreDocuments, LoadsCommonBeforeArtWhateverTheTableOrder)
{
    // Art comes before common in the table on purpose, and charset_json is a third JSON resource
    // that must never be requested.
    TestArtTable table;
    table.addText ("art_json", artText);
    table.add ("bag1x_png", pictureOfWidth (4));
    table.addText ("charset_json", R"({ "frames": { "lamp": 99 }, "from": "charset" })");
    table.addText ("common_json", commonText);

    qk::ArtStore store (table.source());
    const auto kit = store.makeKit();

    EXPECT_EQ (kit.documents.size(), 2);
    // Art's 5 overrides common's 3 for "lamp", while common's "button" of 2 is kept.
    EXPECT_EQ (kit.documents.frameCount ("lamp", 0), 5);
    EXPECT_EQ (kit.documents.frameCount ("button", 0), 2);
    EXPECT_EQ (kit.documents.lookup ("from").toString(), "art");
    EXPECT_EQ (table.requestsFor ("charset_json"), 0);
}

TEST (ArtStoreDocuments, LoadsDocumentsByExactBaseNameAnyScaleAndAnyExtensionCase)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        int documents;
        const char* from; // the winning document's "from"
    };

    // A scale suffix, with or without an underscore, is stripped before the base name is matched,
    // so "art_2x_json" still counts as art. Only JSON objects count as documents: "not json", an
    // array and null are all skipped. In the ordering case, three documents load and "from" ends
    // as "art", even though art_json is first in the table.
    const Case cases[] = {
        { "scale suffix ignored", { { "art2x_json", R"({ "from": "art2x" })" } }, 1, "art2x" },
        { "extension in any case", { { "common_JSON", R"({ "from": "common" })" } }, 1, "common" },
        { "base name case matters", { { "Common_json", "{}" }, { "ART_json", "{}" } }, 0, "" },
        { "other extensions", { { "art_txt", "{}" }, { "art_png", "{}" } }, 0, "" },
        { "later art wins", { { "art_json", R"({ "from": "first" })" }, { "art_2x_json", R"({ "from": "second" })" } }, 2, "second" },
        { "every common before any art",
          { { "art_json", R"({ "from": "art" })" }, { "common_json", R"({ "from": "c1", "x": 1 })" }, { "common2x_json", R"({ "from": "c2" })" } },
          3,
          "art" },
        { "bad documents skipped",
          { { "common_json", "not json" }, { "art_json", "[1, 2]" }, { "art2x_json", "null" }, { "art3x_json", R"({ "from": "good" })" } },
          1,
          "good" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh table for each case keeps entries and request counts from leaking between cases.
        TestArtTable table;

        for (const auto& [name, text] : c.entries)
            table.addText (name, text);

        qk::ArtStore store (table.source());
        const auto kit = store.makeKit();

        EXPECT_EQ (kit.documents.size(), c.documents);
        EXPECT_EQ (kit.documents.lookup ("from").toString(), juce::String (c.from));
    }
}

TEST (ArtStoreDocuments, UndeliveredDocumentsAreSkipped)
{
    TestArtTable table;
    // A resource that is not delivered and one that is delivered empty are each requested once and
    // add no document.
    table.addMissing ("common_json");
    table.addEmpty ("art_json");

    qk::ArtStore store (table.source());

    EXPECT_EQ (store.makeKit().documents.size(), 0);
    EXPECT_EQ (table.requestsFor ("common_json"), 1);
    EXPECT_EQ (table.requestsFor ("art_json"), 1);
}

//==============================================================================
// Pictures: gathered by base name (case-sensitive) with a variant per scale;
// names that do not parse and resources that are not delivered make none.
TEST (ArtStorePictures, GathersPngResourcesByBaseNameAndScale)
{
    // The bag variants cover scale 1, scale 2 written with an underscore, and scale 3 with an
    // upper-case extension. "Panel" and "panel" differ only in case. "r2x_png" gives base "r" at
    // scale 2, while "2x_png" keeps "2x" as its base at scale 1. The remaining entries lack a PNG
    // extension or a usable base name, or are missing, empty or not a PNG.
    TestArtTable table;
    table.add ("bag1x_png", pictureOfWidth (10));
    table.add ("bag_2x_png", pictureOfWidth (20));
    table.add ("bag3x_PNG", pictureOfWidth (30));
    table.add ("Panel1x_png", pictureOfWidth (11));
    table.add ("panel2x_png", pictureOfWidth (22));
    table.add ("r2x_png", pictureOfWidth (5));
    table.add ("2x_png", pictureOfWidth (6));
    table.add ("logo", pictureOfWidth (7));
    table.add ("_png", pictureOfWidth (7));
    table.add ("_2x_png", pictureOfWidth (7));
    table.add ("notes_txt", pictureOfWidth (7));
    table.addMissing ("missing1x_png");
    table.addEmpty ("empty1x_png");
    table.addText ("junk1x_png", "not a png");

    qk::ArtStore store (table.source());

    struct Case
    {
        const char* name;
        int maxScale; // 0: no picture
    };

    // A maxScale of 0 means find must return null for that name. "junk" still yields a picture
    // because its bytes are not decoded while the store is built.
    const Case cases[] = {
        { "bag", 3 },
        { "Panel", 1 },
        { "panel", 2 },
        { "r", 2 },
        { "2x", 1 },
        { "junk", 1 },
        { "logo", 0 },
        { "", 0 },
        { "_", 0 },
        { "notes", 0 },
        { "missing", 0 },
        { "empty", 0 },
        { "BAG", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto* picture = store.find (c.name);

        if (c.maxScale == 0)
        {
            EXPECT_EQ (picture, nullptr);
            continue;
        }

        ASSERT_NE (picture, nullptr);
        EXPECT_EQ (picture->maxScale(), c.maxScale);
    }

    // The widths show that each scale took the bytes of its own resource.
    EXPECT_EQ (store.find ("bag")->imageAt (2).getWidth(), 20);
    EXPECT_EQ (store.find ("bag")->imageAt (3).getWidth(), 30);
    EXPECT_NE (store.find ("panel"), store.find ("Panel"));
    // Names without a PNG extension are rejected before any data is fetched.
    EXPECT_EQ (table.requestsFor ("logo"), 0);
    EXPECT_EQ (table.requestsFor ("notes_txt"), 0);

    // An undecodable picture is still in the store; it just draws nothing.
    auto canvas = ArtPictures::makeCanvas (4, 4);
    juce::Graphics g (canvas);
    // draw reports false when the picture's bytes cannot be decoded, and the canvas is left
    // untouched.
    EXPECT_FALSE (store.find ("junk")->draw (g, { 0, 0, 4, 4 }, 1.0f, juce::RectanglePlacement::stretchToFit));
}

TEST (ArtStorePictures, LaterResourceOfTheSameBaseAndScaleSuppliesTheBytes)
{
    TestArtTable table;
    table.add ("bag2x_png", pictureOfWidth (20));
    // Both names parse to base "bag" at scale 2, and the later entry in the table supplies the
    // bytes (width 30, not 20).
    table.add ("bag_2x_png", pictureOfWidth (30));

    qk::ArtStore store (table.source());
    EXPECT_EQ (store.find ("bag")->imageForScale (2.0f).getWidth(), 30);
}

TEST (ArtStorePictures, BuildingDecodesNothing)
{
    TestArtTable table;
    table.add ("knob1x_png", pictureOfWidth (10));

    qk::ArtStore store (table.source());
    // The resource is spoiled only after the store is built. The picture is still found, but its
    // image at scale 1 is invalid, which shows decoding waits until an image is asked for.
    table.spoil ("knob1x_png");

    EXPECT_NE (store.find ("knob"), nullptr);
    EXPECT_FALSE (store.find ("knob")->imageForScale (1.0f).isValid());
}

//==============================================================================
// Sources without names, count or data function give an empty store whose
// kit has nothing: no pictures, no documents, every lookup null.
TEST (ArtStoreSources, IncompleteSourcesGiveAnEmptyStore)
{
    TestArtTable table;
    table.addText ("common_json", commonText);
    table.add ("knob1x_png", pictureOfWidth (10));
    const auto full = table.source();

    struct Case
    {
        const char* what;
        qk::ArtSource source;
    };

    // Each case drops one part of a complete source; a negative count is handled the same as a
    // count of 0.
    const Case cases[] = {
        { "null names", { nullptr, full.count, full.getData } },
        { "count 0", { full.names, 0, full.getData } },
        { "negative count", { full.names, -2, full.getData } },
        { "no data function", { full.names, full.count, nullptr } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qk::ArtStore store (c.source);
        const auto kit = store.makeKit();

        EXPECT_EQ (store.find ("knob"), nullptr);
        EXPECT_EQ (kit.knob, nullptr);
        EXPECT_EQ (kit.find ("knob"), nullptr);
        EXPECT_EQ (kit.documents.size(), 0);
        // Even an empty store hands out a kit that points back to it.
        EXPECT_EQ (kit.store, &store);
    }

    // No incomplete source asks the table for any data.
    EXPECT_EQ (table.totalRequests(), 0);
}

TEST (ArtStoreSources, SkipsNullAndEmptyNamesInTheList)
{
    TestArtTable table;
    table.add ("knob1x_png", pictureOfWidth (10));

    // The null name, the empty name, "_" and "_png" are all skipped without a request, so the only
    // request is for knob1x_png.
    const char* const names[] = { nullptr, "", "_", "_png", "knob1x_png" };
    qk::ArtStore store ({ names, 5, table.source().getData });

    EXPECT_NE (store.find ("knob"), nullptr);
    EXPECT_EQ (table.totalRequests(), 1);
}

//==============================================================================
// Kits: the nine well-known pictures by name, other names through find.
TEST (ArtStoreKit, NamesTheNineWellKnownPictures)
{
    // The order of these names matches the order of the kit fields listed below, so index i pairs
    // a name with its field.
    const char* const wellKnown[] = { "knob", "toggle", "button", "lamp", "bezel", "glyphs", "panel", "lettering", "selector" };

    TestArtTable table;
    for (auto* name : wellKnown)
        table.add (std::string (name) + "1x_png", pictureOfWidth (3));
    // "logo" is not one of the nine fields and is reached only through find.
    table.add ("logo1x_png", pictureOfWidth (3));
    table.addText ("common_json", commonText);

    qk::ArtStore store (table.source());
    const auto kit = store.makeKit();

    const std::vector<qk::ArtImage*> fields = { kit.knob, kit.toggle, kit.button, kit.lamp, kit.bezel, kit.glyphs, kit.panel, kit.lettering, kit.selector };

    for (size_t i = 0; i < fields.size(); ++i)
    {
        SCOPED_TRACE (wellKnown[i]);
        EXPECT_NE (fields[i], nullptr);
        EXPECT_EQ (fields[i], store.find (wellKnown[i]));
    }

    EXPECT_EQ (kit.find ("logo"), store.find ("logo"));
    EXPECT_NE (kit.find ("logo"), nullptr);
    EXPECT_EQ (kit.documents.frameCount ("lamp", 0), 3);
    EXPECT_FLOAT_EQ (kit.scale, 1.0f);
}

TEST (ArtStoreKit, MissingWellKnownPicturesAreNull)
{
    TestArtTable table;
    table.add ("panel1x_png", pictureOfWidth (3));
    // "Knob" with a capital letter does not fill the knob field, and the undelivered toggle leaves
    // toggle null.
    table.add ("Knob1x_png", pictureOfWidth (3));
    table.addMissing ("toggle1x_png");

    qk::ArtStore store (table.source());
    const auto kit = store.makeKit();

    EXPECT_NE (kit.panel, nullptr);

    for (auto* field : { kit.knob, kit.toggle, kit.button, kit.lamp, kit.bezel, kit.glyphs, kit.lettering, kit.selector })
        EXPECT_EQ (field, nullptr);
}

TEST (ArtStoreKit, DefaultKitFindsNothing)
{
    // A default kit has no store, so find returns null for every name.
    const qk::ArtKit kit;

    EXPECT_EQ (kit.find ("knob"), nullptr);
    EXPECT_EQ (kit.store, nullptr);
    EXPECT_EQ (kit.documents.size(), 0);
    EXPECT_FLOAT_EQ (kit.scale, 1.0f);
}

// Pixel scale: the context's physical scale times the kit's design scale.
TEST (ArtStoreKit, PixelScaleMultipliesContextAndDesignScale)
{
    struct Case
    {
        float contextScale;
        float kitScale;
        float expected;
    };

    // Worked products: 2 × 1.5 = 3, and 1.25 × 0.8 = 1.
    const Case cases[] = { { 1.0f, 1.0f, 1.0f }, { 2.0f, 1.5f, 3.0f }, { 1.0f, 2.0f, 2.0f }, { 3.0f, 1.0f, 3.0f }, { 1.25f, 0.8f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.contextScale) + " x " + juce::String (c.kitScale));
        auto canvas = ArtPictures::makeCanvas (4, 4);
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (c.contextScale));

        qk::ArtKit kit;
        kit.scale = c.kitScale;
        // The tolerance absorbs float rounding in products such as 1.25 × 0.8.
        EXPECT_NEAR (kit.pixelScale (g), c.expected, 1.0e-5f);
    }
}
} // namespace
