/*
 * Draws the value box, tests its press band, and builds and shows its popup. Menu ids are the
 * value plus one because a popup answers 0 when dismissed; both choose functions subtract that one
 * again, so -1 means no choice. They share one chooser slot, which setChooser swaps and which
 * takes the place of the real popup while filled.
 */
#include "widgets/ValueBox.h"

#include <utility>

namespace ValueBox
{
    namespace
    {
    // The box image's width and the columns that form its right end.
        constexpr int imageWidth = 200;
        constexpr int endWidth = 4;
        constexpr float fontHeight = 12.0f;

        // Returns a reference to the one chooser, created empty at the first call, so that
        // setChooser can replace it in place.
        Chooser& chooserSlot()
        {
            static Chooser chooser;
            return chooser;
        }

        int scaled (float v, float scale) noexcept { return (int) (v * scale); }
    }

    void paint (juce::Graphics& g, const juce::Image& box, int w, const juce::String& text, float scale)
    {
    // Images take the opacity of the current colour.
        g.setColour (juce::Colours::black);
        g.drawImage (box, 0, 0, scaled (imageWidth, scale), scaled (boxHeight, scale),
                     0, 0, imageWidth, boxHeight);
        // For w 120 at scale 1, image columns 196 to 199 land on x 116 to 119, over the middle
        // part of the image drawn before.
        g.drawImage (box, scaled ((float) (w - endWidth), scale), 0, scaled (endWidth, scale), scaled (boxHeight, scale),
                     imageWidth - endWidth, 0, endWidth, boxHeight);

        g.setFont (juce::Font ("Calibri", fontHeight * scale, juce::Font::plain));
        g.setColour (juce::Colour (textColour));
        g.drawText (text, juce::Rectangle<int> (0, 0, scaled ((float) w, scale), scaled (boxHeight, scale)),
                    juce::Justification::centred, false);
    }

    bool inBox (int y, float scale) noexcept
    {
        // The lower edge is exclusive and not truncated: at scale 1.5 the limit is 27, so y 26 is
        // inside.
        return (float) y < (float) boxHeight * scale;
    }

    juce::PopupMenu buildMenu (int maxValue, const std::function<juce::String (int)>& textOf, const juce::String& skipped)
    {
        juce::PopupMenu menu;

        for (int v = 0; v <= maxValue; ++v)
        {
            const auto text = textOf (v);
            if (text.isEmpty() || (skipped.isNotEmpty() && text == skipped))
                continue;

            // The id follows the value, not the position, so skipped values leave gaps: with value
            // 2 left out, value 3 still has id 4.
            menu.addItem (v + 1, text, true, false);
        }

        return menu;
    }

    int choose (juce::PopupMenu& menu, juce::Component& at, juce::LookAndFeel* look)
    {
        // With a chooser set, neither the component nor the look is used.
        if (auto& chooser = chooserSlot())
            return chooser (menu) - 1;

        menu.setLookAndFeel (look);
        return menu.showMenu (juce::PopupMenu::Options().withTargetComponent (&at)) - 1;
    }

    int chooseAtMouse (juce::PopupMenu& menu, juce::LookAndFeel* look)
    {
        if (auto& chooser = chooserSlot())
            return chooser (menu) - 1;

        menu.setLookAndFeel (look);
        return menu.showMenu (juce::PopupMenu::Options()) - 1;
    }

    Chooser setChooser (Chooser chooser)
    {
        // Passing an empty chooser brings the real popup back.
        return std::exchange (chooserSlot(), std::move (chooser));
    }
}
