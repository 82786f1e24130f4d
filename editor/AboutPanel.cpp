/*
 * Shows a splash picture with a version line and reports when it should go away. The constructor
 * decodes the picture and may start the timer; setMidPos must run before painting, since paint
 * takes its offsets from boxX and boxY. A click and the timer both end in the same change message,
 * and CloseMe is the step that hides the box.
 */
#include "editor/AboutPanel.h"

#include "EmbeddedImages.h"
#include "widgets/KroResor.h"

const char* const AboutPanel::splash_screen_png = reinterpret_cast<const char*> (EmbeddedImages::splash_screen);
const int AboutPanel::splash_screen_pngSize = EmbeddedImages::splash_screenSize;

AboutPanel::AboutPanel (juce::String versionText, int timerMs)
    : version (std::move (versionText)),
      splashImage (KroResor::imageFromMemory (splash_screen_png, splash_screen_pngSize))
{
    if (timerMs > 0)
    {
        timerRunning = true;
        startTimer (timerMs);
    }
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::setMidPos (int width, int height)
{
    // In a 1024 x 868 view the picture box starts at x (1024 - 860) / 2 = 82 and y (868 - 440) / 3
    // = 142.
    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 3;
    setBounds (0, 0, width, height);

    // JUCE ignores setAlwaysOnTop when the flag already has that value, so it is cleared first to
    // make the second call take effect.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    toFront (false);
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x66000000));

    g.setColour (juce::Colours::black);
    g.drawImageAt (splashImage, boxX, boxY);

    g.setColour (juce::Colour (0xFFFFFFFF));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawText ("Version " + version, boxX + 340, boxY + 70, 200, 30, juce::Justification::centredLeft, true);
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutPanel::timerCallback()
{
    timerRunning = false;
    stopTimer();
    sendChangeMessage();
}

void AboutPanel::CloseMe()
{
    if (timerRunning)
    {
        timerRunning = false;
        stopTimer();
    }

    setVisible (false);

    // Passing false also accepts a modal box that is not the foremost one.
    if (isCurrentlyModal (false))
        exitModalState (0);
}
