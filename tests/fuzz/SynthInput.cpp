// Any byte stream from the synthesizer's port, fed through the MIDI input
// dispatch of a live plug-in: NRPN, bank select and program changes, dumps in
// pieces, global dumps, garbage. Afterwards the bank store still holds its
// eight whole banks where they were, the selection is a bank 0..7 and a
// program 0..127, every value the NRPN hop wrote lies within its row's range,
// the plug-in programs are 128 whole images, and nothing was written to disk.

#include "fuzz/MidiFeed.h"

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
    fuzz::startStream (p, *p.synthIn, data[0], fuzz::mayHoldProgramDump (data, size));

    fuzz::feed (*p.synthIn, data + 1, size - 1, [&p] (double ms) {
        p.turn (ms);
        p.check();
    });

    p.synthOut->clearLogs();
    fuzz::sandbox().checkWrites();
    return 0;
}
