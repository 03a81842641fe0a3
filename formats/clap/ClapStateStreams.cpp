/*
 * Moves a state block through the host's CLAP streams, looping because a call may move fewer bytes
 * than asked.
 */
#include "formats/clap/ClapStateStreams.h"

namespace
{
constexpr size_t chunkSize = 4096;
// 16 << 20 is 16,777,216 bytes.
constexpr size_t largestState = 16u << 20; // far beyond any real state block
} // namespace

bool ClapStateStreams::writeAll (const clap_ostream_t& stream, const void* data, size_t size)
{
    if (stream.write == nullptr)
        return false;

    const auto* bytes = static_cast<const char*> (data);

    for (size_t done = 0; done < size;)
    {
        const auto written = stream.write (&stream, bytes + done, static_cast<uint64_t> (size - done));

        // 0 would loop for ever: a stream that takes nothing has failed.
        if (written <= 0 || static_cast<uint64_t> (written) > size - done)
            return false;

        done += static_cast<size_t> (written);
    }

    return true;
}

bool ClapStateStreams::readAll (const clap_istream_t& stream, juce::MemoryBlock& destination)
{
    if (stream.read == nullptr)
        return false;

    // Not appending, so whatever destination held before is replaced by what is read.
    juce::MemoryOutputStream collected (destination, false);
    char chunk[chunkSize];

    for (;;)
    {
        const auto read = stream.read (&stream, chunk, sizeof (chunk));

        if (read == 0)
            break;

        if (read < 0 || static_cast<uint64_t> (read) > sizeof (chunk))
            return false;

        collected.write (chunk, static_cast<size_t> (read));

        // Checked after each chunk, so the data may pass the limit by up to 4096 bytes before the
        // read is refused.
        if (collected.getDataSize() > largestState)
            return false;
    }

    collected.flush();
    // An empty stream reads as failure.
    return collected.getDataSize() > 0;
}
