#pragma once

#include "formats/clap/ClapApi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** The processor's parameters as CLAP sees them: stable ids, plain values in
    the parameters' own ranges, and texts through the parameters' own
    conversions.

    The table is built once on the main thread and never changes, so the
    audio thread reads it without locks. Ids are a hash of each parameter's
    ID string: automation saved by hosts refers to them, so they must not
    depend on the order of the parameters.
*/
class ClapParameters
{
public:
    explicit ClapParameters (juce::AudioProcessor& processor);

    //==============================================================================
    // [main-thread]
    uint32_t count() const noexcept;
    bool getInfo (uint32_t index, clap_param_info_t& info) const;
    bool getValue (clap_id id, double& value) const;
    bool valueToText (clap_id id, double value, char* display, uint32_t size) const;
    bool textToValue (clap_id id, const char* display, double& value) const;

    //==============================================================================
    /** Hands a host's value to the processor, so the audio that follows uses
        it. Non-finite values are ignored, others clamped to the range. An
        unchanged value notifies nobody.

        [audio-thread, or main-thread while inactive] Allocates nothing; the
        listeners that JUCE notifies are the processor's own.
    */
    void applyHostValue (const clap_event_param_value_t& event) const noexcept;

    //==============================================================================
    /** The CLAP id of the processor's parameter at this index, or CLAP_INVALID_ID. */
    clap_id idOfIndex (int parameterIndex) const noexcept;

    /** The plain value that hosts see for a normalised value of the parameter at this index. */
    double plainValueOfIndex (int parameterIndex, float normalised) const noexcept;

    /** The host's id for a parameter's ID string. */
    static clap_id idForParameterId (const juce::String& parameterId) noexcept;

private:
    struct Entry
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        juce::RangedAudioParameter* ranged = nullptr; // null when the parameter has no range of its own
        clap_id id = CLAP_INVALID_ID;
    };

    const Entry* find (clap_id id) const noexcept;
    const Entry* find (clap_id id, void* cookie) const noexcept;

    static double toPlain (const Entry& entry, float normalised) noexcept;
    static float toNormalised (const Entry& entry, double plain) noexcept;

    juce::AudioProcessor& processor;
    std::vector<Entry> entries; // in the processor's parameter order

    JUCE_DECLARE_NON_COPYABLE (ClapParameters)
};
