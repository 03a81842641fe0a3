#include "qk/ResourceName.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    const char* variableName;
    const char* baseName;
    int scale;
    const char* extension;
};

// Names that follow the convention: scale suffixes with and without the
// underscore, stems too short to carry a suffix, extensions in any case.
TEST (ParseResourceName, SplitsBaseScaleAndExtension)
{
    const NameCase cases[] = {
        { "bag2x_png", "bag", 2, "png" },
        { "face01x_png", "face0", 1, "png" },
        { "leg0Inner3x_png", "leg0Inner", 3, "png" },
        { "art_json", "art", 1, "json" },
        { "charset_json", "charset", 1, "json" },
        { "bag_2x_png", "bag", 2, "png" },  // underscore form first, not base "bag_"
        { "r2x_png", "r", 2, "png" },       // a short base is still read as a suffix
        { "2x_png", "2x", 1, "png" },       // a stem of two characters keeps its "2x"
        { "a_1x_png", "a", 1, "png" },      // the underscore form has no length limit
        { "bag4x_png", "bag4x", 1, "png" }, // scales above 3 are part of the name
        { "bag0x_png", "bag0x", 1, "png" },
        { "bag2X_png", "bag2X", 1, "png" },   // only a lower-case x marks a scale
        { "Panel1x_PNG", "Panel", 1, "png" }, // extension lowered, base kept
        { "a_b_c", "a_b", 1, "c" },           // only the last underscore splits
        { "art2x_json", "art", 2, "json" },
        { "logo_", "logo", 1, "" },
        { "b\xc3\xa4r2x_png", "b\xc3\xa4r", 2, "png" }, // positions count characters, not bytes
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.variableName);
        juce::String base, extension;
        int scale = -7;

        ASSERT_TRUE (qk::parseResourceName (juce::String::fromUTF8 (c.variableName), base, scale, extension));
        EXPECT_EQ (base, juce::String::fromUTF8 (c.baseName));
        EXPECT_EQ (scale, c.scale);
        EXPECT_EQ (extension, juce::String (c.extension));
    }
}

// Names without a usable underscore leave the outputs alone; a name whose
// base comes out empty is refused after writing them.
TEST (ParseResourceName, RefusesNamesWithoutUnderscoreOrBase)
{
    const char* untouched[] = { "logo", "_png", "", "_" };

    for (auto* name : untouched)
    {
        SCOPED_TRACE (name);
        juce::String base ("keep"), extension ("keep");
        int scale = -7;

        EXPECT_FALSE (qk::parseResourceName (name, base, scale, extension));
        EXPECT_EQ (base, "keep");
        EXPECT_EQ (scale, -7);
        EXPECT_EQ (extension, "keep");
    }

    juce::String base ("keep"), extension;
    int scale = -7;
    EXPECT_FALSE (qk::parseResourceName ("_2x_png", base, scale, extension));
    EXPECT_TRUE (base.isEmpty());
    EXPECT_EQ (scale, 2);
    EXPECT_EQ (extension, "png");
}
} // namespace
