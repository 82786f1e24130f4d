/*
 * An image push button that hands its caption, id, style and background images to the base class
 * and passes each click on to the registered listeners.
 */
#include "KroBut.h"

#include "EmbeddedImages.h"

const unsigned char* const KroBut::button_gray_16_png = EmbeddedImages::button_gray_16;
const int KroBut::button_gray_16_pngSize = EmbeddedImages::button_gray_16Size;
const unsigned char* const KroBut::button_gray_18_png = EmbeddedImages::button_gray_18;
const int KroBut::button_gray_18_pngSize = EmbeddedImages::button_gray_18Size;
const unsigned char* const KroBut::button_gray_20_png = EmbeddedImages::button_gray_20;
const int KroBut::button_gray_20_pngSize = EmbeddedImages::button_gray_20Size;
const unsigned char* const KroBut::button_gray_22_png = EmbeddedImages::button_gray_22;
const int KroBut::button_gray_22_pngSize = EmbeddedImages::button_gray_22Size;

KroBut::KroBut (juce::String captionText, int id, int styleNumber)
    : KroImageButton (std::move (captionText), id, styleNumber, backgroundsOf<KroBut>())
{
}

KroBut::~KroBut() = default;

void KroBut::addListener (krobutListener* listener)
{
    listeners.add (listener);
}

void KroBut::clicked()
{
    // Copied so that the callbacks carry the id themselves and do not read it from the button,
    // whatever a listener does to the button meanwhile.
    const int id = buttonId;
    listeners.callLastFirst (*this, [id] (krobutListener& l) { l.Action_Button (id); });
}
