#pragma once

#include "librarian/LibBut.h"
#include "librarian/Plugin_File.h"
#include "librarian/TextInputCont.h"
#include "widgets/ParDes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VelridAudioProcessor;

// The PRESET BANK tab of the librarian window: the 128 plug-in programs, the
// programs the host sees as its own. It lists them, loads and saves ".fxp"
// and ".fxb" files through the processor's chunk operations, makes a program
// current, renames the current program and stores the edit buffer into a
// chosen slot under a new name. A file that cannot be written, or that
// holds no chunk of its kind, is named in a message and changes nothing. It
// works on the processor only and sends no MIDI. Its writes of program data
// take the controller state's stateLock, since the host reads and writes the
// same programs on its own thread. Message thread only.
class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public PlugFileListener
{
public:
    // Button ids, which are also the prompts' action codes where a button asks.
    static constexpr int loadId = 1211;
    static constexpr int saveId = 1209;
    static constexpr int applyId = 1206;
    static constexpr int renameId = 1203;
    static constexpr int setCurrentId = 1316;
    static constexpr int doneId = 1201;
    // The action code of a message with OK alone, which only closes it.
    static constexpr int notice = 1230;

    // The buttons by index, in the order the page builds them.
    enum ButtonIndex
    {
        loadButton,
        saveButton,
        applyButton,
        renameButton,
        setCurrentButton,
        doneButton,
        buttonCount
    };

    // The LOAD and SAVE menus' ids.
    static constexpr int loadBankItem = 10;
    static constexpr int loadPresetItem = 11;
    static constexpr int saveBankItem = 20;
    static constexpr int savePresetItem = 21;

    // The dialogs' file types: ".fxb" and ".fxp" to open, then to save.
    static constexpr int bankOpenType = 10;
    static constexpr int presetOpenType = 11;
    static constexpr int bankSaveType = 110;
    static constexpr int presetSaveType = 111;

    static constexpr const char* bankFileName = "ZEZ2 Preset Bank";

    static constexpr juce::uint32 backgroundColour = 0xFF373535;
    static constexpr juce::uint32 ruleColour = 0xFF0A0A0A;

    explicit Plugin_Bank (VelridAudioProcessor* processor);
    ~Plugin_Bank() override;

    void LibBut_Clicked (LibBut* button, int id) override;
    void Msg_Action (int action, int button) override;
    void Action_PlugFile (int code, int value) override;

    // Shows the buttons that apply to the list as it stands and hides the others.
    void Keep_Status();

    // The menus' entries, as LOAD and SAVE show them now.
    juce::Array<ParDes::MenuItem> loadMenuItems() const;
    juce::Array<ParDes::MenuItem> saveMenuItems() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    VelridAudioProcessor* processor;

    // Children, deleted by the page itself in the reverse of this order.
    std::unique_ptr<Plugin_File> list;
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<TextInputCont> textBox;   // made at the first prompt

private:
    bool listHasRows() const noexcept;
    bool hasSelection() const noexcept;
    int currentSlot() const noexcept;
    juce::String slotName (int slot) const;
    // The name of the program that saving the current preset writes: the
    // edit buffer's, which the save folds into the current slot.
    juce::String savedPresetName() const;

    void showPrompt (juce::String title, juce::String text, int category, int action);
    // A message with OK alone.
    void showNotice (const juce::String& message);
    void showBox (bool asksForText, const juce::String& title, const juce::String& text,
                  const juce::String& cancelCaption, int category, int action);
    void hidePrompt();
    int showMenu (const juce::Array<ParDes::MenuItem>& items, juce::Component* at);

    void load();
    void save();
    void applySelected();
    void askForNewName();
    void applyRename();
    void askForPresetName();
    void storeEditBufferInSelectedSlot();
    juce::MemoryBlock takeEditBuffer();

    ParDes menuBuilder;
    int renamedSlot = -1;   // the slot the open rename prompt names

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
