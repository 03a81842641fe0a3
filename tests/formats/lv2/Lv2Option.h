#pragma once

#include <cstring>
#include <string>
#include <vector>

/** One entry of the options a host passes at instantiation, spelt out byte
    for byte so a test can pass whatever a real host passes, mistakes
    included: the size given to the plug-in is the number of value bytes,
    whatever the type claims. */
struct Lv2Option
{
    std::string key;
    std::string type;
    std::vector<unsigned char> value;

    /** An option holding the bytes of a value of any width, e.g. an int64_t
        under atom:Int as a host that stores its lengths in size_t sends it. */
    template <typename Value>
    static Lv2Option of (std::string keyUri, std::string typeUri, Value v)
    {
        Lv2Option option { std::move (keyUri), std::move (typeUri), std::vector<unsigned char> (sizeof (Value)) };
        std::memcpy (option.value.data(), &v, sizeof (Value));
        return option;
    }
};
