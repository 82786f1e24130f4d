#pragma once

#include "platform/MidiByteParser.h"
#include "platform/VirtualMidiDevices.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <mutex>
#include <vector>

class DSI_Program;
class ObjProgramClass;
class ObjGlobalClass;

// The synthesizer's side of the MIDI link, for tests: a byte-stream peer on the
// virtual MIDI devices that holds the memory of a real instrument and speaks
// its protocol.
//
// Memory: eight banks of 128 program images (2048 bytes each; banks 0..3 the
// user banks, 4..7 the factory banks), an edit buffer and a 100-byte global
// block. It starts filled with a deterministic pattern (fillWithPattern) and a
// zero global block (all channels, so it sends on channel 1).
//
// Receiving: it hears everything that leaves the virtual output the plug-in
// sends to, as a byte stream (a long System Exclusive message cut into raw
// pieces is put back together), but acts on it only inside process(): that
// call lets the output's due timed messages leave, then handles every message
// in the order it left. So a test decides when the synthesizer "hears", and
// nothing happens behind its back.
// - Requests F0 01 2F 0E F7 (global), F0 01 2F 06 F7 (edit buffer) and
//   F0 01 2F 05 bank program F7 are answered with the global dump
//   F0 01 2F 0F <block> F7, the edit-buffer dump and that program's dump,
//   packed by the model's DSI_Program.
// - NRPN (CC 99/98 number, CC 6/38 value, applied on CC 38) is applied to the
//   memory as the instrument does: numbers 0..2047 to the edit-buffer byte the
//   model's paramOfNrpn gives, 2048..4095 to that byte of layer B (+1024), 164,
//   2212 and 4190 to the two sequencer-play switches and the edit-layer switch,
//   4096 up to the global block through the global model. The number and the
//   value MSB stay selected between messages, so CC 38 alone repeats; CC
//   101/100 select an RPN, after which data entry goes nowhere until CC 99 or
//   98 selects an NRPN again.
// - CC 32 chooses the bank of the next program change, which loads the edit
//   buffer from that bank slot; program and edit-buffer dumps are stored.
// - With a channel in global byte 2 (1..16) channel messages on other
//   channels are ignored; 0 listens on all.
//
// Sending (into the virtual input the plug-in listens on): answers, and the
// instrument's own actions (knob moves as NRPN, program changes as CC 32 plus
// program change, unrequested dumps). Injections are serialised, as one MIDI
// thread would deliver them.
//
// Answer controls: answer at once, stay silent, hold answers until
// deliverAnswers(), or make them due a number of milliseconds after the
// request was heard (Clock time; process() sends those that are due). Any
// answer can be dropped by its ordinal; every dump it sends (answers and
// unrequested ones) can be truncated, carry another manufacturer byte, or be
// handed over in raw pieces.
//
// Thread safety: every public call may come from any thread. process() calls
// are serialised; knob moves from a MIDI-thread stand-in may run meanwhile. No
// lock of the synthesizer is held while the plug-in is called.
class SimulatedSynth
{
public:
    static constexpr int numBanks = 8;
    static constexpr int programsPerBank = 128;
    static constexpr int imageBytes = 2048;
    static constexpr int globalBytes = 100;
    // Longest System Exclusive message it takes in; a longer one is dropped.
    static constexpr int maxSysexBytes = 4096;

    // plugInInput: the device the plug-in listens on (the synthesizer's MIDI
    // out); plugInOutput: the device the plug-in sends to (its MIDI in). Both
    // must outlive the synthesizer.
    SimulatedSynth (VirtualMidiInputDevice& plugInInput, VirtualMidiOutputDevice& plugInOutput);
    ~SimulatedSynth();

    //==========================================================================
    // Memory. Reads outside give zeros (or 0); writes outside are dropped.
    juce::Array<juce::uint8> getProgram (int bank, int program) const;
    void setProgram (int bank, int program, const juce::Array<juce::uint8>& image);
    juce::Array<juce::uint8> getEditBuffer() const;
    void setEditBuffer (const juce::Array<juce::uint8>& image);
    int getEditByte (int index) const;
    int getGlobalByte (int position) const;
    void setGlobalByte (int position, int value);
    // Sequencer play A (164), sequencer play B (2212), edit layer B (4190); -1
    // for any other number.
    int getSwitch (int nrpnNumber) const;
    int getCurrentBank() const;
    int getCurrentProgram() const;
    // The channel it sends on: global byte 2, or 1 while that is 0.
    int getChannel() const;

    // Every program of every bank and the edit buffer := distinct pattern
    // images derived from the seed.
    void fillWithPattern (juce::uint32 seed);
    // A deterministic image of bytes 0..255 whose bytes 2046 and 2047 are 0,
    // so it survives a dump unchanged.
    static juce::Array<juce::uint8> patternImage (juce::uint32 seed);

    //==========================================================================
    // Hearing the plug-in.

    // Lets the plug-in output's due timed messages leave, handles everything
    // that left it so far, sends the answers that are due, and goes on until
    // nothing is left (an answer the plug-in replies to at once is handled in
    // the same call). Returns the number of messages handled.
    int process();

    struct NrpnEvent
    {
        int number;
        int value;
    };
    // Every whole message it heard, in order (a System Exclusive message as
    // one message, however it arrived), and every NRPN or RPN data entry it
    // completed with CC 38 (RPN entries are not listed).
    std::vector<juce::MidiMessage> getReceived() const;
    std::vector<NrpnEvent> getNrpnLog() const;
    void clearLogs();

    //==========================================================================
    // Answers.
    enum class AnswerMode
    {
        atOnce,     // sent within the process() call that heard the request
        silent,     // never sent (requests are still heard and logged)
        held,       // kept until deliverAnswers()
        delayed     // due answerDelayMs after the request was heard
    };
    void setAnswerMode (AnswerMode mode, double delayMs = 0.0);

    // Sends every answer still waiting, due or not, then process()es.
    void deliverAnswers();
    int getPendingAnswerCount() const;
    // The k-th answer from now on (1 = the next) is formed and thrown away.
    void dropAnswer (int k);

    // Shapes of every dump it sends, until changed:
    // cut to length bytes (0 = whole), the last of them F7 when endWithF7, or
    // stopping short without the F7;
    void setTruncation (int length, bool endWithF7);
    // byte 1 := manufacturer (0x01 is its own);
    void setManufacturer (juce::uint8 manufacturer);
    // handed over in raw pieces of this many bytes (0 = one whole message).
    void setPieceSize (int bytes);

    //==========================================================================
    // The instrument's own actions, sent at once from the calling thread.

    // A knob move: edit-buffer byte parameter (0..2047) := value (0..255),
    // sent as NRPN 99, 98, 6, 38 on its channel. False, and nothing done, for
    // a byte without an NRPN number or a value or index outside.
    bool turnKnob (int parameter, int value);
    // Any NRPN number and value, all four controllers; memory unchanged.
    void sendNrpn (int number, int value);
    void sendController (int controller, int value);
    // The front panel chooses a program: the edit buffer := that slot, then
    // CC 32 = bank and the program change. False for a bank or program outside.
    bool selectProgram (int bank, int program);
    // Unrequested dumps, shaped as set above.
    void sendEditBufferDump();
    bool sendProgramDump (int bank, int program);
    void sendGlobalDump();
    // Raw bytes (parsed by the input as a driver would) and whole messages.
    void sendBytes (const juce::Array<juce::uint8>& bytes);
    void sendMessage (const juce::MidiMessage& message);

    // How many data bytes of the global block a global dump carries (100 by
    // default; at most 100).
    void setGlobalDumpLength (int bytes);

private:
    struct Inbox;
    struct Answer
    {
        juce::Array<juce::uint8> bytes;
        int pieceSize;
        double dueMs;
        juce::int64 order;
    };

    // All under memoryLock.
    void takeBytes (const juce::uint8* data, int size);
    void handleChannelMessage (const juce::uint8* message, int length);
    void handleController (int controller, int value);
    void applyNrpn (int number, int value);
    void handleSysex (const juce::Array<juce::uint8>& message);
    void queueAnswer (juce::Array<juce::uint8> bytes);
    juce::Array<juce::uint8> shaped (juce::Array<juce::uint8> bytes) const;
    juce::Array<juce::uint8> globalDump() const;
    juce::Array<juce::uint8> programDump (int bank, int program) const;
    juce::Array<juce::uint8> editBufferDump() const;
    int channelLocked() const noexcept;
    bool listensTo (int channel) const noexcept;
    juce::uint8* slot (int bank, int program) noexcept;
    const juce::uint8* slot (int bank, int program) const noexcept;

    std::vector<Answer> takeDueAnswers (bool all);
    void inject (const juce::Array<juce::uint8>& bytes, int pieceSize);
    // Forms a dump under the memory lock, shapes it and sends it at once.
    template <typename MakeDump>
    void sendShaped (MakeDump makeDump);

    VirtualMidiInputDevice& toPlugIn;
    VirtualMidiOutputDevice& fromPlugIn;
    std::shared_ptr<Inbox> inbox;
    std::unique_ptr<ObjProgramClass> programModel;
    std::unique_ptr<ObjGlobalClass> globalModel;
    std::unique_ptr<DSI_Program> codec;   // packing only; under memoryLock

    std::mutex processLock;   // one process() at a time
    std::mutex injectLock;    // one delivery into the plug-in at a time
    mutable std::mutex memoryLock;

    // Memory and state, under memoryLock.
    std::vector<juce::uint8> banks, editBuffer, globalBlock;
    int switches[3] {};
    int currentBank = 0, currentProgram = 0, nextBank = 0;

    // Byte-stream receiver, sized to maxSysexBytes.
    MidiByteParser parser;

    // Parameter selection kept between messages.
    enum class Selection
    {
        none,
        nrpn,
        rpn
    };
    Selection selection = Selection::none;
    int nrpnMsb = 127, nrpnLsb = 127, valueMsb = 0;

    std::vector<juce::MidiMessage> received;
    std::vector<NrpnEvent> nrpnLog;

    // Answers.
    AnswerMode answerMode = AnswerMode::atOnce;
    double answerDelayMs = 0.0;
    std::vector<Answer> pending;
    juce::int64 answersFormed = 0;
    std::vector<juce::int64> dropOrdinals;
    int truncateTo = 0;
    bool truncatedEndsWithF7 = true;
    juce::uint8 manufacturerByte = 0x01;
    int pieceSize = 0;
    int globalDumpLength = globalBytes;

    JUCE_DECLARE_NON_COPYABLE (SimulatedSynth)
};
