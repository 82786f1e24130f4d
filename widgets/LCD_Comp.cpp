/*
 * Draws a program's number, name and category over a background image and turns a press on a zone
 * into a change message. The setters store values, rebuild the texts they affect and request a
 * repaint; paint then works from those stored texts. ScaleMe sets the scale that both paint and
 * zoneAt apply to unscaled pixels, so drawing and hit testing follow the same factor.
 */
#include "LCD_Comp.h"

#include "EmbeddedImages.h"

const unsigned char* const LCD_Comp::lcdLarge_png = EmbeddedImages::lcdLarge;
const int LCD_Comp::lcdLarge_pngSize = EmbeddedImages::lcdLargeSize;
const unsigned char* const LCD_Comp::lcdSmall_png = EmbeddedImages::lcdSmall;
const int LCD_Comp::lcdSmall_pngSize = EmbeddedImages::lcdSmallSize;

namespace
{
    // The click zones in unscaled pixels, each bound exclusive below and
    // inclusive above; the first that holds the point wins. A zone with
    // anyX takes every x.
    struct ZoneRow
    {
        int zone;
        bool anyX;
        float left, right, top, bottom;
    };

    // The vertical bands do not meet (4 to 17, 20 to 35, 42 to 54), so at present the order of the
    // rows does not affect the result.
    constexpr ZoneRow zoneRows[] = {
        // clang-format off
        { LCD_Comp::nameZone,     false, 12.0f, 181.0f, 20.0f, 35.0f },
        { LCD_Comp::categoryZone, true,   0.0f,   0.0f, 42.0f, 54.0f },
        { LCD_Comp::numberZone,   false, 12.0f, 115.0f,  4.0f, 17.0f },
        // clang-format on
    };

    constexpr juce::uint32 textColour = 0xFFFFFFFF;

    // Truncates instead of rounding: 35 at scale 1.5 is 52.5 and becomes 52.
    int scaled (float value, float scale) noexcept { return (int) (value * scale); }
}

LCD_Comp::LCD_Comp (bool isLargeForm)
    : large (isLargeForm)
{
    // The cache can share one decoded image between displays of the same form. The form is const,
    // so the image is chosen once.
    displayImage = large ? juce::ImageCache::getFromMemory (lcdLarge_png, lcdLarge_pngSize)
                         : juce::ImageCache::getFromMemory (lcdSmall_png, lcdSmall_pngSize);
    setSize (imageWidth, formHeight());
}

LCD_Comp::~LCD_Comp() = default;

void LCD_Comp::ScaleMe (int x, int y, float newScale)
{
    scale = newScale;
    // Sizes start from the unscaled constants, not the current bounds, so repeated calls do not
    // accumulate. The large form at 1.5 becomes 360 x 93.
    setBounds (x, y, scaled ((float) imageWidth, scale), scaled ((float) formHeight(), scale));
    // A small change of scale can truncate to the same size, in which case setBounds alone would
    // not cause a repaint.
    repaint();
}

void LCD_Comp::Set_LCD (int newBank, int newProgram, int newCategory, juce::String newName, juce::String newCategoryText)
{
    bank = newBank;
    program = newProgram;
    category = newCategory;
    numberText = numberTextOf (bank, program);
    name = newName.toUpperCase();
    categoryText = newCategoryText.toUpperCase();
    repaint();
}

void LCD_Comp::Set_Name (juce::String newName)
{
    // The name keeps its case here, whereas Set_LCD turns it into capitals.
    name = newName;
    repaint();
}

void LCD_Comp::Set_Num (int newBank, int newProgram)
{
    bank = newBank;
    program = newProgram;
    numberText = numberTextOf (bank, program);
    repaint();
}

void LCD_Comp::Set_Cat (int newCategory, juce::String newCategoryText)
{
    category = newCategory;
    categoryText = newCategoryText.toUpperCase();
    repaint();
}

juce::String LCD_Comp::numberTextOf (int bank, int program)
{
    // Banks 0 to 3 are the user banks U1..U4, the others the factory banks
    // F1..F4. Worked in 64 bits, so no int a caller passes can overflow.
    const bool user = bank < 4;
    // Bank 3 gives U4 and bank 4 gives F1. Nothing is clamped, so bank 8 would read F5.
    const juce::int64 shownBank = user ? (juce::int64) bank + 1 : (juce::int64) bank - 3;
    return juce::String (user ? "U" : "F") + juce::String (shownBank) + "   P" + juce::String ((juce::int64) program + 1);
}

int LCD_Comp::zoneAt (int x, int y) const noexcept
{
    const auto px = (float) x, py = (float) y;

    for (const auto& row : zoneRows)
    {
        const bool inX = row.anyX || (row.left * scale < px && px <= row.right * scale);
        // The bounds are scaled but not truncated. At scale 1 the name zone takes y 21 to 35; at
        // scale 2 it takes y 41 to 70.
        if (inX && row.top * scale < py && py <= row.bottom * scale)
            return row.zone;
    }

    return noZone;
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (juce::Colours::black);

    // The font height is cut to whole pixels like the boxes: 14 at scale 1.25 gives 17.
    const auto font = [s] (float height) { return juce::Font ("Arial", (float) scaled (height, s), juce::Font::plain); };
    const auto box = [s] (float x, float y, float w, float h) {
        return juce::Rectangle<int> (scaled (x, s), scaled (y, s), scaled (w, s), scaled (h, s));
    };

    g.drawImage (displayImage, 0, 0, scaled ((float) imageWidth, s), scaled ((float) formHeight(), s),
                 0, 0, imageWidth, formHeight());
    g.setColour (juce::Colour (textColour));

    if (large)
    {
        g.setFont (font (14.0f));
        g.drawText (numberText, box (12.0f, 4.0f, 104.0f, 14.0f), juce::Justification::centredLeft, true);
        g.setFont (font (16.0f));
        g.drawText (name, box (12.0f, 20.0f, 170.0f, 16.0f), juce::Justification::centredLeft, true);
        g.setFont (font (12.0f));
        g.drawText (categoryText, box (0.0f, 42.0f, 240.0f, 14.0f), juce::Justification::centred, true);
    }
    else
    {
        g.setFont (font (16.0f));
        g.drawText (name, box (12.0f, 8.0f, 170.0f, 16.0f), juce::Justification::centredLeft, true);
    }
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    const int zone = zoneAt (e.x, e.y);
    // A press outside the zones sends nothing and leaves lastZone at its former value.
    if (zone == noZone)
        return;

    lastZone = zone;
    sendChangeMessage();
}
