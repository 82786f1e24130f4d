#include "KvBut.h"

const unsigned char* const KvBut::button_gray_16_png = nullptr;
const int KvBut::button_gray_16_pngSize = 0;
const unsigned char* const KvBut::button_gray_18_png = nullptr;
const int KvBut::button_gray_18_pngSize = 0;
const unsigned char* const KvBut::button_gray_20_png = nullptr;
const int KvBut::button_gray_20_pngSize = 0;
const unsigned char* const KvBut::button_gray_22_png = nullptr;
const int KvBut::button_gray_22_pngSize = 0;

KvBut::KvBut (juce::String captionText, int id, int styleNumber)
    : KroImageButton (std::move (captionText), id, styleNumber,
                      { { { button_gray_16_png, button_gray_16_pngSize },
                          { button_gray_18_png, button_gray_18_pngSize },
                          { button_gray_20_png, button_gray_20_pngSize },
                          { button_gray_22_png, button_gray_22_pngSize } } })
{
}

KvBut::~KvBut() = default;

void KvBut::clicked()
{
    sendChangeMessage();
}
