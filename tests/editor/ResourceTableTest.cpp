// The product's generated resource table: its order, that every entry is the
// unchanged file it was made from, the lookup by name hash (collisions
// included), the pictures' sizes and pixel formats, the layout document, and
// what the art store makes of the whole table.

#include "qk/ArtStore.h"

#include "VellamorResources.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
const qk::ArtSource productTable { VellamorResources::namedResourceList,
                                   VellamorResources::namedResourceListSize,
                                   VellamorResources::getNamedResource };

// The table's hash of a name: h = h * 31 + c over the bytes taken as signed
// 8-bit values, wrapping in 32 bits.
std::int32_t nameHash (const std::string& name)
{
    std::uint32_t h = 0;

    for (const char c : name)
        h = h * 31u + (std::uint32_t) (std::int32_t) (signed char) c;

    return (std::int32_t) h;
}

// Another name with the same hash: the first two bytes (a, b) become
// (a + 1, b - 31), which leaves a * 31 + b unchanged.
std::string collidingName (const std::string& name)
{
    auto other = name;
    other[0] = (char) (other[0] + 1);
    other[1] = (char) (other[1] - 31);
    return other;
}

juce::MemoryBlock fileBytes (const juce::String& fileName)
{
    const auto inProduct = juce::File (VELLAMOR_RESOURCES_DIR).getChildFile (fileName);
    const auto file = inProduct.existsAsFile() ? inProduct : juce::File (VELLAMOR_LIBRARY_RESOURCES_DIR).getChildFile (fileName);

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

struct Picture
{
    const char* baseName;
    bool opaqueRgb; // the panel: 8-bit RGB without alpha; everything else 8-bit RGBA
    int size[3][2]; // width and height at scales 1, 2 and 3
};

const Picture pictures[] = {
    { "bag", false, { { 23, 62 }, { 47, 125 }, { 70, 188 } } },
    { "bed", false, { { 438, 215 }, { 877, 430 }, { 1315, 645 } } },
    { "face0", false, { { 152, 116 }, { 304, 232 }, { 456, 348 } } },
    { "face1", false, { { 152, 116 }, { 304, 232 }, { 456, 348 } } },
    { "face2", false, { { 152, 116 }, { 304, 232 }, { 456, 348 } } },
    { "face3", false, { { 152, 116 }, { 304, 232 }, { 456, 348 } } },
    { "face4", false, { { 152, 116 }, { 304, 232 }, { 456, 348 } } },
    { "face5", false, { { 152, 116 }, { 304, 232 }, { 456, 348 } } },
    { "hole", false, { { 12, 12 }, { 24, 24 }, { 36, 36 } } },
    { "leg0", false, { { 16, 30 }, { 33, 61 }, { 49, 91 } } },
    { "leg0Inner", false, { { 9, 2 }, { 19, 5 }, { 28, 7 } } },
    { "leg1", false, { { 14, 26 }, { 29, 52 }, { 43, 77 } } },
    { "leg1Inner", false, { { 9, 2 }, { 18, 5 }, { 27, 7 } } },
    { "leg2", false, { { 21, 46 }, { 43, 92 }, { 64, 138 } } },
    { "leg2Inner", false, { { 13, 2 }, { 26, 5 }, { 39, 7 } } },
    { "leg3", false, { { 20, 25 }, { 39, 51 }, { 59, 76 } } },
    { "leg3Inner", false, { { 14, 2 }, { 28, 5 }, { 42, 7 } } },
    { "panel", true, { { 600, 400 }, { 1200, 800 }, { 1800, 1200 } } },
    { "stand", false, { { 70, 38 }, { 139, 76 }, { 209, 114 } } },
    { "tube", false, { { 19, 99 }, { 38, 198 }, { 57, 298 } } },
    { "wheel", false, { { 96, 110 }, { 192, 220 }, { 288, 330 } } },
    { "logo", false, { { 44, 44 }, { 88, 88 }, { 132, 132 } } },
};

std::string pictureResourceName (const char* baseName, int scale)
{
    return std::string (baseName) + std::to_string (scale) + "x_png";
}

//==============================================================================
// The table: 69 entries in the product's order, each the unchanged bytes of
// the file whose name stands at the same index of originalFilenames.
TEST (ResourceTable, ListsTheSixtyNineEntriesInTableOrder)
{
    const std::vector<std::string> expected {
        "art_json", "bag1x_png", "bag2x_png", "bag3x_png", "bed1x_png", "bed2x_png", "bed3x_png",
        "face01x_png", "face02x_png", "face03x_png", "face11x_png", "face12x_png", "face13x_png",
        "face21x_png", "face22x_png", "face23x_png", "face31x_png", "face32x_png", "face33x_png",
        "face41x_png", "face42x_png", "face43x_png", "face51x_png", "face52x_png", "face53x_png",
        "hole1x_png", "hole2x_png", "hole3x_png", "leg01x_png", "leg02x_png", "leg03x_png",
        "leg0Inner1x_png", "leg0Inner2x_png", "leg0Inner3x_png", "leg11x_png", "leg12x_png", "leg13x_png",
        "leg1Inner1x_png", "leg1Inner2x_png", "leg1Inner3x_png", "leg21x_png", "leg22x_png", "leg23x_png",
        "leg2Inner1x_png", "leg2Inner2x_png", "leg2Inner3x_png", "leg31x_png", "leg32x_png", "leg33x_png",
        "leg3Inner1x_png", "leg3Inner2x_png", "leg3Inner3x_png", "panel1x_png", "panel2x_png", "panel3x_png",
        "stand1x_png", "stand2x_png", "stand3x_png", "tube1x_png", "tube2x_png", "tube3x_png",
        "wheel1x_png", "wheel2x_png", "wheel3x_png", "charset_json", "common_json",
        "logo1x_png", "logo2x_png", "logo3x_png"
    };

    ASSERT_EQ (VellamorResources::namedResourceListSize, 69);
    ASSERT_EQ (expected.size(), 69u);

    for (int i = 0; i < 69; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (std::string (VellamorResources::namedResourceList[i]), expected[(size_t) i]);

        // The variable name is the file name with "@" dropped and "." made "_".
        const auto fileName = juce::String (VellamorResources::originalFilenames[i]);
        EXPECT_EQ (fileName.removeCharacters ("@").replaceCharacter ('.', '_'), juce::String (expected[(size_t) i]));
    }
}

TEST (ResourceTable, EveryEntryIsItsFileUnchangedAndEndsInAZeroByte)
{
    for (int i = 0; i < VellamorResources::namedResourceListSize; ++i)
    {
        const auto* name = VellamorResources::namedResourceList[i];
        const auto fileName = juce::String (VellamorResources::originalFilenames[i]);
        SCOPED_TRACE (fileName);

        const auto onDisk = fileBytes (fileName);
        ASSERT_GT (onDisk.getSize(), 0u);

        int size = -1;
        const auto* bytes = VellamorResources::getNamedResource (name, size);

        ASSERT_NE (bytes, nullptr);
        ASSERT_EQ ((size_t) size, onDisk.getSize());
        EXPECT_EQ (std::memcmp (bytes, onDisk.getData(), onDisk.getSize()), 0);
        EXPECT_EQ (bytes[size], 0);
    }
}

//==============================================================================
// Lookup: only the name's hash is compared, so every name with an entry's
// hash finds that entry, and everything else finds nothing with size 0.
TEST (ResourceTableLookup, HashesNamesAsSignedBytesTimesThirtyOne)
{
    EXPECT_EQ (nameHash ("art_json"), -1237896892);
    EXPECT_EQ (nameHash ("bag1x_png"), -1047809447);

    std::set<std::int32_t> hashes;

    for (int i = 0; i < VellamorResources::namedResourceListSize; ++i)
        hashes.insert (nameHash (VellamorResources::namedResourceList[i]));

    EXPECT_EQ (hashes.size(), 69u);
}

TEST (ResourceTableLookup, AnyNameWithAnEntrysHashReturnsThatEntry)
{
    for (int i = 0; i < VellamorResources::namedResourceListSize; ++i)
    {
        const std::string name = VellamorResources::namedResourceList[i];
        const auto other = collidingName (name);
        SCOPED_TRACE (name + " / " + other);
        ASSERT_EQ (nameHash (other), nameHash (name));

        int expectedSize = 0, size = -1;
        const auto* expected = VellamorResources::getNamedResource (name.c_str(), expectedSize);

        EXPECT_EQ (VellamorResources::getNamedResource (other.c_str(), size), expected);
        EXPECT_EQ (size, expectedSize);
    }

    // A byte above 127 counts as negative: "art_jss" followed by 0xF2 (-14)
    // hashes like "art_json" only when bytes are signed.
    const std::string highByte = std::string ("art_jss") + (char) 0xF2;
    ASSERT_EQ (nameHash (highByte), -1237896892);

    int artSize = 0, size = -1;
    const auto* art = VellamorResources::getNamedResource ("art_json", artSize);
    EXPECT_EQ (VellamorResources::getNamedResource (highByte.c_str(), size), art);
    EXPECT_EQ (size, artSize);
}

TEST (ResourceTableLookup, NamesWithoutAnEntryReturnNullWithSizeZero)
{
    const struct
    {
        const char* what;
        const char* name;
    } cases[] = {
        { "file name", "bag@2x.png" },
        { "base name", "art" },
        { "capitals", "ART_JSON" },
        { "one capital", "Art_json" },
        { "longer", "art_json_" },
        { "library file name", "common.json" },
        { "empty", "" },
        { "null", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        int size = -1;
        EXPECT_EQ (VellamorResources::getNamedResource (c.name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

//==============================================================================
// Pictures: each of the 66 PNGs decodes at its listed size, 8 bits per
// channel, RGBA except the opaque RGB panel.
TEST (ResourceTablePictures, EveryPngDecodesAtItsSizeAndKind)
{
    for (const auto& picture : pictures)
        for (int scale = 1; scale <= 3; ++scale)
        {
            const auto name = pictureResourceName (picture.baseName, scale);
            SCOPED_TRACE (name);

            int size = 0;
            const auto* bytes = VellamorResources::getNamedResource (name.c_str(), size);
            ASSERT_NE (bytes, nullptr);
            ASSERT_GT (size, 33);

            // IHDR: bit depth at byte 24, colour type at byte 25 (2 RGB, 6 RGBA).
            const auto* header = reinterpret_cast<const unsigned char*> (bytes);
            EXPECT_EQ (std::memcmp (header + 12, "IHDR", 4), 0);
            EXPECT_EQ (header[24], 8);
            EXPECT_EQ (header[25], picture.opaqueRgb ? 2 : 6);

            const auto image = juce::ImageFileFormat::loadFrom (bytes, (size_t) size);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), picture.size[scale - 1][0]);
            EXPECT_EQ (image.getHeight(), picture.size[scale - 1][1]);
            EXPECT_EQ (image.hasAlphaChannel(), ! picture.opaqueRgb);
        }
}

//==============================================================================
// The layout document: the design size, and exactly the thirty entries the
// scene is placed by, with their values.
class ProductArtDocument : public testing::Test
{
protected:
    qk::ArtStore store { productTable };
    qk::ArtKit kit = store.makeKit();

    static juce::var artDocument()
    {
        int size = 0;
        const auto* bytes = VellamorResources::getNamedResource ("art_json", size);
        return juce::JSON::parse (juce::String::fromUTF8 (bytes, size));
    }
};

TEST_F (ProductArtDocument, GivesTheDesignSizeBeforeTheLayout)
{
    const auto document = artDocument();
    auto* object = document.getDynamicObject();
    ASSERT_NE (object, nullptr);

    juce::StringArray members;
    for (const auto& property : object->getProperties())
        members.add (property.name.toString());

    members.removeString ("_comment");
    EXPECT_EQ (members, juce::StringArray ({ "design", "layout" }));
    EXPECT_EQ (kit.documents.designSize ({ 0, 0 }), std::make_pair (600, 400));
}

TEST_F (ProductArtDocument, HoldsTheThirtyLayoutEntries)
{
    const struct
    {
        const char* name;
        juce::Rectangle<float> value;
    } entries[] = {
        { "content", { 0.0f, 0.0f, 600.0f, 400.0f } },
        { "bag", { 116.41f, 75.0f, 23.44f, 62.5f } },
        { "tube", { 114.06f, 133.98f, 19.14f, 99.22f } },
        { "stand", { 71.09f, 307.81f, 69.53f, 37.89f } },
        { "wheel", { 460.94f, 225.0f, 96.09f, 110.16f } },
        { "hole", { 540.62f, 262.11f, 12.11f, 12.11f } },
        { "wheelRim", { 462.27f, 226.24f, 89.89f, 107.09f } },
        { "holePath", { 0.9067f, 76.36f, 0.0f, 0.0f } },
        { "holeCentre", { 546.82f, 268.33f, 0.0f, 0.0f } },
        { "face", { 135.94f, 149.22f, 151.95f, 116.02f } },
        { "leg0", { 116.41f, 288.28f, 16.41f, 30.47f } },
        { "leg0Split", { 125.0f, 291.02f, 0.0f, 0.0f } },
        { "leg0Inner", { 120.31f, 293.75f, 9.38f, 2.34f } },
        { "leg1", { 210.16f, 286.33f, 14.45f, 25.78f } },
        { "leg1Split", { 217.38f, 289.06f, 0.0f, 0.0f } },
        { "leg1Inner", { 212.89f, 291.41f, 8.98f, 2.34f } },
        { "leg2", { 380.47f, 328.52f, 21.48f, 46.09f } },
        { "leg2Split", { 390.82f, 331.25f, 0.0f, 0.0f } },
        { "leg2Inner", { 384.38f, 336.72f, 12.89f, 2.34f } },
        { "leg3", { 529.69f, 326.17f, 19.53f, 25.39f } },
        { "leg3Split", { 539.84f, 328.91f, 0.0f, 0.0f } },
        { "leg3Inner", { 532.81f, 331.25f, 14.06f, 2.34f } },
        { "headPivot", { 125.0f, 291.02f, 0.0f, 0.0f } },
        { "bed", { 116.41f, 159.77f, 438.28f, 214.84f } },
        { "pivot", { 509.77f, 280.47f, 0.0f, 0.0f } },
        { "tiltDegrees", { 5.0f, 0.0f, 0.0f, 0.0f } },
        { "hook", { 126.95f, 74.22f, 0.0f, 0.0f } },
        { "tubeTop", { 128.91f, 135.55f, 0.0f, 0.0f } },
        { "tubeEnd", { 118.36f, 235.16f, 0.0f, 0.0f } },
        { "logo", { 550.0f, 350.0f, 44.0f, 44.0f } },
    };

    const auto layout = artDocument()["layout"];
    ASSERT_NE (layout.getDynamicObject(), nullptr);
    EXPECT_EQ (layout.getDynamicObject()->getProperties().size(), 30);

    const juce::Rectangle<float> absent { -1.0f, -1.0f, -1.0f, -1.0f };

    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.name);
        EXPECT_EQ (layout[entry.name].size(), 4);
        EXPECT_EQ (kit.documents.layoutRect (entry.name, absent), entry.value);
    }

    // The fallback knob and bed mark take the editor's own defaults.
    EXPECT_FALSE (kit.documents.hasLayout ("tilt"));
    EXPECT_FALSE (kit.documents.hasLayout ("mark"));
}

//==============================================================================
// The art store made from the table: "common" then "art", so the product's
// document wins where both speak, and 22 pictures, each in three scales.
TEST_F (ProductArtDocument, StoreLoadsCommonThenArtAndTwentyTwoPicturesInThreeScales)
{
    EXPECT_EQ (kit.documents.size(), 2);
    EXPECT_TRUE (kit.documents.lookup ("_comment")[0].toString().startsWith ("Vellamor scene layout"));
    EXPECT_EQ (kit.documents.frameCount ("lamp", 0), 3);
    EXPECT_EQ (kit.panel, store.find ("panel"));

    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.baseName);
        const auto* image = store.find (picture.baseName);
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->maxScale(), 3);

        for (int scale = 1; scale <= 3; ++scale)
            EXPECT_EQ (image->imageAt (scale).getWidth(), picture.size[scale - 1][0]);
    }

    for (const auto* notAPicture : { "art", "common", "charset", "knob", "face6" })
        EXPECT_EQ (store.find (notAPicture), nullptr) << notAPicture;
}

} // namespace
