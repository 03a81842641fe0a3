/*
 * Turns the reference-image comparison into a googletest assertion whose failure message is the
 * comparer's own report.
 */
#include "tests/qk/KitReference.h"

#include "tests/support/ReferenceImage.h"

testing::AssertionResult matchesReference (const juce::Image& actual, const juce::String& name, int channelTolerance, double maxMismatchFraction)
{
    ReferenceImage::Check check;
    check.referenceFolder = juce::File (QK_REFERENCE_DIR);
    check.failureFolder = juce::File (QK_PREVIEW_DIR).getChildFile ("reference-failures");
    check.channelTolerance = channelTolerance;
    check.allowedShare = maxMismatchFraction;
    check.alphaInReferences = true;

    // An empty problem string means the picture matched within the tolerances set above.
    const auto problem = ReferenceImage::compare (actual, name, check);

    if (problem.isEmpty())
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << problem;
}
