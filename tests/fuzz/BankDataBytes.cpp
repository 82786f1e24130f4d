// The bytes of a bank data file "ZEZ2_data.dat" given in memory to the reader
// the plug-in's start hands the file to: a file with its start marker and all
// eight banks fills them with its bytes, anything else is refused; the banks
// keep their storage either way. BankDataFile reads the same through the disk
// at a plug-in's start, with the factory banks that follow a refusal and the
// file left as it was.
//
// Input: as BankDataFile's (fuzz/BankDataInput.h). The pattern is made once,
// for the longest file, and each input writes only its own bytes into it and
// puts the pattern back after.

#include "fuzz/BankDataInput.h"
#include "fuzz/PluginFixture.h"

namespace
{
    using namespace SettingsFiles;
    using namespace fuzz::bankdata;

    constexpr size_t longest = (size_t) 1 << 24;

    juce::OwnedArray<Bank_Program> banks;
    std::vector<const juce::uint8*> storage;
    juce::HeapBlock<juce::uint8> file;

    void fillPattern (size_t from, size_t count)
    {
        for (size_t i = from; i < from + count; ++i)
            file[i] = patternByte (i);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::hostSetting();
    for (int b = 0; b < fileBanks; ++b)
    {
        // Sized as the plug-in's banks are once filled.
        storage.push_back (banks.add (new Bank_Program ("Bank"))->wholeBankStorage());
    }

    file.malloc (longest);
    fillPattern (0, longest);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < headerBytes)
        return 0;

    const size_t length = lengthOf (data);
    if (length == 0)
    {
        juce::MemoryInputStream empty (nullptr, 0, false);
        FUZZ_CHECK (! readBankData (empty, banks));
        return 0;
    }

    // The file: its markers, then the input's bytes over them.
    const size_t start = juce::jmin ((size_t) markerBytes, length);
    std::memcpy (file.get(), dataStartMarker, start);
    const bool hasEnd = length >= (size_t) dataFileBytes;
    if (hasEnd)
        std::memcpy (file.get() + dataFileBytes - markerBytes, dataEndMarker, (size_t) markerBytes);
    const size_t at = offsetOf (data, length);
    const size_t count = juce::jmin (size - headerBytes, length - at);
    if (count > 0)
        std::memcpy (file.get() + at, data + headerBytes, count);

    const bool taken = isTaken (file.get(), length);

    juce::MemoryInputStream in (file.get(), length, false);
    FUZZ_CHECK (readBankData (in, banks) == taken);

    for (int b = 0; b < fileBanks; ++b)
    {
        FUZZ_CHECK (banks[b]->bankData.size() == bankBytes && banks[b]->bankData.begin() == storage[(size_t) b]);
        if (taken)
            FUZZ_CHECK (fuzz::sameBytes (banks[b]->bankData, file.get() + markerBytes + (size_t) b * bankBytes, bankBytes));
    }

    fillPattern (0, start);
    if (hasEnd)
        fillPattern ((size_t) dataFileBytes - markerBytes, (size_t) markerBytes);
    fillPattern (at, count);
    return 0;
}
