#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// What the two image push buttons share: a gray background image chosen by the
// button's height, stretched to its width between a left and a right cap, a
// hover and a pressed shade, and the caption centred over it. A press and a
// release inside is a click; how a click is reported is the subclass's.
class KroImageButton : public juce::Component
{
public:
    // One embedded PNG: its first byte and its byte count.
    struct EmbeddedPng
    {
        const unsigned char* data;
        int size;
    };

    // The backgrounds for heights up to 16, 18 and 20 and above 20, in that order.
    using Backgrounds = std::array<EmbeddedPng, 4>;

    // Stores the unscaled rectangle, chooses the background by height and sets
    // the look of style 0; the bounds follow only when setBounds is true.
    void InitializeMe (int x, int y, int width, int height, bool setBounds);
    void MoveMe (int x, int y);

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // The look of style 0 on any graphics: `imageHeight` is the stored height,
    // which places the background when the component is taller or shorter.
    struct Look
    {
        juce::String caption;
        int imageHeight = 0;
        float fontHeight = 12.0f;
        juce::Colour textColour, pressedTextColour;
        bool hovered = false, pressed = false;
    };
    static void paintButton (juce::Graphics& g, const juce::Image& background, int width, int height, const Look& look);

    // The index into Backgrounds for a button of this height.
    static int backgroundIndexFor (int height) noexcept;

    int style;
    juce::String caption;
    int buttonId;
    int baseX = 0, baseY = 0, baseW = 0, baseH = 0;
    int imageHeight = 0;
    juce::Image background;
    juce::uint32 textColour = 0xFF000000;
    juce::uint32 pressedTextColour = 0xFFFFFFFF;
    float fontHeight = 12.0f;   // owners may change it after InitializeMe
    bool hovered = false;
    bool pressed = false;

protected:
    KroImageButton (juce::String caption, int buttonId, int style, const Backgrounds& backgrounds);

    // The backgrounds a button class declares as its own statics.
    template <typename Holder>
    static Backgrounds backgroundsOf()
    {
        return { { { Holder::button_gray_16_png, Holder::button_gray_16_pngSize },
                   { Holder::button_gray_18_png, Holder::button_gray_18_pngSize },
                   { Holder::button_gray_20_png, Holder::button_gray_20_pngSize },
                   { Holder::button_gray_22_png, Holder::button_gray_22_pngSize } } };
    }

    // A press and a release inside; called after the repaint, and the button
    // may be gone when it returns.
    virtual void clicked() = 0;

private:
    const Backgrounds backgrounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KroImageButton)
};
