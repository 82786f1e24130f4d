#include "MidiCntrState.h"

#include "model/BankFolder.h"

// Whole-bank work of the views, with stateLock held only for the copies.

void MidiCntrState::copyBank (Bank_Program& source, Bank_Program& copy)
{
    if (&source == &copy)
        return;

    // Storage for a whole synthesizer bank, written once here, so that the
    // copy under the lock neither allocates nor meets pages never touched.
    auto& bytes = copy.bankData;
    bytes.ensureStorageAllocated (BankFolder::bankBytes);
    bytes.resize (BankFolder::bankBytes);
    bytes.clearQuick();

    // By pointer and count: one copy of the bytes, not an element at a time.
    const juce::ScopedLock sl (stateLock);
    bytes.addArray (source.bankData.begin(), source.bankData.size());
}

juce::Array<juce::uint8> MidiCntrState::packBank (Bank_Program& source, int bank)
{
    Bank_Program copy ({});
    copyBank (source, copy);
    return copy.PackBank (bank);
}

void MidiCntrState::loadPackedBank (Bank_Program& target, const juce::Array<juce::uint8>& dumps)
{
    const auto programs = Bank_Program::decodePackedBank (dumps);

    const juce::ScopedLock sl (stateLock);
    target.storeDecodedBank (programs);
}
