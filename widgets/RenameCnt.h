#pragma once

#include "KvBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The rename box of the write page: a one-line field of at most 16 characters
// over Cancel (left) and OK (right). The owner listens to the two buttons'
// change messages and reads the field's text.
class RenameCnt : public juce::Component
{
public:
    static constexpr int okId = 1111;
    static constexpr int cancelId = 1113;
    static constexpr int maxLength = 16;

    RenameCnt (int x, int y, juce::String text);
    ~RenameCnt() override;

    void paint (juce::Graphics& g) override;

    KvBut okButton { "OK", okId, 0 };
    KvBut cancelButton { "Cancel", cancelId, 0 };
    juce::TextEditor textField;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
