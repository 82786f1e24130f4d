// Any bank data file "ZEZ2_data.dat" in the settings folder when a plug-in
// starts: a whole file (its exact length and both markers) fills the eight
// banks, anything else leaves the factory banks (the user banks copies of
// them); at its end the plug-in writes a whole file of the banks it holds.
//
// The file is described, not given: a whole file holds 2 MB, which no
// mutation of raw bytes would reach. Input: byte 0 the length (0 a whole
// file's; 1 a whole file's plus the signed 16-bit number of bytes 1-2, 2 the
// 24-bit number of bytes 1-3); bytes 4-6 where the rest of the input is
// written over a whole file of pattern bytes between its two markers.

#include "fuzz/PluginFixture.h"

namespace
{
    using namespace SettingsFiles;

    FakePlayHead playHead;
    std::vector<juce::Array<juce::uint8>> factoryBanks;
    juce::MemoryBlock file;

    juce::uint8 patternByte (size_t position) { return (juce::uint8) ((position * 131 + (position >> 11) * 7 + 1) & 0xFF); }

    void makeFile (const uint8_t* data, size_t size)
    {
        size_t length = (size_t) dataFileBytes;
        if (data[0] % 3 == 1)
            length = (size_t) ((int) dataFileBytes + (int) (int16_t) ((data[1] << 8) | data[2]));
        else if (data[0] % 3 == 2)
            length = ((size_t) data[1] << 16) | ((size_t) data[2] << 8) | data[3];

        file.setSize (length);
        if (length == 0)
            return;

        auto* bytes = static_cast<juce::uint8*> (file.getData());
        for (size_t i = 0; i < length; ++i)
            bytes[i] = patternByte (i);
        std::memcpy (bytes, dataStartMarker, (size_t) juce::jmin ((size_t) markerBytes, length));
        if (length >= (size_t) dataFileBytes)
            std::memcpy (bytes + dataFileBytes - markerBytes, dataEndMarker, (size_t) markerBytes);

        const size_t at = (((size_t) data[4] << 16) | ((size_t) data[5] << 8) | data[6]) % length;
        const size_t count = juce::jmin (size - 7, length - at);
        if (count > 0)
            std::memcpy (bytes + at, data + 7, count);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& box = fuzz::sandbox();
    fuzz::hostSetting();

    // The banks of a first start, without any file.
    fuzz::Sandbox::clearFolder (box.settings);
    auto processor = fuzz::makeProcessor (&playHead);
    for (int b = 0; b < fileBanks; ++b)
        factoryBanks.push_back (processor->midiCntrState.bankStore[b]->bankData);
    fuzz::deleteProcessor (processor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;

    auto& box = fuzz::sandbox();
    makeFile (data, size);
    const bool whole = file.getSize() == (size_t) dataFileBytes
                    && std::memcmp (file.getData(), dataStartMarker, (size_t) markerBytes) == 0
                    && std::memcmp (static_cast<const char*> (file.getData()) + dataFileBytes - markerBytes,
                                    dataEndMarker, (size_t) markerBytes) == 0;

    auto processor = fuzz::startWithFile (dataName, file.getData(), file.getSize(), &playHead);
    auto& s = processor->midiCntrState;

    const auto* bytes = static_cast<const juce::uint8*> (file.getData());
    for (int b = 0; b < fileBanks; ++b)
    {
        if (whole)
            FUZZ_CHECK (fuzz::sameBytes (s.bankStore[b]->bankData, bytes + markerBytes + (size_t) b * bankBytes, bankBytes));
        else
            FUZZ_CHECK (fuzz::sameBytes (s.bankStore[b]->bankData, factoryBanks[(size_t) b]));
    }

    fuzz::deleteProcessor (processor);

    // Written back whole: the file as it was, or the factory banks.
    const auto written = fuzz::readFile (box.settings / dataName);
    FUZZ_CHECK (isCompleteBankData (written));
    if (whole)
        FUZZ_CHECK (written == file);
    else
        for (int b = 0; b < fileBanks; ++b)
            FUZZ_CHECK (std::memcmp (static_cast<const juce::uint8*> (written.getData()) + markerBytes + (size_t) b * bankBytes,
                                     factoryBanks[(size_t) b].begin(), (size_t) bankBytes) == 0);

    box.checkWrites();
    return 0;
}
