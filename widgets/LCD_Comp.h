#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The image-drawn program display. The large form shows the bank and program
// number, the program's name and its category; the small form the name only.
// A press on the number, name or category zone is reported through the change
// broadcaster; the owner reads lastZone and opens the matching menu.
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    enum Zone
    {
        noZone = 0,
        numberZone = 1,
        nameZone = 2,
        categoryZone = 3
    };

    explicit LCD_Comp (bool large);
    ~LCD_Comp() override;

    // Bounds (x, y, 240 x scale, 62 or 32 x scale); the position is not scaled.
    void ScaleMe (int x, int y, float scale);

    // "U1   P1" style number (U1..U4 for banks 0 to 3, F1..F4 above), the name
    // and the category text in capitals.
    void Set_LCD (int bank, int program, int category, juce::String name, juce::String categoryText);
    void Set_Name (juce::String name);
    // The number alone, written as Set_LCD writes it, so a slot reads the
    // same on every display and in every grid.
    void Set_Num (int bank, int program);
    // The category alone, in capitals as Set_LCD shows it.
    void Set_Cat (int category, juce::String categoryText);

    // "U3   P14" for bank 2, program 13; "F4   P128" for bank 7, program 127.
    static juce::String numberTextOf (int bank, int program);

    // The zone under a point in component pixels, noZone when there is none.
    int zoneAt (int x, int y) const noexcept;

    // clang-format off
    const juce::String& getNumberText() const noexcept   { return numberText; }
    const juce::String& getName() const noexcept         { return name; }
    const juce::String& getCategoryText() const noexcept { return categoryText; }
    int getBank() const noexcept                         { return bank; }
    int getProgram() const noexcept                      { return program; }
    int getCategory() const noexcept                     { return category; }
    bool isLarge() const noexcept                        { return large; }
    float getScale() const noexcept                      { return scale; }
    // clang-format on

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Written just before each change message.
    int lastZone = noZone;

    static const unsigned char* const lcdLarge_png;
    static const int lcdLarge_pngSize;
    static const unsigned char* const lcdSmall_png;
    static const int lcdSmall_pngSize;

    static constexpr int imageWidth = 240;
    static constexpr int largeHeight = 62;
    static constexpr int smallHeight = 32;

private:
    int formHeight() const noexcept { return large ? largeHeight : smallHeight; }

    juce::String name;
    int program = 0;
    int bank = 0;
    int category = 0;
    const bool large;
    float scale = 1.0f;
    juce::String numberText;
    juce::String categoryText;
    juce::Image displayImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
