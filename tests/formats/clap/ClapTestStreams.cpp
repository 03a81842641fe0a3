/*
 * In-memory CLAP streams that let state tests cap how many bytes each call moves and make every
 * call fail from a chosen call index onward. Each constructor points ctx at its own object so the
 * captureless callbacks can reach it, and the object must outlive any use of the stream.
 */
#include "tests/formats/clap/ClapTestStreams.h"

#include <algorithm>
#include <cstring>

ClapTestOutputStream::ClapTestOutputStream (size_t chunkSize, int failAt)
    : chunk (chunkSize)
    , failAtCall (failAt)
{
    stream.ctx = this;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ClapTestOutputStream*> (s->ctx);

        // calls counts failed calls too; with failAt 2, calls 0 and 1 succeed and every later call
        // returns -1.
        if (const auto call = self.calls++; self.failAtCall >= 0 && call >= self.failAtCall)
            return -1;

        // A short write is reported as its byte count, so the plug-in must keep writing the rest
        // itself.
        const auto n = static_cast<size_t> (std::min<uint64_t> (size, self.chunk));
        const auto* data = static_cast<const uint8_t*> (buffer);
        self.bytes.insert (self.bytes.end(), data, data + n);
        return static_cast<int64_t> (n);
    };
}

ClapTestInputStream::ClapTestInputStream (std::vector<uint8_t> bytesToRead, size_t chunkSize, int failAt)
    : bytes (std::move (bytesToRead))
    , chunk (chunkSize)
    , failAtCall (failAt)
{
    stream.ctx = this;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ClapTestInputStream*> (s->ctx);

        if (const auto call = self.calls++; self.failAtCall >= 0 && call >= self.failAtCall)
            return -1;

        // Once the bytes run out, n is zero and the read returns 0, which CLAP treats as end of
        // stream.
        const auto n = std::min ({ static_cast<size_t> (size), self.chunk, self.bytes.size() - self.position });

        // The copy is skipped when there is nothing to move, so the buffer is not touched.
        if (n > 0)
            std::memcpy (buffer, self.bytes.data() + self.position, n);
        self.position += n;
        return static_cast<int64_t> (n);
    };
}
