// Any bank data file "ZEZ2_data.dat" in the settings folder when a plug-in
// starts: a file with its start marker and all eight banks fills them,
// anything else leaves the factory banks (the user banks copies of them); a
// plug-in that changed no bank leaves the file as it was at its end.
//
// The file is described, not given: a whole file holds 2 MB, which no
// mutation of raw bytes would reach. Input: see fuzz/BankDataInput.h.

#include "fuzz/BankDataInput.h"
#include "fuzz/PluginFixture.h"

namespace
{
    using namespace SettingsFiles;
    using namespace fuzz::bankdata;

    FakePlayHead playHead;
    std::vector<juce::Array<juce::uint8>> factoryBanks;
    juce::MemoryBlock file;

    void makeFile (const uint8_t* data, size_t size)
    {
        const size_t length = lengthOf (data);
        file.setSize (length);
        if (length == 0)
            return;

        auto* bytes = static_cast<juce::uint8*> (file.getData());
        for (size_t i = 0; i < length; ++i)
            bytes[i] = patternByte (i);
        std::memcpy (bytes, dataStartMarker, (size_t) juce::jmin ((size_t) markerBytes, length));
        if (length >= (size_t) dataFileBytes)
            std::memcpy (bytes + dataFileBytes - markerBytes, dataEndMarker, (size_t) markerBytes);

        const size_t at = offsetOf (data, length);
        const size_t count = juce::jmin (size - headerBytes, length - at);
        if (count > 0)
            std::memcpy (bytes + at, data + headerBytes, count);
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
    if (size < headerBytes)
        return 0;

    auto& box = fuzz::sandbox();
    makeFile (data, size);
    const bool taken = isTaken (static_cast<const juce::uint8*> (file.getData()), file.getSize());

    auto processor = fuzz::startWithFile (dataName, file.getData(), file.getSize(), &playHead);
    auto& s = processor->midiCntrState;

    const auto* bytes = static_cast<const juce::uint8*> (file.getData());
    for (int b = 0; b < fileBanks; ++b)
    {
        if (taken)
            FUZZ_CHECK (fuzz::sameBytes (s.bankStore[b]->bankData, bytes + markerBytes + (size_t) b * bankBytes, bankBytes));
        else
            FUZZ_CHECK (fuzz::sameBytes (s.bankStore[b]->bankData, factoryBanks[(size_t) b]));
    }

    fuzz::deleteProcessor (processor);

    // Nothing was changed, so nothing was written: the file is as it was,
    // taken or not, and no refused copy was made.
    FUZZ_CHECK (fuzz::sameBytes (fuzz::readFile (box.settings / dataName), file.getData(), file.getSize()));
    FUZZ_CHECK (! std::filesystem::exists (box.settings / (std::string (dataName) + refusedEnding)));

    box.checkWrites();
    return 0;
}
