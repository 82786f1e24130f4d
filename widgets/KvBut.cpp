/*
 * Binds the button's image constants to the embedded data and turns a click into a change message.
 * The message is delivered later on the message thread, so several clicks before delivery can
 * reach a listener as one callback.
 */
#include "KvBut.h"

#include "EmbeddedImages.h"

// The bytes are not copied here; each size must come from the same image as the pointer above it.
const unsigned char* const KvBut::button_gray_16_png = EmbeddedImages::button_gray_16;
const int KvBut::button_gray_16_pngSize = EmbeddedImages::button_gray_16Size;
const unsigned char* const KvBut::button_gray_18_png = EmbeddedImages::button_gray_18;
const int KvBut::button_gray_18_pngSize = EmbeddedImages::button_gray_18Size;
const unsigned char* const KvBut::button_gray_20_png = EmbeddedImages::button_gray_20;
const int KvBut::button_gray_20_pngSize = EmbeddedImages::button_gray_20Size;
const unsigned char* const KvBut::button_gray_22_png = EmbeddedImages::button_gray_22;
const int KvBut::button_gray_22_pngSize = EmbeddedImages::button_gray_22Size;

KvBut::KvBut (juce::String captionText, int id, int styleNumber)
    : KroImageButton (std::move (captionText), id, styleNumber, backgroundsOf<KvBut>())
{
}

KvBut::~KvBut() = default;

void KvBut::clicked()
{
    sendChangeMessage();
}
