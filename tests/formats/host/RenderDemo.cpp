// Renders a generated demo clip through the installed plug-in at a few tilts
// and prints what changed: spectral centre, slope and loudness. Writes the
// results as WAV files so they can be heard.

#include "tests/formats/host/HostedPlugin.h"
#include "tests/formats/host/ResponseMeasurement.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// Eight seconds of something music-like: a chord progression of soft saws,
// a bass line, a kick and hats, in stereo.
juce::AudioBuffer<float> makeDemoClip (double rate)
{
    // Builds the clip sample by sample. The fixed Random seed makes the hats, and so every WAV and
    // printed figure, the same on each run.
    const auto seconds = 8.0;
    const auto numSamples = static_cast<int> (rate * seconds);
    juce::AudioBuffer<float> clip (2, numSamples);
    clip.clear();

    const double chords[4][3] = { { 220.0, 277.18, 329.63 }, { 196.0, 246.94, 293.66 }, { 174.61, 220.0, 261.63 }, { 196.0, 246.94, 329.63 } };
    juce::Random random (2026);
    const auto twoPi = juce::MathConstants<double>::twoPi;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / rate;
        // The chord changes every two seconds and the progression repeats after four bars, so the
        // eight-second clip plays it once. beat is the position within each half-second pulse.
        const auto bar = static_cast<int> (t / 2.0) % 4;
        const auto beat = std::fmod (t, 0.5);
        double left = 0.0, right = 0.0;

        for (int v = 0; v < 3; ++v)
        {
            const auto f = chords[bar][v];
            double saw = 0.0;
            // Additive band-limited saw made of up to 12 harmonics at 1/h amplitude, stopping
            // before a harmonic reaches 0.45 of the rate. At 48 kHz the highest voice, 329.63 Hz,
            // has its twelfth harmonic near 3956 Hz, so the limit only matters at far lower rates.
            for (int h = 1; h <= 12 && f * h < rate * 0.45; ++h)
                saw += std::sin (twoPi * f * h * t) / h;
            // The lowest voice leans left and the highest leans right, so the two channels differ.
            left += 0.06 * saw * (v == 0 ? 1.2 : 0.8);
            right += 0.06 * saw * (v == 2 ? 1.2 : 0.8);
        }

        // The bass plays the bar's first chord frequency at a quarter, so 220 Hz gives 55 Hz.
        const auto bass = 0.25 * std::sin (twoPi * chords[bar][0] * 0.25 * t);
        // The kick fills the first 0.15 s of each half second, decaying while its pitch falls from
        // 130 Hz towards 50 Hz as exp (-40 beat) shrinks.
        const auto kick = beat < 0.15 ? 0.5 * std::exp (-beat * 30.0) * std::sin (twoPi * (50.0 + 80.0 * std::exp (-beat * 40.0)) * beat) : 0.0;
        // Shifting by 0.25 s puts each hat between two kicks. A hat is a 50 ms burst of decaying
        // noise, a little quieter on the right.
        const auto hatPhase = std::fmod (t + 0.25, 0.5);
        const auto hat = hatPhase < 0.05 ? 0.08 * std::exp (-hatPhase * 80.0) * (random.nextDouble() * 2.0 - 1.0) : 0.0;

        clip.setSample (0, i, static_cast<float> (left + bass + kick + hat));
        clip.setSample (1, i, static_cast<float> (right + bass + kick + hat * 0.8));
    }
    return clip;
}

void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    // JUCE's FileOutputStream appends to an existing file, so the old file is removed to keep the
    // new WAV from landing after its bytes.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // Always two channels at 24 bits. If no writer can be made, nothing is written and nothing is
    // reported.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 24, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace

int main (int argc, char** argv)
{
    // Declared first, the JUCE runtime is set up before the host and torn down after it.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    hosted::Host host;

    if (argc < 3)
    {
        std::printf ("usage: vellamor_render <path to Vellamor.vst3 | folder with Vellamor.lv2> <output folder> [lv2 uri]\n");
        return 2;
    }

    // Both arguments resolve against the current directory, so relative and absolute paths both
    // work.
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    // Any path not ending in .lv2 is taken as a VST3 bundle. The optional third argument is the
    // LV2 URI, and it is empty otherwise.
    const auto isLv2 = bundle.getFileExtension() == ".lv2";
    const auto format = isLv2 ? hosted::Format::lv2 : hosted::Format::vst3;
    const auto description = host.describe (format, bundle.getFullPathName(), argc > 3 ? argv[3] : "");

    if (description.name.isEmpty())
    {
        std::printf ("no plug-in found at %s\n", bundle.getFullPathName().toRawUTF8());
        return 1;
    }

    constexpr double rate = 48000;
    outputFolder.createDirectory();
    const auto dry = makeDemoClip (rate);
    writeWav (outputFolder.getChildFile ("demo-dry.wav"), dry, rate);

    std::printf ("%s %s by %s (%s)\n", description.name.toRawUTF8(), description.version.toRawUTF8(),
                 description.manufacturerName.toRawUTF8(), description.pluginFormatName.toRawUTF8());
    std::printf ("dry clip: spectral centre %7.1f Hz, loudness %6.2f LUFS (ungated), %6.2f dBFS RMS\n\n",
                 measure::spectralCentreHz (dry, rate), measure::kWeightedLoudness48k (dry), measure::rmsDb (dry));
    std::printf ("  tilt | centre after | slope 250 Hz-4 kHz | loudness change | RMS change\n");

    // Every tilt gets a fresh instance, so no filter or analysis state carries over from the
    // previous tilt.
    for (const float tilt : { -2.0f, -1.0f, 0.0f, 1.0f, 2.0f })
    {
        juce::String error;
        auto instance = host.instantiate (description, rate, 512, error);
        if (instance == nullptr)
        {
            std::printf ("could not create an instance: %s\n", error.toRawUTF8());
            return 1;
        }

        hosted::setTilt (*instance, tilt);
        instance->prepareToPlay (rate, 512);
        auto wet = dry;
        measure::processInBlocks (*instance, wet, { 512 });
        // "%+.0f" always prints a sign, giving names such as demo-tilt-2.wav and demo-tilt+0.wav.
        writeWav (outputFolder.getChildFile (juce::String::formatted ("demo-tilt%+.0f.wav", tilt)), wet, rate);

        // Prepared again before the impulse measurement, which needs a prepared instance.
        instance->prepareToPlay (rate, 512);
        const auto response = measure::impulseResponse (*instance, rate, { 512 });

        // The loudness and RMS columns are differences from the dry clip, so 0 means unchanged.
        std::printf ("  %+4.1f | %9.1f Hz | %+12.2f dB/oct | %+10.2f LU   | %+7.2f dB\n", tilt, measure::spectralCentreHz (wet, rate),
                     measure::slopeDbPerOctave (response, rate, 250.0, 4000.0),
                     measure::kWeightedLoudness48k (wet) - measure::kWeightedLoudness48k (dry),
                     measure::rmsDb (wet) - measure::rmsDb (dry));
    }

    std::printf ("\nWAV files in %s\n", outputFolder.getFullPathName().toRawUTF8());
    return 0;
}
