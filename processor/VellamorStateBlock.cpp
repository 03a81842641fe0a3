#include "processor/VellamorStateBlock.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr juce::uint32 xmlBlockMagic = 0x21324356; // what copyXmlToBinary writes first
constexpr int headerSize = 8;                      // the magic number, then the text's length

// JUCE's XML parser goes one level deeper in its recursion for every nested
// element and knows no limit: text nested some 35,000 elements deep (700 kB)
// runs an 8 MB thread stack out, and hosts that restore on threads with
// smaller stacks fail far sooner. Every element the parser opens starts at a
// '<' of its own in the text, so the number of '<' that do not begin a
// closing tag, a declaration or a comment bounds the depth it can reach,
// whatever else the text holds. A count that also took off the closing tags
// would be tighter but could be fooled, since the parser reads some "</" as
// text (in attribute values, in entities it does not know, while it recovers
// from errors). Our states hold two elements; 256 leaves room for any state
// the plug-in could grow into and keeps the parser's recursion to a few tens
// of kB of stack.
constexpr int maxElementOpenings = 256;

bool isNameStartThatJuceRefuses (char c) noexcept
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.' || (c & 0x80) != 0;
}

// JUCE's parser takes names of letters, digits and "_-:." but stops a debug
// build when one starts with a digit, '-' or '.'. No name of ours does, so
// such a name refuses the text before the parser sees it. Tag names are
// checked after every '<', wherever it stands; attribute names where the
// parser reads them, following it into a tag, into a value quoted after
// '=', and out of the tag at the first character it does not expect there.
bool hasNameJuceRefuses (const char* text) noexcept
{
    enum class Mode
    {
        content,
        tag,
        afterEquals,
        quoted
    };

    auto mode = Mode::content;
    auto nameMayStart = false;
    char quote = 0;

    for (auto* p = text; *p != 0; ++p)
    {
        const auto c = *p;

        if (c == '<' && p[1] != '/' && p[1] != '!' && p[1] != '?')
        {
            auto* name = p + 1;
            while (isSpace (*name))
                ++name;

            if (isNameStartThatJuceRefuses (*name))
                return true;

            if (mode != Mode::quoted)
            {
                mode = Mode::tag;
                nameMayStart = false;
            }

            continue;
        }

        switch (mode)
        {
            case Mode::content:
                break;

            case Mode::tag:
                if (isSpace (c))
                {
                    nameMayStart = true;
                }
                else if (isNameChar (c))
                {
                    if (nameMayStart && isNameStartThatJuceRefuses (c))
                        return true;

                    nameMayStart = false;
                }
                else if (c == '=')
                {
                    mode = Mode::afterEquals;
                }
                else
                {
                    mode = Mode::content; // '>', "/>" or a character that ends the tag in error
                }
                break;

            case Mode::afterEquals:
                if (c == '"' || c == '\'')
                {
                    quote = c;
                    mode = Mode::quoted;
                }
                else if (! isSpace (c))
                {
                    mode = Mode::content;
                }
                break;

            case Mode::quoted:
                if (c == quote)
                {
                    mode = Mode::tag;
                    nameMayStart = true;
                }
                break;
        }
    }

    return false;
}

// The text exactly as the parser will read it: after JUCE's UTF-8 decoding
// and encoding again, so an over-long encoding cannot hide a '<' from the count.
bool isSafeToParse (const juce::String& text)
{
    // A DTD's entities expand into elements, and into each other, out of
    // sight of any count over the text; our states never carry one.
    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return false;

    const auto* utf8 = text.toRawUTF8();
    auto openings = 0;

    for (auto* p = utf8; *p != 0; ++p)
        if (*p == '<' && p[1] != '/' && p[1] != '?' && p[1] != '!' && ++openings > maxElementOpenings)
            return false;

    return ! hasNameJuceRefuses (utf8);
}

// A ValueTree has no place for text content; JUCE would drop it with an assertion.
bool hasTextContent (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
        if (child->isTextElement() || hasTextContent (*child))
            return true;

    return false;
}

// An attribute given twice would be read as its first value and written back
// as its last.
bool repeatsAProperty (const juce::ValueTree& tree)
{
    std::vector<juce::String> names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.push_back (tree.getPropertyName (i).toString());

    std::sort (names.begin(), names.end());
    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return true;

    for (const auto& child : tree)
        if (repeatsAProperty (child))
            return true;

    return false;
}
} // namespace

juce::ValueTree VellamorStateBlock::read (const void* data, int sizeInBytes, const juce::Identifier& stateType)
{
    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
        return {};

    // JUCE's parser accepts a cut-off document and returns what it could
    // read, which would reset every parameter the cut removed: a block
    // shorter than the text length its header declares is unreadable.
    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength == 0 || declaredLength > static_cast<juce::uint32> (sizeInBytes - headerSize))
        return {};

    const auto* utf8 = static_cast<const char*> (data) + headerSize;
    const auto length = static_cast<int> (declaredLength);

    if (! juce::CharPointer_UTF8::isValidString (utf8, length))
        return {};

    const auto text = juce::String::fromUTF8 (utf8, length);

    if (! isSafeToParse (text))
        return {};

    const auto xml = juce::parseXML (text);

    // Tag names are compared exactly; hasTagName would let "state" pass.
    if (xml == nullptr || xml->getTagName() != stateType.toString() || hasTextContent (*xml))
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    return repeatsAProperty (tree) ? juce::ValueTree() : tree;
}
