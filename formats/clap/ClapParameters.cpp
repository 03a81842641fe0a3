/*
 * Maps the processor's parameters to CLAP ids and converts between JUCE's normalised 0..1 values
 * and the plain values that hosts see. The constructor fills the entry table once, in parameter
 * order. After that, the host queries (info, value, text) and applyHostValue only read the table,
 * through find and through the toPlain/toNormalised pair. The cookie handed out by getInfo is the
 * parameter pointer, which lets applyHostValue skip the id search when the host returns it.
 */
#include "formats/clap/ClapParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Accepts an optional sign, then an optional '.', then a digit: "-.5 dB" and "12%" pass, while
// "off" and "+x" fail.
bool startsWithNumber (const juce::String& text)
{
    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    if (*p == '.')
        ++p;

    return juce::CharacterFunctions::isDigit (*p);
}

bool isIntegral (float x) noexcept
{
    // A whole number matches its own floor: 1.0 passes, 0.5 does not.
    return std::floor (x) == x;
}
} // namespace

//==============================================================================
clap_id ClapParameters::idForParameterId (const juce::String& parameterId) noexcept
{
    // 32-bit FNV-1a over the UTF-8 bytes.
    uint32_t hash = 2166136261u;

    for (auto p = parameterId.toRawUTF8(); *p != 0; ++p)
    {
        hash ^= static_cast<uint8_t> (*p);
        hash *= 16777619u;
    }

    // The hash never equals CLAP_INVALID_ID, so every parameter gets a usable id; a hash landing
    // on it is moved one below.
    return hash == CLAP_INVALID_ID ? CLAP_INVALID_ID - 1 : hash;
}

ClapParameters::ClapParameters (juce::AudioProcessor& processorToDescribe)
    : processor (processorToDescribe)
{
    const auto& parameters = processor.getParameters();
    // Reserving up front keeps the entries' addresses fixed while the table is filled; find
    // returns pointers into it.
    entries.reserve (static_cast<size_t> (parameters.size()));

    for (int index = 0; index < parameters.size(); ++index)
    {
        Entry entry;
        entry.parameter = parameters[index];
        entry.ranged = dynamic_cast<juce::RangedAudioParameter*> (entry.parameter);

        // Parameters with an ID string get its hash, which keeps ids stable if parameters are
        // reordered; the others fall back to their index.
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (entry.parameter))
            entry.id = idForParameterId (withId->getParameterID());
        else
            entry.id = static_cast<clap_id> (index);

        // Two IDs with one hash would make automation ambiguous.
        jassert (find (entry.id) == nullptr);
        entries.push_back (entry);
    }
}

//==============================================================================
uint32_t ClapParameters::count() const noexcept
{
    return static_cast<uint32_t> (entries.size());
}

bool ClapParameters::getInfo (uint32_t index, clap_param_info_t& info) const
{
    if (index >= entries.size())
        return false;

    const auto& entry = entries[index];
    auto* parameter = entry.parameter;

    info = {};
    info.id = entry.id;
    // The cookie is the parameter pointer; find (id, cookie) matches it directly when the host
    // echoes it back in an event.
    info.cookie = parameter;

    if (parameter->isAutomatable())
        info.flags |= CLAP_PARAM_IS_AUTOMATABLE;

    if (parameter == processor.getBypassParameter())
    {
        // The bypass parameter is always stepped, whatever its own type says.
        info.flags |= CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED;
    }
    else if (parameter->isBoolean() || (parameter->isDiscrete() && entry.ranged != nullptr && entry.ranged->getNormalisableRange().interval >= 1.0f && isIntegral (entry.ranged->getNormalisableRange().interval) && isIntegral (entry.ranged->getNormalisableRange().start)))
    {
        // CLAP's stepped values are whole numbers.
        info.flags |= CLAP_PARAM_IS_STEPPED;
    }

    parameter->getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info.name, CLAP_NAME_SIZE);
    // Unranged parameters report 0 to 1, because toPlain only clamps them.
    info.min_value = toPlain (entry, 0.0f);
    info.max_value = toPlain (entry, 1.0f);
    info.default_value = toPlain (entry, parameter->getDefaultValue());
    return true;
}

bool ClapParameters::getValue (clap_id id, double& value) const
{
    if (const auto* entry = find (id))
    {
        value = toPlain (*entry, entry->parameter->getValue());
        return true;
    }

    return false;
}

bool ClapParameters::valueToText (clap_id id, double value, char* display, uint32_t size) const
{
    const auto* entry = find (id);

    if (entry == nullptr || display == nullptr || size == 0 || ! std::isfinite (value))
        return false;

    // The text length is capped at the buffer minus its terminator, and at 1024.
    const auto text = entry->parameter->getText (toNormalised (*entry, value), static_cast<int> (std::min<uint32_t> (size - 1, 1024)));
    text.copyToUTF8 (display, size);
    return true;
}

bool ClapParameters::textToValue (clap_id id, const char* display, double& value) const
{
    const auto* entry = find (id);

    if (entry == nullptr || display == nullptr)
        return false;

    const auto text = juce::String::fromUTF8 (display).trim();

    // The parameters' own conversions read any text as some number; a host
    // must hear that text without one is not a value.
    if (! startsWithNumber (text))
        return false;

    value = toPlain (*entry, entry->parameter->getValueForText (text));
    return true;
}

//==============================================================================
void ClapParameters::applyHostValue (const clap_event_param_value_t& event) const noexcept
{
    // Non-finite host values are dropped before any lookup.
    if (! std::isfinite (event.value))
        return;

    const auto* entry = find (event.param_id, event.cookie);

    if (entry == nullptr)
        return;

    auto* parameter = entry->parameter;
    // Comparing before and after skips the notification when clamping or quantising leaves the
    // value unchanged.
    const auto before = parameter->getValue();
    parameter->setValue (toNormalised (*entry, event.value));

    // The processor reads its parameters through the values that these
    // listeners keep, so they hear the change before the audio after it.
    if (const auto after = parameter->getValue(); after != before)
        parameter->sendValueChangedMessageToListeners (after);
}

//==============================================================================
clap_id ClapParameters::idOfIndex (int parameterIndex) const noexcept
{
    // Out-of-range indices give CLAP_INVALID_ID rather than touching the table.
    return juce::isPositiveAndBelow (parameterIndex, entries.size()) ? entries[static_cast<size_t> (parameterIndex)].id
                                                                     : CLAP_INVALID_ID;
}

double ClapParameters::plainValueOfIndex (int parameterIndex, float normalised) const noexcept
{
    // Out-of-range indices yield 0.0.
    return juce::isPositiveAndBelow (parameterIndex, entries.size()) ? toPlain (entries[static_cast<size_t> (parameterIndex)], normalised)
                                                                     : 0.0;
}

//==============================================================================
// Linear searches: a handful of parameters, and nothing on the audio thread may allocate.
const ClapParameters::Entry* ClapParameters::find (clap_id id) const noexcept
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;

    return nullptr;
}

const ClapParameters::Entry* ClapParameters::find (clap_id id, void* cookie) const noexcept
{
    // A cookie matching no parameter falls through to the id search, as does a null one.
    if (cookie != nullptr)
        for (const auto& entry : entries)
            if (entry.parameter == cookie)
                return &entry;

    return find (id);
}

double ClapParameters::toPlain (const Entry& entry, float normalised) noexcept
{
    if (entry.ranged != nullptr)
        return static_cast<double> (entry.ranged->convertFrom0to1 (normalised));

    // Without a range of its own, the plain value is the normalised value clamped to 0..1.
    return static_cast<double> (juce::jlimit (0.0f, 1.0f, normalised));
}

float ClapParameters::toNormalised (const Entry& entry, double plain) noexcept
{
    if (entry.ranged != nullptr)
    {
        const auto& range = entry.ranged->getNormalisableRange();
        // The plain value is clamped to the range before converting: with a 20..20000 range, 50000
        // becomes 20000 and maps to 1.
        return entry.ranged->convertTo0to1 (juce::jlimit (range.start, range.end, static_cast<float> (plain)));
    }

    return juce::jlimit (0.0f, 1.0f, static_cast<float> (plain));
}
