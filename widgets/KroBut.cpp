#include "KroBut.h"

const unsigned char* const KroBut::button_gray_16_png = nullptr;
const int KroBut::button_gray_16_pngSize = 0;
const unsigned char* const KroBut::button_gray_18_png = nullptr;
const int KroBut::button_gray_18_pngSize = 0;
const unsigned char* const KroBut::button_gray_20_png = nullptr;
const int KroBut::button_gray_20_pngSize = 0;
const unsigned char* const KroBut::button_gray_22_png = nullptr;
const int KroBut::button_gray_22_pngSize = 0;

KroBut::KroBut (juce::String captionText, int id, int styleNumber)
    : KroImageButton (std::move (captionText), id, styleNumber,
                      { { { button_gray_16_png, button_gray_16_pngSize },
                          { button_gray_18_png, button_gray_18_pngSize },
                          { button_gray_20_png, button_gray_20_pngSize },
                          { button_gray_22_png, button_gray_22_pngSize } } })
{
}

KroBut::~KroBut() = default;

void KroBut::addListener (krobutListener* listener)
{
    listeners.add (listener);
}

void KroBut::clicked()
{
    const int id = buttonId;
    listeners.callLastFirst (*this, [id] (krobutListener& l) { l.Action_Button (id); });
}
