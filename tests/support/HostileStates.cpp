/*
 * Builds state blocks that loading code must survive: JUCE binary-XML blocks whose length header
 * may be true or false, plain text, random bytes, deep nesting and attribute texts that are not
 * finite or out of range. refusedBlocks gives fixed cases that must change nothing. fuzzCases
 * derives cases from a valid block: every truncation, bit flips, random data and hostile attribute
 * texts. All randomness comes from seeded std::mt19937, so one seed always gives the same cases.
 */
#include "tests/support/HostileStates.h"

#include <cstdlib>
#include <random>

namespace hostile_states
{
namespace
{
// Written as the first four bytes of every block this file builds.
constexpr uint32_t xmlBlockMagic = 0x21324356;

// Deep enough to overflow an 8 MB stack in a parser that recurses per element.
constexpr int crashingDepth = 35000;

// Lowest byte first: 0x11223344 becomes 44 33 22 11.
void putLittleEndian (Bytes& block, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back (static_cast<uint8_t> (value >> shift));
}

// The declared length is written unchecked against the text, so headers can lie; the block is 8
// header bytes, the text, then a zero.
Bytes withDeclaredLength (const std::string& text, uint32_t declaredLength)
{
    Bytes block;
    putLittleEndian (block, xmlBlockMagic);
    putLittleEndian (block, declaredLength);
    block.insert (block.end(), text.begin(), text.end());
    block.push_back (0);
    return block;
}

Bytes randomBytes (std::mt19937& random, size_t size)
{
    Bytes bytes (size);
    for (auto& b : bytes)
        b = static_cast<uint8_t> (random() & 0xff);
    return bytes;
}

// No header and no terminating zero.
Bytes plainText (const std::string& text)
{
    return Bytes (text.begin(), text.end());
}

const std::string stateText = "<STATE pivotHz=\"500\"><PARAM id=\"tilt\" value=\"1\"/></STATE>";
} // namespace

Bytes xmlBlock (const std::string& text)
{
    return withDeclaredLength (text, static_cast<uint32_t> (text.size()));
}

Bytes stateBlock (const std::string& tiltText, const std::string& pivotText)
{
    // An empty pivot text leaves the attribute out.
    const auto pivot = pivotText.empty() ? std::string() : " pivotHz=\"" + pivotText + "\"";
    return xmlBlock ("<STATE" + pivot + "><PARAM id=\"tilt\" value=\"" + tiltText + "\"/></STATE>");
}

std::string nestedText (int depth)
{
    std::string text = "<STATE>";
    // Each level adds "<a>" and "</a>", seven characters; depth 2 gives 14 plus the 15 of the root
    // tags.
    text.reserve (static_cast<size_t> (depth) * 7 + 16);
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</STATE>";
}

std::vector<std::string> nonFiniteTilts()
{
    return { "nan", "NaN", "-nan", "inf", "-inf" };
}

std::vector<Case> refusedBlocks (const Bytes& valid)
{
    // A fixed seed keeps these random bytes the same on every run.
    std::mt19937 random (20261213);
    // Strips the 8-byte header and the trailing zero, so valid must be a block built by xmlBlock.
    const auto text = std::string (valid.begin() + 8, valid.end() - 1);

    return {
        { "random bytes", randomBytes (random, 300) },
        { "a foreign root", xmlBlock ("<OTHER pivotHz=\"300\"><PARAM id=\"tilt\" value=\"-2\"/></OTHER>") },
        { "a header longer than the block", withDeclaredLength (text, static_cast<uint32_t> (text.size() + 40)) },
        { "a header that cuts the text", withDeclaredLength (text, static_cast<uint32_t> (text.size() / 2)) },
        { "a header of 2^32 - 1", withDeclaredLength (text, 0xffffffffu) },
        { "plain XML text", plainText (stateText) },
        { "a DTD entity that refers to itself", xmlBlock ("<!DOCTYPE STATE [<!ENTITY e \"&e;\">]><STATE pivotHz=\"&e;\"><PARAM id=\"tilt\" value=\"1\"/></STATE>") },
        { "nesting 35,000 deep", xmlBlock (nestedText (crashingDepth)) },
        { "nesting 35,000 deep in plain text", plainText (nestedText (crashingDepth)) },
    };
}

std::vector<Case> fuzzCases (const Bytes& valid, uint32_t seed)
{
    std::mt19937 random (seed);
    std::vector<Case> cases;

    // Lengths 0 to size minus 1: every proper prefix, never the whole block.
    for (size_t length = 0; length < valid.size(); ++length)
        cases.push_back ({ "cut to " + std::to_string (length) + " bytes", Bytes (valid.begin(), valid.begin() + static_cast<std::ptrdiff_t> (length)) });

    for (int i = 0; i < 150; ++i)
    {
        auto flipped = valid;
        // One to three flips per case.
        const auto flips = 1 + random() % 3;
        std::string name = "bits flipped:";

        for (uint32_t f = 0; f < flips; ++f)
        {
            // A bit index over the whole block: bit 19 flips bit 3 of byte 2. The same bit may be
            // drawn twice and flip back.
            const auto bit = random() % (flipped.size() * 8);
            flipped[bit / 8] = static_cast<uint8_t> (flipped[bit / 8] ^ (1u << (bit % 8)));
            name += " " + std::to_string (bit);
        }

        cases.push_back ({ name, flipped });
    }

    for (int i = 0; i < 20; ++i)
    {
        // Sizes from 1 to 400 bytes.
        auto bytes = randomBytes (random, 1 + random() % 400);

        // Half of them behind a well-formed header, so they reach the parser.
        if (i % 2 == 0)
            bytes = xmlBlock (std::string (bytes.begin(), bytes.end()));

        cases.push_back ({ "random bytes " + std::to_string (i), bytes });
    }

    const std::vector<std::string> hostileNumbers { "nan", "NaN", "-nan", "inf", "-inf", "1e30", "-1e30", "1e39", "-5", "5", "loud", "", "0x10", "2.0000001", "1e-45" };

    // Each tilt text uses the default pivot text "500".
    for (const auto& tilt : hostileNumbers)
        cases.push_back ({ "tilt \"" + tilt + "\"", stateBlock (tilt) });

    // The empty text in the list leaves the pivot attribute out altogether.
    for (const auto& pivot : hostileNumbers)
        cases.push_back ({ "pivot \"" + pivot + "\"", stateBlock ("-1.5", pivot) });

    // Runs up to the depth used in refusedBlocks.
    for (const auto depth : { 2, 100, 1000, 30000, crashingDepth })
        cases.push_back ({ "nesting " + std::to_string (depth) + " deep", xmlBlock (nestedText (depth)) });

    return cases;
}

uint32_t fuzzSeed()
{
    if (const auto* text = std::getenv ("VELLAMOR_FUZZ_SEED"))
        return static_cast<uint32_t> (std::strtoul (text, nullptr, 10));

    return 5381;
}
} // namespace hostile_states
