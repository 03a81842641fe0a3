#pragma once

#include "formats/clap/ClapApi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/** A host's output stream into memory, taking at most chunk bytes per call
    and failing from the failAtCall-th call on (0-based; < 0: never). */
class ClapTestOutputStream
{
public:
    explicit ClapTestOutputStream (size_t chunk = SIZE_MAX, int failAtCall = -1);

    ClapTestOutputStream (const ClapTestOutputStream&) = delete; // the stream points at this object

    const clap_ostream_t* get() const noexcept { return &stream; }

    std::vector<uint8_t> bytes;
    int calls = 0;

private:
    size_t chunk;
    int failAtCall;
    clap_ostream_t stream;
};

/** A host's input stream over bytes, giving at most chunk bytes per call and
    reporting an error from the failAtCall-th call on (< 0: never). */
class ClapTestInputStream
{
public:
    explicit ClapTestInputStream (std::vector<uint8_t> bytesToRead, size_t chunk = SIZE_MAX, int failAtCall = -1);

    ClapTestInputStream (const ClapTestInputStream&) = delete; // the stream points at this object

    const clap_istream_t* get() const noexcept { return &stream; }

    int calls = 0;

private:
    std::vector<uint8_t> bytes;
    size_t position = 0;
    size_t chunk;
    int failAtCall;
    clap_istream_t stream;
};
