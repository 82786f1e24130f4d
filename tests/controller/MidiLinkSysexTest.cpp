// System Exclusive with the simulated synthesizer: requests, the global dump
// with the on-line state and the channel, edit-buffer and program dumps, the
// bank-receive chain with its cancel and its misbehaving answers, and
// programs sent back.
#include "support/SynthLinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
    using Codes = std::vector<juce::uint32>;
    using Bytes = std::vector<int>;

    int count (const Codes& codes, juce::uint32 type)
    {
        return (int) std::count_if (codes.begin(), codes.end(), [type] (juce::uint32 c) { return (c >> 24) == (type >> 24); });
    }

    Codes progressCodes (const Codes& codes)
    {
        Codes result;
        for (auto c : codes)
            if ((c >> 24) == 0x17)
                result.push_back (c);
        return result;
    }

    bool bankEquals (SynthLink& link, int bank)
    {
        for (int p = 0; p < 128; ++p)
            if (link.state->bankStore[bank]->GetData (p) != link.synth.getProgram (bank, p))
                return false;
        return true;
    }

    class SysexLink : public ::testing::Test
    {
    protected:
        SynthLink link;
    };
}

TEST_F (SysexLink, RequestsHaveTheirFormsAndLeaveOnlyWhenValid)
{
    link.state->Dump_Request (5, 2, 3);
    link.state->Dump_Request (6);
    link.state->ReceiveBuffer();
    link.state->Dump_Request (14);
    for (auto [bank, program] : { std::pair { 8, 0 }, { -1, 0 }, { 0, 128 } })
        link.state->Dump_Request (5, bank, program);
    link.state->Dump_Request (7);

    EXPECT_EQ (link.sentBytes(), (std::vector<Bytes> { { 0xF0, 0x01, 0x2F, 0x05, 2, 3, 0xF7 }, { 0xF0, 0x01, 0x2F, 0x06, 0xF7 }, { 0xF0, 0x01, 0x2F, 0x06, 0xF7 }, { 0xF0, 0x01, 0x2F, 0x0E, 0xF7 } }));
}

TEST_F (SysexLink, TheGlobalAnswerGivesTheOnLineStateAndTheChannel)
{
    link.synth.setGlobalByte (2, 5);
    link.state->getPOLL();
    EXPECT_FALSE (link.state->onLine.load());
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::offLine }));

    link.hear();
    EXPECT_TRUE (link.state->onLine.load());
    EXPECT_EQ (link.state->synthChannel.load(), 5);
    EXPECT_EQ (link.state->getSettingsByte (SettingsFiles::channelByte), 5);
    EXPECT_EQ (link.state->GetValue_Main (2), 4);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::channel, LinkCodes::onLine }));

    // The same answer again changes no channel.
    link.state->getPOLL();
    link.hear();
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::offLine, LinkCodes::onLine }));

    // All channels: the plug-in sends on channel 1.
    link.synth.setGlobalByte (2, 0);
    link.state->getPOLL();
    link.hear();
    EXPECT_EQ (link.state->synthChannel.load(), 1);
    EXPECT_EQ (link.state->GetValue_Main (2), 0);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::offLine, LinkCodes::channel, LinkCodes::onLine }));

    // A short dump still means on-line; the block keeps what it does not carry.
    link.synth.setGlobalDumpLength (1);
    link.synth.setGlobalByte (0, 9);
    link.state->getPOLL();
    link.hear();
    EXPECT_TRUE (link.state->onLine.load());
    EXPECT_EQ (link.state->GetValue_Main (0), 9);
    EXPECT_EQ (link.state->GetValue_Main (100), 0);
}

TEST_F (SysexLink, NoAnswerLeavesTheStateOffLine)
{
    link.synth.setAnswerMode (SimulatedSynth::AnswerMode::silent);
    link.state->onLine = true;
    link.state->getPOLL();
    link.hear();
    EXPECT_FALSE (link.state->onLine.load());
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::offLine }));

    // With the output closed the request cannot leave, and the state shows so.
    link.state->midiOut->Deactivate_Port();
    link.state->getPOLL();
    EXPECT_TRUE (link.sentBytes().size() == 1);   // only the first poll's request
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::offLine }));
}

TEST_F (SysexLink, DumpsOutsideABankReceive)
{
    // The edit buffer on request.
    link.state->ReceiveBuffer();
    link.hear();
    EXPECT_EQ (link.state->workingBank.Patch_Get(), link.synth.getEditBuffer());
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::newProgram }));

    // An unrequested program dump selects that program.
    ASSERT_TRUE (link.synth.sendProgramDump (2, 9));
    EXPECT_EQ (link.state->currentBank.load(), 2);
    EXPECT_EQ (link.state->currentProgram.load(), 9);
    EXPECT_EQ (link.state->bankStore[2]->GetData (9), link.synth.getProgram (2, 9));
    EXPECT_EQ (link.state->workingBank.Patch_Get(), link.synth.getProgram (2, 9));
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::bankStore, LinkCodes::newProgram }));

    // Short dumps and a bank the store does not have are ignored.
    const auto before = link.state->workingBank.Patch_Get();
    link.synth.setTruncation (2343, true);
    link.synth.sendEditBufferDump();
    link.synth.setTruncation (2345, true);
    link.synth.sendProgramDump (3, 3);
    link.synth.setTruncation (0, true);

    juce::Array<juce::uint8> ninthBank;
    ninthBank.insertMultiple (0, 0, ProgramImage::programDumpBytes);
    ProgramImage::writeDump (before.begin(), before.size(), true, 9, 0, ninthBank.getRawDataPointer());
    link.synth.sendBytes (ninthBank);

    EXPECT_EQ (link.state->workingBank.Patch_Get(), before);
    EXPECT_EQ (link.state->currentBank.load(), 2);
    EXPECT_TRUE (link.codes().empty());
}

TEST_F (SysexLink, AWholeBankArrivesProgramByProgram)
{
    const auto editBefore = link.state->workingBank.Patch_Get();

    link.state->startBankReceive (0, 1, 0);
    link.hear();

    EXPECT_TRUE (bankEquals (link, 1));
    const auto codes = link.codes();
    Codes expected;
    for (int p = 0; p < 128; ++p)
        expected.push_back (LinkCodes::progress (1, p));
    EXPECT_EQ (progressCodes (codes), expected);
    ASSERT_GE (codes.size(), 2u);
    EXPECT_EQ (Codes (codes.end() - 2, codes.end()), (Codes { LinkCodes::bankStore, LinkCodes::transferEnd }));
    EXPECT_EQ (link.state->lastReceived.load(), (1 << 8) | 127);
    EXPECT_TRUE (link.state->receiveEnded.load());
    link.state->endTransfer();
    EXPECT_FALSE (link.state->receiveEnded.load());

    // Every request asked for the next program; the edit buffer and the
    // current program stayed.
    const auto sent = link.sentBytes();
    ASSERT_EQ (sent.size(), 128u);
    for (int p = 0; p < 128; ++p)
        EXPECT_EQ (sent[(size_t) p], (Bytes { 0xF0, 0x01, 0x2F, 0x05, 1, p, 0xF7 }));
    EXPECT_EQ (link.state->workingBank.Patch_Get(), editBefore);
    EXPECT_EQ (link.state->currentBank.load(), 0);
}

TEST_F (SysexLink, AllUserBanksArriveOneAfterAnother)
{
    link.synth.setPieceSize (300);   // the answers come in pieces, as over a cable
    link.state->startBankReceive (7, 0, 0);
    link.hear();

    for (int bank = 0; bank < 4; ++bank)
        EXPECT_TRUE (bankEquals (link, bank)) << "bank " << bank;

    const auto codes = link.codes();
    EXPECT_EQ (progressCodes (codes).size(), 512u);
    EXPECT_EQ (progressCodes (codes).back(), LinkCodes::progress (3, 127));
    EXPECT_EQ (count (codes, LinkCodes::transferEnd), 1);
    EXPECT_EQ (link.state->transferBank.load(), 3);

    // The factory banks were not asked for.
    EXPECT_FALSE (bankEquals (link, 4));
}

TEST_F (SysexLink, CancelMidwayStoresTheLastAnswerInItsSlotOnly)
{
    link.synth.setAnswerMode (SimulatedSynth::AnswerMode::held);
    link.state->startBankReceive (0, 2, 0);
    link.hear();
    for (int i = 0; i < 10; ++i)
        link.synth.deliverAnswers();

    EXPECT_EQ (progressCodes (link.codes()).size(), 10u);
    link.state->endTransfer();
    link.sentBytes();

    const auto editBefore = link.state->workingBank.Patch_Get();
    link.synth.deliverAnswers();

    EXPECT_EQ (link.state->bankStore[2]->GetData (10), link.synth.getProgram (2, 10));
    EXPECT_EQ (link.state->workingBank.Patch_Get(), editBefore);
    EXPECT_EQ (link.state->currentBank.load(), 0);
    EXPECT_EQ (link.state->currentProgram.load(), 0);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::bankStore }));
    EXPECT_TRUE (link.sentBytes().empty());

    // Later dumps are handled as usual again.
    link.synth.sendProgramDump (2, 11);
    EXPECT_EQ (link.state->currentProgram.load(), 11);
}

TEST_F (SysexLink, AMisbehavingAnswerStallsTheChainUntilTheReceiveStartsAgain)
{
    struct Case
    {
        const char* what;
        std::function<void (SimulatedSynth&)> misbehave;
        int programsStored;
    };
    const Case cases[] = {
        { "the fifth answer dropped", [] (SimulatedSynth& s) { s.dropAnswer (5); }, 4 },
        { "a foreign maker", [] (SimulatedSynth& s) { s.setManufacturer (0x02); }, 0 },
        { "a truncated dump", [] (SimulatedSynth& s) { s.setTruncation (2000, true); }, 0 },
        { "a dump without its end", [] (SimulatedSynth& s) { s.setTruncation (2340, false); }, 0 },
    };

    for (const auto& c : cases)
    {
        SynthLink fresh;
        fresh.synth.fillWithPattern (7);
        c.misbehave (fresh.synth);

        fresh.state->startBankReceive (0, 0, 0);
        fresh.hear();

        const auto storedOf = [&fresh] (int from, int to) {
            int stored = 0;
            for (int p = from; p < to; ++p)
                stored += fresh.state->bankStore[0]->GetData (p) == fresh.synth.getProgram (0, p) ? 1 : 0;
            return stored;
        };
        EXPECT_EQ (storedOf (0, 128), c.programsStored) << c.what;

        const auto codes = fresh.codes();
        EXPECT_EQ (progressCodes (codes).size(), (size_t) c.programsStored) << c.what;
        EXPECT_EQ (count (codes, LinkCodes::transferEnd), 0) << c.what;
        EXPECT_TRUE (fresh.state->transferActive.load()) << c.what;

        // A dump the synthesizer sends of its own accord meanwhile answers
        // no request: it fills its slot and asks for nothing.
        fresh.synth.setManufacturer (0x01);
        fresh.synth.setTruncation (0, true);
        fresh.sentBytes();
        const auto editBefore = fresh.state->workingBank.Patch_Get();
        fresh.synth.sendProgramDump (0, 100);
        EXPECT_TRUE (fresh.sentBytes().empty()) << c.what;
        EXPECT_EQ (storedOf (100, 101), 1) << c.what;
        EXPECT_EQ (fresh.codes(), (Codes { LinkCodes::bankStore })) << c.what;
        EXPECT_TRUE (fresh.state->transferActive.load()) << c.what;

        // Started again, the receive takes the whole bank and ends once.
        fresh.state->endTransfer();
        fresh.state->startBankReceive (0, 0, 0);
        fresh.hear();

        EXPECT_EQ (storedOf (0, 128), 128) << c.what;
        const auto rest = fresh.codes();
        EXPECT_EQ (progressCodes (rest).size(), 128u) << c.what;
        ASSERT_GE (rest.size(), 2u) << c.what;
        EXPECT_EQ (Codes (rest.end() - 2, rest.end()), (Codes { LinkCodes::bankStore, LinkCodes::transferEnd })) << c.what;
        EXPECT_EQ (count (rest, LinkCodes::transferEnd), 1) << c.what;
        EXPECT_EQ (fresh.state->currentProgram.load(), 0) << c.what;
        EXPECT_EQ (fresh.state->workingBank.Patch_Get(), editBefore) << c.what;
    }
}

namespace
{
    // The program requests among the messages sent, as (bank, program).
    std::vector<std::pair<int, int>> programRequests (const std::vector<Bytes>& sent)
    {
        std::vector<std::pair<int, int>> result;
        for (const auto& m : sent)
            if (m.size() == 7 && m[3] == 0x05)
                result.emplace_back (m[4], m[5]);
        return result;
    }

    std::vector<std::pair<int, int>> wholeBanks (std::initializer_list<int> banks)
    {
        std::vector<std::pair<int, int>> result;
        for (int bank : banks)
            for (int p = 0; p < 128; ++p)
                result.emplace_back (bank, p);
        return result;
    }
}

TEST (SysexLinkReceive, ACancelAndANewReceiveBeforeTheLastAnswerRunOneChain)
{
    // The synthesizer takes about 0.75 s per program: the user cancels a
    // receive of U2 after ten programs and starts another before the answer
    // to the eleventh request arrives.
    constexpr double answerMs = 750.0;

    struct Case
    {
        const char* what;
        int kind, bank;
        std::initializer_list<int> banks;   // what the new receive fills
    };
    const Case cases[] = {
        { "U2 again", 0, 1, { 1 } },
        { "another bank", 0, 2, { 2 } },
        { "all user banks", 7, 0, { 0, 1, 2, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SynthLink link;
        link.synth.fillWithPattern (11);
        link.synth.setAnswerMode (SimulatedSynth::AnswerMode::delayed, answerMs);

        link.state->startBankReceive (0, 1, 0);
        link.hear();
        for (int i = 0; i < 10; ++i)
        {
            link.clock->advance (answerMs);
            link.hear();
        }
        ASSERT_EQ (progressCodes (link.codes()).size(), 10u);
        ASSERT_EQ (programRequests (link.sentBytes()).back(), (std::pair { 1, 10 }));

        link.state->endTransfer();
        link.clock->advance (answerMs / 2);
        link.state->startBankReceive (c.kind, c.bank, 0);
        const std::pair first { c.kind == 0 ? c.bank : 0, 0 };
        EXPECT_EQ (programRequests (link.sentBytes()), (std::vector { first }));
        link.hear();

        // The cancelled receive's answer comes first and fills its slot only.
        link.clock->advance (answerMs / 2);
        link.hear();
        EXPECT_EQ (link.state->bankStore[1]->GetData (10), link.synth.getProgram (1, 10));
        EXPECT_EQ (link.codes(), (Codes { LinkCodes::bankStore }));
        EXPECT_TRUE (link.sentBytes().empty());

        // From then on each answer brings the next request, and the end comes
        // once, with every slot of the chosen banks as the synthesizer holds it.
        Codes codes;
        std::vector<std::pair<int, int>> requests { first };
        bool endedWhole = false;
        for (int step = 0; step < 4 * 128 + 8 && link.synth.getPendingAnswerCount() > 0; ++step)
        {
            link.clock->advance (answerMs);
            link.hear();
            const auto now = link.codes();
            if (count (now, LinkCodes::transferEnd) > 0)
                endedWhole = std::all_of (c.banks.begin(), c.banks.end(), [&link] (int b) { return bankEquals (link, b); });
            codes.insert (codes.end(), now.begin(), now.end());
            for (const auto& r : programRequests (link.sentBytes()))
                requests.push_back (r);
        }

        EXPECT_EQ (requests, wholeBanks (c.banks));
        EXPECT_EQ (count (codes, LinkCodes::transferEnd), 1);
        EXPECT_TRUE (endedWhole);
        ASSERT_FALSE (codes.empty());
        EXPECT_EQ (codes.back(), LinkCodes::transferEnd);
        EXPECT_EQ (progressCodes (codes).size(), 128u * c.banks.size());
        EXPECT_EQ (link.synth.getPendingAnswerCount(), 0);
    }
}

TEST_F (SysexLink, ACancelledReceivesAnswerNeverDrivesALaterReceive)
{
    link.synth.setAnswerMode (SimulatedSynth::AnswerMode::held);
    link.state->startBankReceive (0, 1, 0);
    link.hear();
    for (int i = 0; i < 3; ++i)
        link.synth.deliverAnswers();
    link.state->endTransfer();
    link.codes();

    // The new receive's first request cannot leave, so the request still on
    // record is the cancelled receive's; its answer fills its slot only.
    link.state->midiOut->Deactivate_Port();
    link.state->startBankReceive (0, 2, 0);
    link.synth.deliverAnswers();

    EXPECT_EQ (link.state->bankStore[1]->GetData (3), link.synth.getProgram (1, 3));
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::bankStore }));
    EXPECT_EQ (link.state->lastReceived.load(), -1);
}

TEST_F (SysexLink, ADumpOfItsOwnDuringAReceiveFillsItsSlotOnly)
{
    link.synth.fillWithPattern (3);
    link.synth.setAnswerMode (SimulatedSynth::AnswerMode::held);
    link.state->startBankReceive (0, 1, 0);
    link.hear();
    for (int i = 0; i < 5; ++i)
        link.synth.deliverAnswers();
    link.codes();
    link.sentBytes();
    const auto editBefore = link.state->workingBank.Patch_Get();

    // Another bank's program, a later program of the bank being received,
    // and one it has received already.
    for (auto [bank, program] : { std::pair { 2, 9 }, { 1, 100 }, { 1, 3 } })
    {
        SCOPED_TRACE (testing::Message() << bank << ":" << program);
        ASSERT_TRUE (link.synth.sendProgramDump (bank, program));
        EXPECT_EQ (link.state->bankStore[bank]->GetData (program), link.synth.getProgram (bank, program));
        EXPECT_EQ (link.codes(), (Codes { LinkCodes::bankStore }));
        EXPECT_TRUE (link.sentBytes().empty());
    }
    EXPECT_EQ (link.state->currentBank.load(), 0);
    EXPECT_EQ (link.state->currentProgram.load(), 0);
    EXPECT_EQ (link.state->workingBank.Patch_Get(), editBefore);
    EXPECT_TRUE (link.state->transferActive.load());

    // The receive goes on from its own request to the bank's end.
    while (link.synth.getPendingAnswerCount() > 0)
        link.synth.deliverAnswers();

    EXPECT_TRUE (bankEquals (link, 1));
    const auto codes = link.codes();
    const auto progress = progressCodes (codes);
    ASSERT_EQ (progress.size(), 123u);
    EXPECT_EQ (progress.front(), LinkCodes::progress (1, 5));
    EXPECT_EQ (count (codes, LinkCodes::transferEnd), 1);
    EXPECT_EQ (programRequests (link.sentBytes()).size(), 122u);   // programs 6 to 127, once each
}

TEST_F (SysexLink, ProgramsGoBackToTheSynthesizer)
{
    const auto image = SimulatedSynth::patternImage (4242);
    constexpr bool store = true, toBank = true, unread = MidiCntrState::unreadFlag, updateGui = true;

    // Into a bank slot: the store, the views and the synthesizer's slot.
    link.state->SEND_PROGRAM (store, toBank, 3, 17, image, unread, unread, updateGui);
    EXPECT_EQ (link.state->bankStore[3]->GetData (17), image);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::bankStore, LinkCodes::newProgram }));
    link.hear();
    EXPECT_EQ (link.synth.getProgram (3, 17), image);

    // Into the edit buffer.
    const auto other = SimulatedSynth::patternImage (4243);
    link.state->SEND_PROGRAM (store, ! toBank, 0, 0, other, unread, unread, updateGui);
    EXPECT_EQ (link.state->workingBank.Patch_Get(), other);
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::newProgram }));
    link.hear();
    EXPECT_EQ (link.synth.getEditBuffer(), other);

    // The edit buffer as it is.
    link.state->Program_Param_Set (22, 99);
    link.state->TransmitBuffer();
    link.hear();
    EXPECT_EQ (link.synth.getEditByte (22), 99);

    // Nothing without store, nothing for a bank outside.
    link.sentBytes();
    link.state->SEND_PROGRAM (! store, toBank, 3, 18, image, unread, unread, updateGui);
    link.state->SEND_PROGRAM (store, toBank, 8, 0, image, unread, unread, updateGui);
    link.state->SEND_PROGRAM (store, toBank, 0, 128, image, unread, unread, updateGui);
    EXPECT_TRUE (link.sentBytes().empty());
    EXPECT_EQ (link.codes(), (Codes { LinkCodes::newProgram }));   // TransmitBuffer's
}

TEST (SysexLinkGone, AProgramSentToADeviceThatWentAwayShowsTheLinkOffLine)
{
    const auto image = SimulatedSynth::patternImage (4244);
    constexpr bool store = true, toBank = true, unread = MidiCntrState::unreadFlag, updateGui = false;

    // Every way a program goes out: the edit buffer as it is, a program into
    // the edit buffer, a program into a bank slot.
    const std::function<bool (MidiCntrState&)> sends[] = {
        [] (MidiCntrState& s) { return s.TransmitBuffer(); },
        [&] (MidiCntrState& s) { return s.SEND_PROGRAM (store, ! toBank, 0, 0, image, unread, unread, updateGui); },
        [&] (MidiCntrState& s) { return s.SEND_PROGRAM (store, toBank, 2, 5, image, unread, unread, updateGui); },
    };

    for (size_t i = 0; i < std::size (sends); ++i)
    {
        SynthLink link;
        link.state->onLine = true;
        EXPECT_TRUE (sends[i](*link.state)) << i;
        EXPECT_EQ (count (link.codes(), LinkCodes::offLine), 0) << i;

        link.synthIn.vanish();
        EXPECT_FALSE (sends[i](*link.state)) << i;
        EXPECT_FALSE (link.state->onLine.load()) << i;
        EXPECT_FALSE (link.state->isOutputOpen()) << i;
        EXPECT_EQ (count (link.codes(), LinkCodes::offLine), 1) << i;
    }
}
