/*
 * Compares a rendered image with a stored PNG, pixel by pixel, reporting a gtest assertion result.
 * When the update variable is "1", it writes the image as the new reference instead of comparing.
 * A pixel mismatches when its largest channel difference exceeds the tolerance, and the test fails
 * when the mismatch count exceeds the given fraction of all pixels. On failure the actual image,
 * and for a size-matched failure a difference image, are saved to a failures folder.
 */
#include "tests/qk/ReferenceImage.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool updating()
{
    // Only the exact value "1" turns updating on; any other value compares as usual.
    const auto* flag = std::getenv ("VELLAMOR_UPDATE_REFERENCES");
    return flag != nullptr && std::strcmp (flag, "1") == 0;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // A JUCE file output stream is positioned at the end of an existing file, so the old file is
    // deleted first to keep the PNG from being appended.
    file.deleteFile();

    if (auto stream = file.createOutputStream())
        return juce::PNGImageFormat().writeImageToStream (image, *stream);

    return false;
}

// The largest of the four channel differences, e.g. (10, 20, 30, 255) against (12, 25, 30, 255)
// gives 5.
int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}
} // namespace

testing::AssertionResult matchesReference (const juce::Image& actual, const juce::String& name, int channelTolerance, double maxMismatchFraction)
{
    const auto referenceFile = juce::File (QK_REFERENCE_DIR).getChildFile (name + ".png");
    const auto failureFolder = juce::File (QK_PREVIEW_DIR).getChildFile ("reference-failures");

    if (updating())
    {
        // References are always stored as ARGB, whatever the format of the rendered image.
        if (! writePng (actual.convertedToFormat (juce::Image::ARGB), referenceFile))
            return testing::AssertionFailure() << "could not write " << referenceFile.getFullPathName();

        return testing::AssertionSuccess();
    }

    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);

    if (! reference.isValid())
        return testing::AssertionFailure() << "no reference picture " << referenceFile.getFullPathName()
                                           << " (VELLAMOR_UPDATE_REFERENCES=1 writes it)";

    // A size mismatch stops before pixel reading, so only the actual image is saved.
    if (reference.getBounds() != actual.getBounds())
    {
        writePng (actual, failureFolder.getChildFile (name + "-actual.png"));
        return testing::AssertionFailure() << name << ": size " << actual.getWidth() << "x" << actual.getHeight()
                                           << ", reference " << reference.getWidth() << "x" << reference.getHeight();
    }

    juce::Image difference (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    int mismatches = 0;
    int worst = 0;

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const int distance = channelDistance (actual.getPixelAt (x, y), reference.getPixelAt (x, y));
            worst = juce::jmax (worst, distance);

            if (distance > channelTolerance)
            {
                ++mismatches;
                difference.setPixelAt (x, y, juce::Colours::red);
            }
            else if (distance > 0)
            {
                // A difference within tolerance shows as grey scaled to half brightness at the
                // limit, e.g. tolerance 4 and distance 2 give level 0.25; with tolerance 0 any
                // difference takes the red branch, so no division by zero.
                difference.setPixelAt (x, y, juce::Colour::greyLevel ((float) distance / (float) channelTolerance * 0.5f));
            }
        }
    }

    // For example, 0.01 of a 100 by 50 image allows 50 mismatching pixels.
    const auto allowed = maxMismatchFraction * (double) (actual.getWidth() * actual.getHeight());

    if ((double) mismatches <= allowed)
        return testing::AssertionSuccess();

    writePng (actual, failureFolder.getChildFile (name + "-actual.png"));
    writePng (difference, failureFolder.getChildFile (name + "-difference.png"));

    return testing::AssertionFailure() << name << ": " << mismatches << " pixels differ by more than " << channelTolerance
                                       << " (allowed " << allowed << ", worst " << worst << "); actual and difference in "
                                       << failureFolder.getFullPathName();
}
