// Any byte stream from the controller keyboard's port, fed through the MIDI
// input dispatch of a live plug-in. The keyboard plays the synthesizer through
// the thru only: it never changes the edit buffer, the selection or the host's
// queue, hands nothing to the hop, and what it passes on to the synthesizer is
// pitch bend and controllers other than bank select and the NRPN controllers.

#include "fuzz/MidiFeed.h"

namespace
{
    bool passesTheThru (const juce::MidiMessage& m)
    {
        if (m.isPitchWheel())
            return true;
        if (! m.isController())
            return false;
        switch (m.getControllerNumber())
        {
            case 0:
            case 6:
            case 32:
            case 38:
            case 98:
            case 99: return false;
            default: return true;
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::livePlugin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    auto& p = fuzz::livePlugin();
    fuzz::startStream (p, *p.keys, data[0], false);

    auto& s = p.state();
    fuzz::feed (*p.keys, data + 1, size - 1, [&p, &s] (double ms) {
        p.turn (ms);
        p.check();

        const juce::ScopedLock sl (s.stateLock);
        FUZZ_CHECK (p.hopIds.empty());
        FUZZ_CHECK (s.hostQueue.isEmpty());
        FUZZ_CHECK (s.currentBank.load() == 0 && s.currentProgram.load() == 0);
        FUZZ_CHECK (fuzz::sameBytes (s.workingBank.editBuffer, p.pristineEdit));
    });

    for (const auto& record : p.synthOut->sent())
    {
        if (! passesTheThru (record.message))
            std::fprintf (stderr, "passed on: %s\n",
                          juce::String::toHexString (record.message.getRawData(), record.message.getRawDataSize()).toRawUTF8());
        FUZZ_CHECK (passesTheThru (record.message));
    }
    p.synthOut->clearLogs();

    fuzz::sandbox().checkWrites();
    return 0;
}
