#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "controller/CableClass.h"
#include "controller/GuiCodes.h"
#include "controller/HandlerComp.h"
#include "controller/HostMidiQueue.h"
#include "controller/LockFreeQueue.h"
#include "controller/MIDI_OUT_Control.h"
#include "controller/SettingsFiles.h"
#include "model/BankFolder.h"
#include "model/DSIProgBank.h"
#include "model/ObjGlobalClass.h"
#include "model/ObjProgramClass.h"
#include "model/ProgramDigest.h"
#include "platform/MidiDevices.h"
#include "widgets/KroResor.h"
#include "widgets/ParDes.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The controller state: one per plug-in instance, shared by the processor and
// every view. It owns the program and global models, the bank store, the 128
// plug-in programs with the edit buffer, the settings and global blocks, the
// MIDI ports, the GUI notification queue and the message-thread hop.
//
// Locks: stateLock guards every write of program data and is held only for
// short copies, so the audio thread may take it. The GUI queue and the hop
// are lock-free: no producer ever locks, allocates or posts a message for
// them, and the message thread drains them from timers. The output port has
// a lock of its own, always taken after stateLock. Values that other threads
// read without a lock are atomics; the program storage is fixed once filled,
// so views read single bytes of it without the lock.
class MidiCntrState : public MidiInputReceiver,
                      public MidiOutLatency
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    void InitializeMe();

    // The two MIDI inputs (the synthesizer's and the controller keyboard's).
    void handleIncomingMidiMessage (MidiInputPort* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (MidiInputPort* source, const juce::uint8* data,
                                    int numBytesSoFar, double timestamp) override;

    //==============================================================================
    // Views, registered and told on the message thread.
    void addListener (stateListener* listener);
    void removeListener (stateListener* listener);

    // Parameter values by id: 0..2047 the edit buffer, 3000..3004 the special
    // parameters (bank, program, sequencer play A and B, edit layer B).
    int Program_Param_Get (int id);
    void Program_Param_Set (int id, int value);

    //==============================================================================
    // GUI notification codes (any thread). Codes are kept only while a view is
    // registered; a view that opens reads the whole state. Posting never
    // locks, allocates or waits: the code goes into a fixed lock-free queue.
    // On the message thread the views are told at once; codes from other
    // threads are announced by a timer on the message thread (guiPollMs).
    // Should the queue be full, the code is dropped and the view refreshes
    // everything from this state at its next drain (refreshAll).
    void Update_GUI (unsigned int code);

    void Internal_NoteOn (int channel, int note, int velocity);
    void Internal_NoteOff (int channel, int note);
    void Internal_ControlChange (int channel, int controller, int value);
    void Internal_ProgramChange (int channel, int program);
    void Internal_Pitch (int channel, int value);
    void Internal_ParameterChange (int id, int value);
    void Internal_CHANNEL_Change();
    void extra_Par_SeqPlay_A (int value);
    void extra_Par_SeqPlay_B (int value);
    void extra_Par_Edit_B (int value);
    void PARAMETER_GLOBAL_CHANGE (int position, int value);

    // Message thread: hands every queued code to the view, in the order the
    // codes were posted (a parameter code with the value its parameter holds
    // now), then has it refresh everything when codes were lost. Codes posted
    // meanwhile wait for the next drain.
    void drainGuiQueue (stateListener& view);

    // Message thread: what the views' timer does when codes wait.
    void announceGuiCodes();

    // The last modulation wheel and pitch bend posted, for a view that
    // refreshes everything.
    int lastModWheel() const noexcept { return modWheelShown.load (std::memory_order_relaxed); }
    int lastPitchBend() const noexcept { return pitchBendShown.load (std::memory_order_relaxed); }

    // Message thread, when `handler` has sent its change message: stores,
    // reports and shows every pair handed over, in order.
    void processHopPairs();

    //==============================================================================
    // Settings block and files.
    void ReadWriteIni (int mode);   // 0 reads the settings file, 1 writes it
    // The settings file's bytes as the settings block; bytes too few for the
    // block give the defaults; the file is kept until this instance changes a
    // setting, whose write sets it aside and writes the whole block.
    void ReadSettings (const juce::MemoryBlock& contents);
    // The synthesizer's channel from the settings block; a byte naming no
    // channel gives channel 1, in the block too.
    void TakeSettingsChannel();
    void INI_Defaults();
    // What start-up settles in the settings block after reading the file:
    // the channel fix (byte 6), the latency marker and mode (68, 196) when
    // absent, the editor style (210).
    void SettleStartSettings();
    juce::int32 getINI_int32Val (int position);
    void setINI_int32Val (int position, int value);
    int getSettingsByte (int position);                 // 0 outside the block
    void setSettingsByte (int position, int value);     // dropped outside the block

    // The settings file and the bank data file are shared by every instance:
    // each write reads the file again and replaces only the bytes of the
    // settings and the banks that this instance changed since it read or last
    // wrote them (see writeMerged). An instance that changed nothing writes
    // nothing. True when nothing is left to write; false when the file's lock
    // was not had in time or the write failed, and the changes then wait for
    // the next write. Never on the audio thread.
    bool writeSettingsFile();
    bool SaveAllData();
    juce::MemoryBlock CollectAllData();

    // How long a write of a shared file waits for another instance's write
    // of it before giving up (tests shorten it).
    int fileLockWaitMs = SettingsFiles::fileLockTimeoutMs;

    // Whole-file writes replace the file atomically: no reader, in this or any
    // other instance, ever sees a half-written file.
    static bool SaveFileM (const juce::File& file, const juce::MemoryBlock& data);
    static bool SaveFiles (const juce::MemoryBlock& data, const juce::File& file);
    static juce::MemoryBlock OpenFileM (const juce::File& file);

    //==============================================================================
    // Whole-bank work on the message thread. stateLock is held only while the
    // bytes are copied, out of a bank or into it, and the storage a copy
    // needs is taken before the lock: decoding, packing, duplicate checks and
    // allocation run with the lock free, so a host call on the audio thread
    // never waits behind them.
    //
    // The bytes of a bank, as the bank holds them, into a scratch bank.
    void copyBank (Bank_Program& source, Bank_Program& copy);
    // What source.PackBank (bank) gives: the bank's 128 program dumps.
    juce::Array<juce::uint8> packBank (Bank_Program& source, int bank);
    // What target.AddPBankPackedData (dumps) does: a bank file's programs
    // into the bank, each in its slot.
    void loadPackedBank (Bank_Program& target, const juce::Array<juce::uint8>& dumps);

    //==============================================================================
    // Latency settings, kept in the settings block.
    void GetSyncModes();
    void SetSyncModes (int mode, const juce::Array<int>& values);
    int getHostType() const;

    //==============================================================================
    // The keyboard views' notes, pitch bend and controllers: to the
    // synthesizer through the output port, to the host through the host-bound
    // queue, each as the flags ask. A channel outside 1..16, or a note,
    // controller or value that is not a data byte, sends nothing; velocities
    // are cut to 0..127 (MidiCntrStateKeys.cpp).
    void Send_NoteOn_Message (int channel, int note, int velocity, bool toSynth, bool toHost);
    void Send_NoteOff_Message (int channel, int note, bool toSynth, bool toHost);
    void Send_PchBn_Message (int channel, int value, bool toSynth, bool toHost);
    void Send_CC_Message (int channel, int controller, int value, bool toSynth, bool toHost);

    // The computer-keyboard player's arrow and function keys (621 to 624);
    // they are taken from the views but have no action yet.
    void KeyPlayCommand (int code, int value);

    //==============================================================================
    // Ports.
    void ActivatePorts();
    // n >= 1 opens the device at position n - 1 of the input list as it
    // stands now; with a name, the device of that name (n its position on the
    // list it was picked from, which tells two of one name apart): a pick on
    // the set-up page opens what the musician saw, whatever came or went.
    void Activate_MIDI_IN (int n);
    void Activate_MIDI_KBD (int n);
    void Activate_MIDI_IN (int n, const juce::String& name);
    void Activate_MIDI_KBD (int n, const juce::String& name);

    // Port choices: the settings byte of a port (synthInputByte, outputByte,
    // controllerInputByte) holds a position, its mark the device's name.
    // Stores a pick: position n (0 none) of a list that showed `name` there.
    void storePortChoice (int portByte, int n, const juce::String& name);
    // Where the stored choice stands in `names` (a device list as it is
    // now): 1 + its position; the stored byte itself (0 none, or below)
    // when it has no mark; -1 when the marked device is not in the list.
    int portChoiceOnList (int portByte, const juce::StringArray& names);
    // Whether the stored choice is position n of a list showing `name` there.
    bool portChoiceIs (int portByte, int n, const juce::String& name);
    // Moves each stored position to where its device stands in these lists;
    // a device no longer there keeps its position, for when it comes back.
    void followPortChoices (const juce::StringArray& inputs, const juce::StringArray& outputs);
    void Deactivate_MIDI_IN();
    void Deactivate_MIDI_KBD();
    // Whether anything sent now reaches the synthesizer's port.
    bool isOutputOpen() const noexcept { return midiOut != nullptr && midiOut->portOpen.load(); }

    //==============================================================================
    // ---- The MIDI link with the synthesizer ------------------------------------
    // NRPN out and in, input dispatch and thru, program selection, System
    // Exclusive requests and dumps, and the global settings.

    // NRPN out. Send_PARAM sends one program parameter or special switch on
    // synthChannel, leaving out the controllers the synthesizer already holds;
    // a delay of 1 ms or more sends the block that much later. SEND_NRPN is the
    // views' path (at once), HOST_SEND_PARAM host automation's (after the
    // MIDI-out latency of the current sample rate), SEND_NRPN_MAIN a global
    // setting (4096 up). Nothing is sent while the output port is closed.
    void Send_PARAM (int id, int value, int delayMs, double rate);
    void SEND_NRPN (int id, int value, bool toSynth, bool toHost);
    void HOST_SEND_PARAM (int id, int value);
    void SEND_NRPN_MAIN (int number, int value);

    // Send_PARAM leaves out a value the synthesizer holds already, by the
    // memory of the last one sent. Wherever the synthesizer's value may have
    // moved since, the memory is forgotten, so the next send goes whole:
    // the synthesizer sent that parameter itself (forgetSentValue, as its
    // value is stored), or a program, bank or dump replaced its program
    // (editBufferReplaced, which also drops the synthesizer's values still
    // waiting in the hop: they belong to the program it played before).
    // Both take stateLock; any thread.
    void forgetSentValue (int id);
    void forgetSentValues();
    void editBufferReplaced();

    // The NRPN number of a program parameter (layer B's is layer A's plus 2048)
    // or special switch; -1 for an id that has none.
    int nrpnNumberOf (int id) const noexcept;

    // NRPN in (the synthesizer's input, MIDI input thread).
    void Receive_MIDI_CC (const juce::MidiMessage& message);
    void Receive_MIDI_NRPN_COMM (int valueLsb);

    // Host MIDI passed on to the synthesizer (the host pass calls this rather
    // than the output port): a controller 98 to 101 or a System Exclusive
    // message may change what the synthesizer's data entry applies to, so it
    // leaves in one locked step with the NRPN memory's reset. Takes the raw
    // bytes of one whole message, as the host's block holds them.
    void sendHostThru (const juce::uint8* data, int numBytes, int samplePosition, int latencyMs, double rate);

    // Program selection: n = bank x 128 + program, banks 0 to 7. The edit
    // buffer always comes from the local bank store.
    void PROGRAM_MESSAGE (int n, bool gui, bool toSynth, bool toHost);
    void SEND_BNPR (int channel, int bank, int program, bool toSynth, bool toHost);
    void SEND_HOST_DISPLAY();
    // Any thread, no lock needed: the host is to hear, from the message
    // thread, that the plug-in programs' names or the current program
    // changed (see VelridAudioProcessor::changeListenerCallback).
    void announceProgramChange() noexcept;
    // Under stateLock: whether the edit buffer's name differs from that of
    // plug-in program `slot`, so that folding it in renames the slot.
    bool editBufferRenames (int slot) const noexcept;
    // Copies the edit buffer into the current plug-in program and gives its
    // image; a name that changes that way is announced to the host.
    juce::MemoryBlock foldEditBuffer();
    static bool isBankNumber (int bank) noexcept { return bank >= 0 && bank < synthBanks; }

    // A channel or system message of exactly the bytes its status byte asks
    // for, each after the first a data byte; System Exclusive, and pieces of
    // it that start with a data byte or its end, always count. Messages from
    // a port or the host that are not whole are dropped.
    static bool isWholeMessage (const juce::uint8* raw, int size) noexcept;

    // The top bar's channel menu, and the choice it makes (1 to 16; true when
    // the channel changed).
    void MidiChannelMenu (juce::Component* anchor);
    bool chooseChannel (int channel);

    // System Exclusive. Requests: 5 a program (bank, program), 6 the edit
    // buffer, 14 the global settings.
    void Dump_Request (int type, int bank = 0, int program = 0);
    void ReceiveBuffer();
    void getPOLL();
    void MIDIExclRec (const juce::uint8* message, int length);
    void Rec_Sound_Dump (const juce::uint8* message, int length);

    // What one System Exclusive message is, read from its bytes alone: its
    // kind, the slot of a program dump, and where the packed image of a dump
    // begins inside the message (ProgramImage::packedBytes bytes from there).
    struct SoundDump
    {
        enum class Kind
        {
            foreign,        // not this synthesizer's: too short, another start, maker or device
            unknown,        // ours, but neither a program, edit-buffer nor global dump
            truncated,      // a program or edit-buffer dump shorter than a whole one
            malformed,      // one longer than a whole one, or as long without its final F7
            outOfRange,     // a whole program dump for a bank or program the store lacks
            editBuffer,
            program,
            global
        };

        Kind kind = Kind::foreign;
        int bank = -1, program = -1;
        const juce::uint8* packed = nullptr;
    };

    static SoundDump readSoundDump (const juce::uint8* message, int length) noexcept;
    void Main_Dump (const juce::uint8* message, int length);
    int GetValue_Main (int position);
    // True when the dump left on an open port whose device is still there:
    // false tells the musician's transmit that the synthesizer did not get it.
    bool SEND_PROGRAM (bool store, bool toBank, int bank, int program,
                       const juce::Array<juce::uint8>& data, bool, bool, bool updateGui);
    // SEND_PROGRAM's sixth and seventh flags are not read; calls pass this.
    static constexpr bool unreadFlag = true;
    bool TransmitBuffer();

    // The transfer overlay's start of a bank receive (kind 0 one bank, 7 the
    // four user banks, from program `program`) and its end or cancel.
    void startBankReceive (int kind, int bank, int program);
    void endTransfer();

    // What the progress and end codes of a bank receive said last, for a
    // view that refreshes everything: the last program received (bank << 8
    // | program, -1 for none yet) and whether the receive has ended.
    std::atomic<int> lastReceived { -1 };
    std::atomic<bool> receiveEnded { false };

    static constexpr int synthBanks = 8;            // U1..U4, F1..F4
    static constexpr int maxSysexBytes = 4096;      // the longest message taken in
    // ---- end of the MIDI link ----------------------------------------------------

    //==============================================================================
    // Host bridge: the host-bound MIDI queue, and the names the host parameters
    // show (MidiCntrStateHOST.cpp).

    // Queue a message for the host, stamped now (any thread). Messages older
    // than hostQueueSpanMs are dropped at each addition, so the queue holds at
    // most the last half second when no block drains it.
    void SendH_Message (const juce::MidiMessage& message);
    void SendH_NoteOn (int channel, int note, juce::uint8 velocity);
    void SendH_NoteOff (int channel, int note);
    void SendH_PitchBend (int channel, int value);
    void SendH_Raw (const juce::uint8* data, int size);

    // Empty the queue (prepareToPlay, releaseResources).
    void Prepare_To_Play();
    void Release_Resources();

    // Audio thread: moves the oldest queued messages into the host's buffer,
    // as many as its storage takes without growing, spread over the block in
    // proportion to their stamps; the rest wait, in order, for the next
    // blocks. A block of no samples leaves the queue for the next block.
    // With hostBufferMayGrowOnce, the first message that finds no room gives
    // the buffer room for all that the queue can hold, once in the
    // instance's life.
    void drainHostQueue (juce::MidiBuffer& midi, int startSample, int numSamples);
    // The bytes a MIDI buffer holds storage for, events and their headers.
    static int hostBufferCapacity (const juce::MidiBuffer& midi) noexcept;
    // The room that one growth gives: every message the queue can hold at
    // once, with the buffer's header of each.
    static constexpr int grownHostBufferBytes =
        HostMidiQueue::byteCapacity + HostMidiQueue::eventCapacity * (int) (sizeof (juce::int32) + sizeof (juce::uint16));

    // Set at construction, before any block, in the Standalone only: its
    // player hands every block the same buffer, with no storage until MIDI
    // input has grown it, and keeps what it was given.
    bool hostBufferMayGrowOnce = false;

    // "USER: 1" .. "USER: 4", "FACTORY:1" .. "FACTORY:4".
    juce::String get_Bank_name (int bank);
    // "U: 010 NAME" for bank x 128 + program; empty for a number naming no bank.
    juce::String get_BankProgram_name (int n);

    static constexpr int hostQueueSpanMs = 500;
    // End of the host bridge section.

    //==============================================================================
    // The editor's size policy and its background (MidiCntrStateEditor.cpp),
    // message thread only. Sizes are in editor units; the default size is the
    // one stored at the last layout when it fits the monitor.
    // clang-format off
    int min_Width() const noexcept     { return 454; }
    int max_Width() const noexcept     { return 4000; }
    int min_Height() const noexcept    { return 330; }
    int max_Height() const noexcept    { return 870; }
    int TBar_Height() const noexcept   { return 28; }
    int edit_Height() const noexcept   { return 668; }
    int Piano_Height() const noexcept  { return 172; }
    // clang-format on
    int Piano_Top();
    int def_Width();
    int def_Height();

    // Tiles the background texture over a new opaque image of the given size
    // and shades it; a size below 1 keeps the previous image. The scale is
    // not used: the background is always built at the panel's pixel size.
    void MakeBackGround (int width, int height, float scale);
    // The part of the background under a group panel at (x, y) of the editing
    // panel, drawn at the panel's origin; the last two arguments are not used.
    void PaintBackGroup (juce::Graphics& g, int x, int y, int width, int height, float scale, int group);
    // The part (x, y, width, height) of the background, drawn at the same place.
    void PaintCaptionBack (juce::Graphics& g, int x, int y, int width, int height, float scale);

    //==============================================================================
    // Members, in the order they are built.
    // The program table is the same for every instance and never changes
    // once built, so the instances of one process share it (some 250 KB):
    // it lives while any of them does.
    juce::SharedResourcePointer<ObjProgramClass> sharedProgramModel;
    ObjProgramClass& programModel = sharedProgramModel.getObject();
    ObjGlobalClass globalModel;
    CableClass cableList;
    ParDes popupBuilder;
    KroResor resources;
    juce::Image backgroundImage;                        // the editor's background, message thread only
    std::unique_ptr<MIDI_OUT_Control> midiOut;

    LockFreeQueue<juce::uint32> guiQueue { guiQueueCapacity };
    std::atomic<bool> guiCodesLost { false };           // set by a producer that found the queue full

    std::atomic<double> sampleRate { 44100.0 };
    bool firstEditorBuilt = false;
    bool aboutShown = false;
    bool settingsReset = false;
    std::atomic<bool> clockOut { false };
    std::atomic<juce::int32> synthChannel { 1 };
    std::atomic<bool> thruInToHost { false };
    std::atomic<bool> thruHostToHost { false };
    std::atomic<bool> thruHostToOut { false };
    std::atomic<bool> pcAutomation { false };
    std::atomic<bool> transferActive { false };
    std::atomic<bool> bankReceive { false };
    std::atomic<juce::int32> transferMode { -1 };
    std::atomic<juce::int32> transferCounter { 0 };
    std::atomic<juce::int32> transferBank { 0 };
    std::atomic<juce::int32> transferTarget { 0 };
    std::atomic<juce::int32> hostSlot { 0 };
    juce::int32 keyboardOctave = 2;
    juce::int32 keyboardVelocity = 100;
    bool useLoadedData = false;
    juce::MemoryBlock settingsBlock;                    // cross-thread access under stateLock
    std::atomic<juce::int32> currentBank { 0 };
    std::atomic<juce::int32> currentProgram { 0 };
    std::atomic<juce::int32> bankShadow { 0 };
    std::atomic<juce::int32> programShadow { 0 };
    juce::MemoryBlock globalBlock;                      // written under stateLock
    juce::int32 lastNrpnIndex = -1;                     // guarded by stateLock
    juce::int32 lastNrpnMsb = 0;
    juce::int32 lastNrpnLsb = 0;
    juce::uint8 rxNrpnLsb = 255;                        // MIDI input thread only
    juce::uint8 rxNrpnMsb = 255;
    juce::uint8 rxValueMsb = 0;
    float keyboardScale = 1.0f;
    juce::Rectangle<int> monitorArea;                   // stored by each root view; empty before the first
    juce::OwnedArray<Bank_Program> bankStore;           // U1..U4, F1..F4, two spare
    Bank_Program workingBank { "Plug-in Programs" };    // the 128 plug-in programs and the edit buffer
    std::atomic<bool> onLine { false };
    juce::Array<juce::uint8> sysexBuffer;               // MIDI input thread only
    HostMidiQueue hostQueue;                            // guarded by stateLock
    bool hostBufferGrown = false;                       // audio thread only
    std::unique_ptr<MidiInputPort> synthInput;
    std::atomic<bool> synthInputOpen { false };
    std::unique_ptr<HandlerComp> handler;
    std::atomic<juce::int32> seqPlayA { 0 };
    std::atomic<juce::int32> seqPlayB { 0 };
    std::atomic<juce::int32> editLayerB { 0 };
    std::unique_ptr<MidiInputPort> controllerInput;
    std::atomic<bool> controllerInputOpen { false };
    juce::CriticalSection stateLock;
    juce::Array<stateListener*> stateListeners;         // message thread only

    static constexpr size_t guiQueueCapacity = 8192;
    static constexpr int guiPollMs = 15;
    static constexpr int bankStoreSize = 10;

private:
    // Runs the arpeggiator / sequencer-play exclusion after id was set to
    // value; stateLock is held. Returns the id it switched off, or -1.
    int runExclusion (int id, int value);

    // A value the controller state changed on its own: reported to the host
    // through every CableListener, and shown by the views.
    void reportOwnChange (int id, int value);
    void postValueCode (int id, int value);

    static bool isParameterId (int id) noexcept { return id >= 0 && id < 2048; }
    bool isSpecialId (int id) const noexcept;

    juce::uint8* settingsByte (int position) noexcept;

    // What this instance last read from, or wrote to, the settings file and
    // the bank data file: a byte that differs from it now, or a program slot
    // whose digest differs, is one this instance changed. The settings
    // baseline is under stateLock; the slots' digests are read and written
    // only under fileWorkLock.
    void readSettingsFile();
    void takeBankBaseline();
    juce::MemoryBlock settingsBaseline;
    bool settingsBaselineAfterStart = false;   // the file was not taken: start-up's own bytes are no change
    static constexpr int fileSlots = SettingsFiles::fileBanks * BankFolder::programsPerBank;
    std::array<ProgramDigest::Digest, fileSlots> bankBaseline {};   // bank * 128 + program
    juce::CriticalSection fileWorkLock;          // one write of this instance's files at a time

    // Opens input n - 1 (n <= 0: none) with this object as its callback and starts it.
    // identity, when given, names the port before it starts delivering.
    void openInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& isOpen, int n, const juce::String& name,
                    std::atomic<MidiInputPort*>* identity = nullptr);
    // Start-up: the position to open for a stored choice, 0 for none.
    int startUpChoice (int portByte, const juce::StringArray& names);
    void closeInput (std::unique_ptr<MidiInputPort>& port, std::atomic<bool>& isOpen,
                     std::atomic<MidiInputPort*>* identity = nullptr);

    // ---- The MIDI link's own state -----------------------------------------------
    void handleControllerKeyboard (const juce::MidiMessage& message);
    void handleSynthMessage (const juce::MidiMessage& message);
    void takeSysex (const juce::uint8* bytes, int length, bool start);
    void dispatchSysex();
    void takeEditDump (const SoundDump& dump);
    void takeProgramDump (const SoundDump& dump);
    // Under stateLock: the next step of the running receive after its
    // answer for (bank, program) was stored.
    // Its requests re-enter stateLock, which the thread already holds.
    void continueBankReceive (int bank, int program, int mode);

    // What the synthesizer's data entry applies to after everything sent so
    // far has arrived. A block may leave out the number controllers only when
    // it arrives after every other event that could change the selection.
    // All under stateLock.
    bool selectionHolds (int id, double dueMs, int delayMs) const noexcept;
    void selectionChanged (double dueMs, int delayClass) noexcept;
    bool sendSysexLocked (const juce::MemoryBlock& data);
    bool sendSysex (const juce::MemoryBlock& data);

    int clampReceived (int id, int value) const noexcept;

    std::atomic<MidiInputPort*> controllerPort { nullptr };   // the controller keyboard's open port
    juce::MidiBuffer nrpnBlock;                       // under stateLock; reserved once
    double selectionDueMs = -1.0e300;                 // latest due time of a selection change
    int selectionDelayClass = 0;                      // the delay of the block that set it; -1 other traffic
    int sysexInFlight = 0;                            // long System Exclusive sends under way
    juce::Array<juce::uint8> sysexDispatch;           // MIDI input thread only
    juce::Array<juce::uint8> unpackedImage;           // MIDI input thread only
    // The last program request and the receive it was made for (0 none;
    // each receive has its own number). After a cancel, or in a receive
    // started later, its answer only fills its bank slot.
    bool requestOutstanding = false;                  // under stateLock
    juce::uint32 requestReceive = 0;
    int requestBank = 0, requestProgram = 0;
    juce::uint32 receiveSerial = 0;                   // under stateLock; the running or last receive

    void tellViews();
    juce::uint32 withCurrentValue (juce::uint32 code);

    // Whether the calling thread is the message thread now. The framework's
    // own question takes a lock of the message manager, which the audio
    // thread must not; its thread id is read instead. (A plug-in's message
    // thread can change after the processor is built, so it is not kept.)
    static bool onMessageThread() noexcept;

    // Announces waiting codes to the views while one is registered.
    struct GuiTimer : juce::Timer
    {
        explicit GuiTimer (MidiCntrState& s) : state (s) {}
        void timerCallback() override { state.announceGuiCodes(); }
        MidiCntrState& state;
    };

    std::atomic<int> registeredViews { 0 };
    std::atomic<int> modWheelShown { 0 };
    std::atomic<int> pitchBendShown { 8192 };
    GuiTimer guiTimer { *this };

    JUCE_DECLARE_NON_COPYABLE (MidiCntrState)
};
