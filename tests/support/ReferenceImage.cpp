/*
 * Compares a rendered image pixel by pixel against a stored PNG reference. When the update
 * environment variable is set, it writes the reference from the image instead. A failure yields a
 * message and leaves the actual image in the failure folder, plus a difference map when the sizes
 * agree; a match yields an empty string. writePng serves both the update path and the failure
 * output.
 */
#include "tests/support/ReferenceImage.h"

namespace ReferenceImage
{
namespace
{
bool updating()
{
    // Only the exact value "1" turns updating on; any other value, or an unset variable, compares
    // as usual.
    return juce::SystemStats::getEnvironmentVariable ("VELLAMOR_UPDATE_REFERENCES", {}) == "1";
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    // Takes the largest absolute difference over the four channels: (200,10,10,255) against
    // (195,14,10,255) gives 5.
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}
} // namespace

juce::String compare (const juce::Image& actual, const juce::String& name, const Check& check)
{
    const auto referenceFile = check.referenceFolder.getChildFile (name + ".png");
    const auto actualFile = check.failureFolder.getChildFile (name + "-actual.png");

    if (updating())
    {
        // With alphaInReferences an opaque image is still written as ARGB, keeping the suite's
        // references in one format.
        const auto written = check.alphaInReferences ? actual.convertedToFormat (juce::Image::ARGB) : actual;
        return writePng (written, referenceFile) ? juce::String() : "could not write " + referenceFile.getFullPathName();
    }

    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);

    if (! reference.isValid())
    {
        writePng (actual, actualFile);
        return name + ": no reference picture " + referenceFile.getFullPathName() + " (VELLAMOR_UPDATE_REFERENCES=1 writes it); actual in " + check.failureFolder.getFullPathName();
    }

    // Differing sizes end the comparison here, so no difference image is written in that case.
    if (reference.getBounds() != actual.getBounds())
    {
        writePng (actual, actualFile);
        return name + ": size " + juce::String (actual.getWidth()) + "x" + juce::String (actual.getHeight()) + ", reference " + juce::String (reference.getWidth()) + "x" + juce::String (reference.getHeight()) + "; actual in " + check.failureFolder.getFullPathName();
    }

    // Cleared to black, so exact matches stay black, pixels past the tolerance turn red and
    // smaller differences become grey.
    juce::Image difference (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    int mismatches = 0;
    int worst = 0;

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const int distance = channelDistance (actual.getPixelAt (x, y), reference.getPixelAt (x, y));
            worst = juce::jmax (worst, distance);

            if (distance > check.channelTolerance)
            {
                ++mismatches;
                difference.setPixelAt (x, y, juce::Colours::red);
            }
            else if (distance > 0)
            {
                // The grey rises with distance up to half brightness: distance 4 at tolerance 8
                // gives level 0.25. With tolerance 0, any nonzero distance is taken by the red
                // branch first, so this division never sees zero.
                difference.setPixelAt (x, y, juce::Colour::greyLevel ((float) distance / (float) check.channelTolerance * 0.5f));
            }
        }
    }

    // Share times pixel count: 0.001 of 200 x 100 allows 20 mismatches. With the default share of
    // 0, a single mismatching pixel fails.
    const auto allowed = check.allowedShare * (double) (actual.getWidth() * actual.getHeight());

    if ((double) mismatches <= allowed)
        return {};

    writePng (actual, actualFile);
    writePng (difference, check.failureFolder.getChildFile (name + "-difference.png"));

    return name + ": " + juce::String (mismatches) + " pixels differ by more than " + juce::String (check.channelTolerance) + " (allowed " + juce::String (allowed) + ", worst " + juce::String (worst) + "); actual and difference in " + check.failureFolder.getFullPathName();
}

bool writePng (const juce::Image& picture, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // Deleted first so the stream writes a fresh file rather than adding to the old one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
}
} // namespace ReferenceImage
