#pragma once

#include "formats/clap/ClapApi.h"

#include <juce_core/juce_core.h>

/** Moving a state block through the host's streams. Hosts may read or write
    fewer bytes than asked, so both directions loop until the block is
    complete, the stream ends, or it fails. [main-thread]
*/
namespace ClapStateStreams
{
/** False when the stream fails or stops taking bytes before the block is written. */
bool writeAll (const clap_ostream_t& stream, const void* data, size_t size);

/** Reads until the end of the stream. False on a read error, an empty
    stream, or a stream larger than any state block of ours could be. */
bool readAll (const clap_istream_t& stream, juce::MemoryBlock& destination);
} // namespace ClapStateStreams
