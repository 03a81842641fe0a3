#pragma once

#include "tests/formats/lv2/Lv2Bundle.h"
#include "tests/formats/lv2/Lv2Option.h"

#include <lv2/atom/forge.h>
#include <lv2/options/options.h>

#include <cstdint>
#include <vector>

/** One instance of an LV2 plug-in, hosted the way a real host does it: the
    features urid:map, urid:unmap, options (in the layout the test gives) and
    bufs:boundedBlockLength, every port connected to a buffer of the host's
    own, events for the next block forged into the input sequence.

    Every buffer is made in the constructor, sized for the longest block the
    host will run, so nothing here allocates between instantiation and
    destruction: queuePatchSet, prepareBlock and runBlock touch only memory
    that exists already, on the calling thread (the host's audio thread). */
class Lv2TestHost
{
public:
    /** Makes the features and every port's buffer; maxBlockFrames sizes the
        audio buffers, whatever the options tell the plug-in. */
    Lv2TestHost (const Lv2Bundle& bundle, double sampleRate, uint32_t maxBlockFrames, const std::vector<Lv2Option>& options);
    ~Lv2TestHost();

    Lv2TestHost (const Lv2TestHost&) = delete;
    Lv2TestHost& operator= (const Lv2TestHost&) = delete;

    /** Instantiates the plug-in and connects its ports; false when the
        plug-in refuses (its instantiate returns NULL). The host allocates
        here only for URIs that no instance has mapped before, lilv a
        little: the rest is the plug-in's own. */
    bool instantiate();

    bool isInstantiated() const noexcept { return instance != nullptr; }

    /** The URID the plug-in sees for a URI. Maps, so not on the audio thread. */
    LV2_URID map (const char* uri) { return urids.map (uri); }

    void activate();

    /** The lv2:enabled port: false asks the plug-in to bypass. */
    void setEnabled (bool shouldProcess);

    /** Adds a patch:Set of a property to a plain float value at a frame of
        the next block. Frames must not decrease within a block; false when
        the sequence is full. */
    bool queuePatchSet (uint32_t frame, LV2_URID property, float value);

    /** Copies one block of input, a pointer per audio input, into the input
        ports and readies the event ports for the next runBlock(). */
    void prepareBlock (const float* const* inputs, uint32_t numFrames);

    /** Runs the prepared block: lilv_instance_run and nothing else. */
    void runBlock();

    /** prepareBlock and runBlock together. */
    void process (const float* const* inputs, uint32_t numFrames);

    size_t getNumAudioInputs() const noexcept { return audioInputs.size(); }
    size_t getNumAudioOutputs() const noexcept { return audioOutputs.size(); }

    /** An output port's buffer; the last block's samples come first. */
    const float* getOutput (size_t channel) const noexcept { return audioOutputs[channel]->data(); }

private:
    void startInputSequence();

    const Lv2Bundle& bundle;
    const double sampleRate;
    const uint32_t maxFrames;
    UridTable& urids;

    // The option values and the array that points into them stay alive for
    // the instance's life: a plug-in may read them later.
    std::vector<std::vector<unsigned char>> optionValues;
    std::vector<LV2_Options_Option> optionArray;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featurePointers;

    // One buffer per port, by port index; each kind of port uses its own.
    std::vector<void*> portData;
    std::vector<std::vector<float>> audioBuffers;
    std::vector<float> controlValues;
    std::vector<std::vector<uint64_t>> atomBuffers; // 64-bit words keep atoms aligned

    std::vector<std::vector<float>*> audioInputs, audioOutputs;
    LV2_Atom_Sequence* eventsIn = nullptr;
    LV2_Atom* eventsOut = nullptr;
    uint32_t eventsInCapacity = 0, eventsOutCapacity = 0;
    float* enabled = nullptr;

    LV2_Atom_Forge forge {};
    LV2_Atom_Forge_Frame sequenceFrame {};
    bool sequenceOpen = false;
    LV2_URID atomChunk = 0, patchSet = 0, patchProperty = 0, patchValue = 0;

    uint32_t preparedFrames = 0;
    LilvInstance* instance = nullptr;
    bool active = false;
};
