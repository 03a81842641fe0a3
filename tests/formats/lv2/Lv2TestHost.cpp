/*
 * Hosts one LV2 plug-in instance through lilv for the tests. The constructor reads the bundle's
 * port descriptions and builds every host-side buffer, the options array and the feature list, so
 * later calls reuse that memory. instantiate connects each port index to the buffer prepared for
 * it. For each block, queuePatchSet forges patch:Set events into an input sequence it opens when
 * needed, prepareBlock copies the audio in, closes that sequence and resets the output chunk, and
 * runBlock only calls run. The forge and sequenceOpen carry the open sequence from queuePatchSet
 * to prepareBlock, so a block's events must be queued before its prepareBlock.
 */
#include "tests/formats/lv2/Lv2TestHost.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/resize-port/resize-port.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Far more than a block of parameter changes needs; a port may ask for more.
constexpr uint32_t defaultSequenceBytes = 65536;
} // namespace

Lv2TestHost::Lv2TestHost (const Lv2Bundle& bundleToUse, double rate, uint32_t maxBlockFrames, const std::vector<Lv2Option>& options)
    : bundle (bundleToUse)
    , sampleRate (rate)
    , maxFrames (maxBlockFrames)
    , urids (bundleToUse.getUrids())
{
    const auto* plugin = bundle.getPlugin();

    // Without a plug-in every vector stays empty and instantiate refuses later.
    if (plugin == nullptr)
        return;

    // All values are copied before any pointer is taken, so the next loop points into optionValues
    // only after it has stopped growing.
    for (const auto& option : options)
        optionValues.push_back (option.value);

    // The size is the number of bytes held, not the width the type implies: an int64_t sent under
    // atom:Int gives a size of 8.
    for (size_t i = 0; i < options.size(); ++i)
        optionArray.push_back ({ LV2_OPTIONS_INSTANCE, 0, urids.map (options[i].key.c_str()),
                                 static_cast<uint32_t> (optionValues[i].size()), urids.map (options[i].type.c_str()),
                                 optionValues[i].data() });

    // An entry with key 0 and a null value ends the options array.
    optionArray.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

    // featurePointers takes the addresses of these elements, so features must not grow after this.
    // boundedBlockLength carries no data.
    features = { { LV2_URID__map, urids.getMapFeature() },
                 { LV2_URID__unmap, urids.getUnmapFeature() },
                 { LV2_OPTIONS__options, optionArray.data() },
                 { LV2_BUF_SIZE__boundedBlockLength, nullptr } };

    for (const auto& feature : features)
        featurePointers.push_back (&feature);

    // lilv passes the plug-in a null-terminated array of features.
    featurePointers.push_back (nullptr);

    // The forge maps through the shared table, so the types it writes have the ids the plug-in
    // sees.
    lv2_atom_forge_init (&forge, urids.getMapFeature());
    atomChunk = urids.map (LV2_ATOM__Chunk);
    patchSet = urids.map (LV2_PATCH__Set);
    patchProperty = urids.map (LV2_PATCH__property);
    patchValue = urids.map (LV2_PATCH__value);

    const auto audioPort = bundle.uri (LV2_CORE__AudioPort);
    const auto controlPort = bundle.uri (LV2_CORE__ControlPort);
    const auto atomPort = bundle.uri (LV2_ATOM__AtomPort);
    const auto inputPort = bundle.uri (LV2_CORE__InputPort);
    const auto minimumSize = bundle.uri (LV2_RESIZE_PORT__minimumSize);

    // Gives the index of the port of that class carrying the designation, or -1 when there is
    // none.
    const auto designated = [&] (const char* portClass, const char* designation) -> int64_t
    {
        const auto portClassNode = bundle.uri (portClass);
        const auto designationNode = bundle.uri (designation);
        const auto* port = lilv_plugin_get_port_by_designation (plugin, portClassNode.get(), designationNode.get());
        return port != nullptr ? static_cast<int64_t> (lilv_port_get_index (plugin, port)) : -1;
    };

    // The event ports are the atom ports designated for control, or failing
    // that the first atom port each way.
    const auto controlIn = designated (LV2_CORE__InputPort, LV2_CORE__control);
    const auto controlOut = designated (LV2_CORE__OutputPort, LV2_CORE__control);

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    // Every per-port vector is sized once here to the port count and never again, because
    // audioInputs, audioOutputs and enabled hold pointers into them.
    portData.resize (numPorts);
    audioBuffers.resize (numPorts);
    atomBuffers.resize (numPorts);
    controlValues.resize (numPorts);

    // Controls start at the plug-in's own defaults.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, controlValues.data());

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto isInput = lilv_port_is_a (plugin, port, inputPort.get());
        auto& data = portData[index];

        if (lilv_port_is_a (plugin, port, audioPort.get()))
        {
            // Audio buffers are maxFrames long whatever block length the options announce.
            audioBuffers[index].assign (maxFrames, 0.0f);
            (isInput ? audioInputs : audioOutputs).push_back (&audioBuffers[index]);
            data = audioBuffers[index].data();
        }
        else if (lilv_port_is_a (plugin, port, controlPort.get()))
        {
            // lilv gives NaN for a port with no default, and such a control starts at 0.
            if (std::isnan (controlValues[index]))
                controlValues[index] = 0.0f;

            data = &controlValues[index];
        }
        else if (lilv_port_is_a (plugin, port, atomPort.get()))
        {
            // At least 65536 bytes, or the port's resize-port minimumSize when that is larger.
            auto bytes = defaultSequenceBytes;

            if (const Lv2Bundle::Node asked { lilv_port_get (plugin, port, minimumSize.get()) }; lilv_node_is_int (asked.get()))
                bytes = std::max (bytes, static_cast<uint32_t> (lilv_node_as_int (asked.get())));

            // Rounds up to whole 64-bit words: 100 bytes needs 13 words, 104 bytes.
            atomBuffers[index].assign ((bytes + 7) / 8, 0);
            data = atomBuffers[index].data();

            // An input atom port carries the events when it is the designated control port, or,
            // with none designated, when it is the first atom input found. Any other atom port
            // gets a buffer but no events.
            if (isInput && (index == controlIn || (controlIn < 0 && eventsIn == nullptr)))
            {
                eventsIn = static_cast<LV2_Atom_Sequence*> (data);
                eventsInCapacity = bytes;
            }
            else if (! isInput && (index == controlOut || (controlOut < 0 && eventsOut == nullptr)))
            {
                eventsOut = static_cast<LV2_Atom*> (data);
                eventsOutCapacity = bytes;
            }
        }
    }

    // A host that processes and is not freewheeling, whatever the defaults say.
    if (const auto port = designated (LV2_CORE__InputPort, LV2_CORE__enabled); port >= 0)
    {
        // Set to 1 so the plug-in processes until setEnabled says otherwise.
        enabled = &controlValues[static_cast<size_t> (port)];
        *enabled = 1.0f;
    }

    if (const auto port = designated (LV2_CORE__InputPort, LV2_CORE__freeWheeling); port >= 0)
        controlValues[static_cast<size_t> (port)] = 0.0f;
}

bool Lv2TestHost::instantiate()
{
    // A second call is refused while an instance exists.
    if (bundle.getPlugin() == nullptr || instance != nullptr)
        return false;

    instance = lilv_plugin_instantiate (bundle.getPlugin(), sampleRate, featurePointers.data());

    if (instance == nullptr)
        return false;

    for (uint32_t index = 0; index < portData.size(); ++index)
        lilv_instance_connect_port (instance, index, portData[index]);

    return true;
}

Lv2TestHost::~Lv2TestHost()
{
    if (instance == nullptr)
        return;

    // Only a host that was activated deactivates before freeing.
    if (active)
        lilv_instance_deactivate (instance);

    lilv_instance_free (instance);
}

void Lv2TestHost::activate()
{
    if (instance != nullptr && ! active)
    {
        lilv_instance_activate (instance);
        active = true;
    }
}

void Lv2TestHost::setEnabled (bool shouldProcess)
{
    // Throws rather than write through a null pointer.
    if (enabled == nullptr)
        throw std::logic_error ("the plug-in has no lv2:enabled port");

    *enabled = shouldProcess ? 1.0f : 0.0f;
}

void Lv2TestHost::startInputSequence()
{
    // The forge writes from the start of the input buffer, over the previous block's sequence.
    // Unit 0 leaves event times as the frame numbers given to lv2_atom_forge_frame_time.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (eventsIn), eventsInCapacity);
    lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    sequenceOpen = true;
}

bool Lv2TestHost::queuePatchSet (uint32_t frame, LV2_URID property, float value)
{
    if (eventsIn == nullptr)
        return false;

    if (! sequenceOpen)
        startInputSequence();

    LV2_Atom_Forge_Frame objectFrame;
    // Forge calls return 0 once the buffer is out of space, so each step runs only while the
    // previous ones succeeded.
    auto written = lv2_atom_forge_frame_time (&forge, frame) != 0;
    written = written && lv2_atom_forge_object (&forge, &objectFrame, 0, patchSet) != 0;

    // The object frame was never opened, so there is nothing to pop.
    if (! written)
        return false;

    written = lv2_atom_forge_key (&forge, patchProperty) != 0;
    written = written && lv2_atom_forge_urid (&forge, property) != 0;
    written = written && lv2_atom_forge_key (&forge, patchValue) != 0;
    written = written && lv2_atom_forge_float (&forge, value) != 0;

    // Popped even after a failed write, so the forge's frame stack stays balanced.
    lv2_atom_forge_pop (&forge, &objectFrame);
    return written;
}

void Lv2TestHost::prepareBlock (const float* const* inputs, uint32_t numFrames)
{
    if (instance == nullptr)
        throw std::logic_error ("no instance to run");

    // Throws before touching any buffer; the caller must pass a pointer for each audio input.
    if (numFrames > maxFrames)
        throw std::invalid_argument ("block longer than the host's buffers");

    for (size_t channel = 0; channel < audioInputs.size(); ++channel)
        std::copy (inputs[channel], inputs[channel] + numFrames, audioInputs[channel]->data());

    if (eventsIn != nullptr)
    {
        // With nothing queued, an empty sequence is still written, so the plug-in reads zero
        // events rather than the last block's.
        if (! sequenceOpen)
            startInputSequence();

        // Closing the sequence writes its final size into its header.
        lv2_atom_forge_pop (&forge, &sequenceFrame);
        sequenceOpen = false;
    }

    // An output sequence arrives as an empty chunk whose size is the space
    // the plug-in may fill.
    if (eventsOut != nullptr)
    {
        // Reset before every block because the plug-in writes its sequence over this atom: 65536
        // bytes of capacity offers 65528 after the 8-byte header.
        eventsOut->type = atomChunk;
        eventsOut->size = eventsOutCapacity - static_cast<uint32_t> (sizeof (LV2_Atom));
    }

    preparedFrames = numFrames;
}

void Lv2TestHost::runBlock()
{
    // Does no checks: a successful prepareBlock must come first.
    lilv_instance_run (instance, preparedFrames);
}

void Lv2TestHost::process (const float* const* inputs, uint32_t numFrames)
{
    prepareBlock (inputs, numFrames);
    runBlock();
}
