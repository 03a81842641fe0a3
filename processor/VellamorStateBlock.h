#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Reading a saved state block: the one place that decides whether bytes a
    host hands over are a state of ours. Hosts pass whatever their project
    file holds, so the bytes may be damaged, foreign or hostile; nothing here
    trusts them. [any thread but the audio thread]
*/
namespace VellamorStateBlock
{
/** The tree that a block of JUCE's binary XML (what copyXmlToBinary writes)
    holds, or an invalid tree when the block is not a state whose root is
    stateType: no such header, shorter than its header says, not UTF-8, not
    well-formed, nested deeper than any state of ours could be, carrying a
    DTD, text content or an attribute twice, or with another root. */
juce::ValueTree read (const void* data, int sizeInBytes, const juce::Identifier& stateType);
} // namespace VellamorStateBlock
