#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** State blocks as a damaged project or a hostile host hands them over, for
    the tests that feed them to the built binaries through each format. Plain
    C++, so that hosts with and without JUCE share the one set.
*/
namespace hostile_states
{
using Bytes = std::vector<uint8_t>;

struct Case
{
    std::string name;
    Bytes block;
};

/** JUCE's binary XML around a text, as copyXmlToBinary writes it: a magic
    number, the text's length, the text and a terminating zero. */
Bytes xmlBlock (const std::string& text);

/** A state of ours whose attributes carry the given texts; an empty pivot
    text leaves the attribute out. */
Bytes stateBlock (const std::string& tiltText, const std::string& pivotText = "500");

/** Plain XML text nested `depth` elements deep below the root STATE. */
std::string nestedText (int depth);

/** Tilt texts that read as numbers that are not finite. */
std::vector<std::string> nonFiniteTilts();

/** Blocks that are no state of ours and must change nothing: random bytes,
    foreign roots, headers whose length lies, text without a header, a DTD
    whose entity refers to itself, and nesting deep enough to exhaust the
    stack of a parser that recurses per element. */
std::vector<Case> refusedBlocks (const Bytes& valid);

/** Some hundreds of seeded cases around a valid block: every truncation,
    bit flips, random bytes, hostile texts for the tilt and the pivot, and
    deep nesting. The same seed gives the same cases. */
std::vector<Case> fuzzCases (const Bytes& valid, uint32_t seed);

/** The seed for a fuzz run: VELLAMOR_FUZZ_SEED when set, else a fixed one. */
uint32_t fuzzSeed();
} // namespace hostile_states
