#include "tests/editor/RenderCheck.h"

namespace RenderCheck
{
namespace
{
// A channel step this large counts as a different pixel.
constexpr int channelTolerance = 8;

// Share of pixels that may differ from a reference (text and anti-aliasing
// may move by a pixel with another rasteriser build).
constexpr double differingShare = 0.0005;

int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

juce::File referenceFile (const juce::String& name)
{
    return juce::File (VELLAMOR_REFERENCE_DIR).getChildFile (name + ".png");
}

bool writePng (const juce::Image& picture, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
}
} // namespace

juce::File save (const juce::Image& picture, const juce::String& name)
{
    const auto file = juce::File (VELLAMOR_RENDER_DIR).getChildFile (name + ".png");
    writePng (picture, file);
    return file;
}

juce::String compareWithReference (const juce::Image& picture, const juce::String& name)
{
    const auto reference = referenceFile (name);

    if (juce::SystemStats::getEnvironmentVariable ("VELLAMOR_UPDATE_REFERENCES", {}) == "1")
        return writePng (picture, reference) ? juce::String() : "could not write " + reference.getFullPathName();

    const auto expected = juce::ImageFileFormat::loadFrom (reference);

    if (! expected.isValid())
    {
        save (picture, name);
        return "no reference picture " + reference.getFullPathName() + " (run with VELLAMOR_UPDATE_REFERENCES=1)";
    }

    if (expected.getBounds() != picture.getBounds())
    {
        save (picture, name);
        return "size " + picture.getBounds().toString() + " instead of " + expected.getBounds().toString();
    }

    juce::Image difference (juce::Image::RGB, picture.getWidth(), picture.getHeight(), true);
    int differing = 0, worst = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto distance = channelDistance (picture.getPixelAt (x, y), expected.getPixelAt (x, y));
            worst = juce::jmax (worst, distance);

            if (distance > channelTolerance)
            {
                ++differing;
                difference.setPixelAt (x, y, juce::Colours::white);
            }
            else if (distance > 0)
            {
                difference.setPixelAt (x, y, juce::Colours::darkgrey);
            }
        }

    const auto allowed = (int) (differingShare * picture.getWidth() * picture.getHeight());

    if (differing <= allowed)
        return {};

    const auto actualFile = save (picture, name);
    save (difference, name + "-diff");
    return juce::String (differing) + " pixels differ (at most " + juce::String (allowed) + " may; largest step " + juce::String (worst) + "); see " + actualFile.getFullPathName();
}

int countChangesOutside (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& allowed)
{
    int count = 0;

    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! allowed.containsPoint ({ x, y }))
                ++count;

    return count;
}

int countChanges (const juce::Image& before, const juce::Image& after)
{
    return countChangesOutside (before, after, {});
}

juce::Array<juce::Point<int>> pixelsOf (const juce::Image& picture, juce::Colour colour)
{
    juce::Array<juce::Point<int>> found;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) == colour)
                found.add ({ x, y });

    return found;
}
} // namespace RenderCheck
