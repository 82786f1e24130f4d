#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Images shared by the views: each is a whole PNG file compiled into the
// plug-in, reached through two statics named after it, NAME_png (its first
// byte) and NAME_pngSize (its byte count), and decoded through the image
// cache, which keys it by that pointer, so every view of every instance gets
// the one decoded copy.

// Images of the knobs; held only as data, never instantiated.
class Cont_Images
{
public:
    Cont_Images() = delete;

    static const char* const knobStrip_png;             // 3655 x 55: 61 knob frames
    static const int knobStrip_pngSize;
    static const char* const knob_indicators_blank_png; // 80 x 80: the ring behind a knob
    static const int knob_indicators_blank_pngSize;
};

// Images of the parameter controls; held only as data, never instantiated.
class KroResCont
{
public:
    KroResCont() = delete;

    static const char* const valueBox_png;    // 200 x 18: value box, its right end in columns 196 to 199
    static const int valueBox_pngSize;
    static const char* const led_r2_rect_png; // 56 x 20: unlit cell at x 0, lit cell at x 29, 28 wide
    static const int led_r2_rect_pngSize;
    static const char* const led_r2_sqr_png;  // 40 x 20: unlit LED at x 0, lit at x 21, 20 wide
    static const int led_r2_sqr_pngSize;
    static const char* const led_lphp_png;    // 20 x 10: unlit LED at x 0, lit at x 11, 10 wide
    static const int led_lphp_pngSize;
};

// The two logos and their painters; never instantiated.
class AppLogos
{
public:
    AppLogos() = delete;

    static const char* const zez2logo_png; // 253 x 55: the synthesizer's logo
    static const int zez2logo_pngSize;
    static const char* const DsiLogo_png;  // 179 x 52: its maker's logo
    static const int DsiLogo_pngSize;

    // Each draws its whole logo at (x s, y s), its own pixel size times s,
    // at the opacity of the current colour; the logo is fetched from the
    // image cache at every call.
    static void draw_R2_Logo (juce::Graphics& g, int x, int y, float scale);
    static void draw_DSI_Logo (juce::Graphics& g, int x, int y, float scale);
};

// The shared images and painters of one plug-in instance's views. It is a
// component only to hold images; it is never put on screen.
class KroResor : public juce::Component
{
public:
    // Decodes the four piano-key images.
    KroResor();
    ~KroResor() override;

    // Decode the knob strip and its ring, and the envelope background; the
    // root view calls both each time it is built, before anything paints.
    void MakeKnob();
    void MakeEnvelope();

    // One knob in a control `width` units wide at scale s: the ring, a drop
    // shadow and frame `frame` (0 to 60) of the strip. Before MakeKnob only
    // the shadow shows. The ring type is 0 (the blank ring) in every use.
    void PaintKnob_WithIndicator (juce::Graphics& g, int width, int frame, int ringType, float scale);

    // These draw their whole image at the origin, scaled, at the opacity of
    // the current colour; they set no colour.
    void PaintEnvelope (juce::Graphics& g, float scale);
    void Paint_Key_White (juce::Graphics& g, float scale, bool down);
    void Paint_Key_Black (juce::Graphics& g, float scale, bool down);

    // An embedded PNG through the image cache; empty when there is no data or
    // it does not decode.
    static juce::Image imageFromMemory (const void* data, int size);

    static const char* const envBk_png;      // 250 x 76: envelope graph background
    static const int envBk_pngSize;
    static const char* const keyWhiteUp_png; // 25 x 152: white key released
    static const int keyWhiteUp_pngSize;
    static const char* const keyWhiteDn_png; // 25 x 152: white key pressed
    static const int keyWhiteDn_pngSize;
    static const char* const keyBlackUp_png; // 16 x 100: black key released
    static const int keyBlackUp_pngSize;
    static const char* const keyBlackDn_png; // 16 x 100: black key pressed
    static const int keyBlackDn_pngSize;

    // Images that other views load and draw themselves.
    static const char* const backgroundTile_png; // 100 x 100: the editor background's texture
    static const int backgroundTile_pngSize;
    static const char* const skin_png;           // 300 x 100: the sequencer panel's tile
    static const int skin_pngSize;
    static const char* const seq_skin_png;       // 458 x 155: a sequencer track's skin
    static const int seq_skin_pngSize;
    static const char* const gridThumb_png;      // 14 x 31: the program grid's scroll thumb
    static const int gridThumb_pngSize;

private:
    juce::Image knobStrip, indicatorRing, envelopeBackground;
    juce::Image whiteKeyUp, whiteKeyDown, blackKeyUp, blackKeyDown;

    JUCE_DECLARE_NON_COPYABLE (KroResor)
};
