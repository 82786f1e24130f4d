#pragma once

#include "librarian/CatContainer.h"
#include "librarian/KroFile.h"
#include "librarian/LibBut.h"
#include "librarian/TextInputCont.h"
#include "widgets/ParDes.h"
#include "widgets/SimpleLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VelridAudioProcessor;

// The LIBRARY tab of the librarian window: the program library's list, the
// category grid that filters it and counts its records, and the buttons that
// import into the library, save it, clear it, apply a record to the current
// plug-in program, rename, delete and add the current program. It asks the
// user through its in-page text box and keeps the working library "Lib.dat",
// which the window reads right after building the page and the page writes
// back, when the library differs from it, on DONE and when it goes. Changes
// that could not be written when it goes stay with the instance (the
// processor's unwrittenLibrary), and the next page starts from them. Files
// that are not libraries, bank files that give no program and library files
// that cannot be written are named in a message. Message thread only.
class LibClass : public juce::Component,
                 public LibButListener,
                 public textmsgListener,
                 public KroFileListener,
                 public CatListener
{
public:
    // Button ids, which are also the prompts' action codes where a button asks.
    static constexpr int loadId = 1319;
    static constexpr int saveId = 1209;
    static constexpr int clearAllId = 1205;
    static constexpr int applyId = 1206;
    static constexpr int renameId = 1203;
    static constexpr int deleteId = 1204;
    static constexpr int addCurrentId = 1207;
    static constexpr int doneId = 1201;

    // Action codes of the prompts that no button carries.
    static constexpr int saveBeforeLibraryFile = 1211;
    static constexpr int saveBeforeBankFile = 1216;
    static constexpr int appendImport = 1220;
    static constexpr int notice = 1230;   // a message with OK alone, which only closes it

    // The load menu's ids: 100 + b loads user bank b of the bank store.
    static constexpr int fromLibraryFile = 200;
    static constexpr int fromBankFile = 300;
    static constexpr int fromStoreBank = 100;
    static constexpr int storeBanksOffered = 4;

    // The buttons by index, in the order the page builds them.
    enum ButtonIndex
    {
        loadButton,
        saveButton,
        clearAllButton,
        applyButton,
        renameButton,
        deleteButton,
        addCurrentButton,
        doneButton,
        buttonCount
    };

    static constexpr juce::uint32 backgroundColour = 0xFF373535;
    static constexpr juce::uint32 ruleColour = 0xFF0A0A0A;

    explicit LibClass (VelridAudioProcessor* processor);
    // Writes the library to "Lib.dat" when it differs from it; when that
    // fails, hands the changes to the instance.
    ~LibClass() override;

    void LibBut_Clicked (LibBut* button, int id) override;
    void Msg_Action (int action, int button) override;
    void Action_KroFile (int event, int value) override;
    void Action_CatCon (int category) override;

    // Shows the buttons that apply to the list as it stands and hides the others.
    void Keep_Status();

    // The working library: read when the page is first shown and on DONE,
    // written on DONE before it is read again and when the page goes, each
    // time only when the library differs from it. A file that is not a
    // library is refused with a message and changes nothing. When an earlier
    // page of this instance left changes unwritten, the first read takes
    // those instead, as they were, still to be written.
    void Load_Library_Default_File();
    bool Save_Library_Default_File();

    // Told when DONE has written the library and read it again; the window
    // closes then. A write that fails keeps the page, with its notice.
    std::function<void()> onDone;

    // The texts of the page's messages.
    static juce::String notLibraryMessage (const juce::File& file);
    static juce::String unwrittenMessage();

    // The load menu's entries, as they are shown at LOAD.
    juce::Array<ParDes::MenuItem> loadMenuItems() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    VelridAudioProcessor* processor;

    // Children, deleted by the page itself in the reverse of this order.
    std::unique_ptr<KroFile> list;
    std::unique_ptr<SimpleLabel> categoryLabel;
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<CatContainer> categoryGrid;
    std::unique_ptr<TextInputCont> textBox;   // made at the first prompt

    // The category choice last applied: 27 for every record.
    int categoryChoice = CatContainer::allButton;

private:
    bool listHasRows() const noexcept;
    bool hasValidSelection() const noexcept;

    void showPrompt (bool asksForText, juce::String title, juce::String text, int category, juce::String cancelCaption,
                     juce::String okCaption, juce::String noCaption, int action);
    void showNotice (const juce::String& message);
    void hidePrompt();

    void showLoadMenu();
    void askBeforeLoading (int action, void (LibClass::*load)());
    void loadLibraryFile();
    void loadBankFile();
    // SAVE and the YES of "Save changes?": true when the chosen file was
    // written; a file that could not be is named in a message.
    bool saveAsLibraryFile();
    void loadStoreBank (int bank);
    void endImport();
    void done();
    bool takeUnwritten();
    void keepUnwritten();
    void moveImportIn (bool append);

    void clearAll();
    void clearLibrary();
    void applySelected();
    void renameSelected();
    void applyRename();
    void deleteSelected();
    void askForCurrentProgram();
    void addCurrentProgram();
    juce::MemoryBlock takeCurrentProgram();
    void showingEveryRecord();

    ParDes menuBuilder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};
