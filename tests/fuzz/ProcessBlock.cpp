// Any host MIDI through processBlock of a plug-in made as a host makes it:
// any events at any sample positions in blocks of any size (none included),
// any transport the play head reports, the plug-in's MIDI switches either way.
// Afterwards the audio has passed through unchanged, every event the plug-in
// gives the host lies inside the block, and what must hold for the controller
// state holds.
//
// Input: byte 0 switches (bit 0 clock out, 1 host thru to the synthesizer,
// 2 host monitoring, 3 program-change automation, 4 playing, 5 looping,
// 6 no position from the play head); byte 1 the sample rate (from a table);
// bytes 2-3 the prepared block size; bytes 4-11 and 12-19 the tempo and the
// position in quarter notes, as the host's doubles. Then blocks: two bytes of
// block size and a byte of event count, each event two bytes of sample
// position (signed), a byte of length and its bytes.

#include "fuzz/PluginFixture.h"

namespace
{
    constexpr int maxBlock = 8192;
    constexpr double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0,
                                 22050.0, 32000.0, 8000.0, 384000.0, 11025.0, 1.0 };

    juce::AudioBuffer<float>* audio = nullptr;
    juce::MidiBuffer* midi = nullptr;

    struct Reader
    {
        const uint8_t* data;
        size_t size, at = 0;

        bool has (size_t n) const { return at + n <= size; }
        uint8_t byte() { return at < size ? data[at++] : 0; }
        int u16()
        {
            const int hi = byte();
            return (hi << 8) | byte();
        }
        double real()
        {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = (bits << 8) | byte();
            double d;
            std::memcpy (&d, &bits, sizeof d);
            return d;
        }
    };

    float sampleAt (int channel, int i) { return (float) ((i * 7 + channel * 13) % 101) / 101.0f - 0.5f; }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::livePlugin();
    audio = new juce::AudioBuffer<float> (2, maxBlock);
    midi = new juce::MidiBuffer();
    midi->ensureSize (1 << 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 20)
        return 0;

    auto& p = fuzz::livePlugin();
    auto& processor = *p.processor;
    auto& s = p.state();
    Reader in { data, size };

    const uint8_t switches = in.byte();
    const double rate = rates[in.byte() % std::size (rates)];
    const int prepared = in.u16() % (maxBlock + 1);
    const double bpm = in.real();
    const double ppq = in.real();

    p.reset (false);
    p.playHead = FakePlayHead();
    p.playHead.setSampleRate (rate);
    p.playHead.setTempo (bpm);
    p.playHead.locate (ppq);
    if ((switches & 16) != 0)
        p.playHead.play();
    if ((switches & 32) != 0)
        p.playHead.setLoop (ppq, ppq + 4.0);
    p.playHead.setAnswers ((switches & 64) == 0);

    processor.releaseResources();
    s.clockOut = (switches & 1) != 0;
    processor.setPlayConfigDetails (2, 2, rate, prepared);
    processor.prepareToPlay (rate, prepared);
    s.thruHostToOut = (switches & 2) != 0;
    s.thruHostToHost = (switches & 4) != 0;
    s.pcAutomation = (switches & 8) != 0;

    while (in.has (3))
    {
        const int n = in.u16() % (maxBlock + 1);
        const int count = in.byte();

        midi->clear();
        for (int e = 0; e < count && in.has (3); ++e)
        {
            const auto position = (int) (int16_t) in.u16();
            const int length = juce::jmin ((int) in.byte(), (int) (in.size - in.at));
            if (length > 0)
                midi->addEvent (data + in.at, length, position);
            in.at += (size_t) length;
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                audio->setSample (ch, i, sampleAt (ch, i));

        juce::AudioBuffer<float> block (audio->getArrayOfWritePointers(), 2, n);
        processor.processBlock (block, *midi);
        p.playHead.advance (n);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                FUZZ_CHECK (audio->getSample (ch, i) == sampleAt (ch, i));

        for (const auto metadata : *midi)
        {
            FUZZ_CHECK (metadata.samplePosition >= 0 && metadata.samplePosition < n);
            FUZZ_CHECK (metadata.numBytes > 0);
        }

        p.turn (rate > 0.0 ? 1000.0 * n / rate : 0.0);
        p.check();
    }

    p.turn (1000.0);
    p.check();
    p.synthOut->clearLogs();
    fuzz::sandbox().checkWrites();
    return 0;
}
