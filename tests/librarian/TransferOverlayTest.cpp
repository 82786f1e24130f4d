// The bank-transfer overlay: its layout, the progress it shows, closing, and
// the transmit it sends one program per tick.
#include "librarian/xMitter.h"

#include "support/HostHarness.h"
#include "support/RecordingGraphics.h"
#include "widgets/WidgetEvents.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;

    class TransferOverlay : public ::testing::Test
    {
    protected:
        MidiCntrState& state() { return host.state(); }

        // Gives every program of bank b a byte of its own, so a dump tells
        // where its program came from.
        void markBank (int b)
        {
            const juce::ScopedLock sl (state().stateLock);
            for (int p = 0; p < 128; ++p)
            {
                // The change is made on a local image, so it reaches the bank only through
                // SetData.
                auto image = state().bankStore[b]->GetData (p);
                // Program 77 of bank 1 ends up with 1 at offset 100 and 77 at offset 101.
                image.set (100, (juce::uint8) b);
                image.set (101, (juce::uint8) p);
                state().bankStore[b]->SetData (p, image);
            }
        }

        // Taking the sent messages also empties the capture, so each call returns just the dumps
        // since the one before. Tests call host.takeSent() first to drop what the setup sent.
        std::vector<std::pair<int, int>> sentDumps() { return LibraryFixtures::programDumpsIn (host.takeSent()); }

        // Declared before the overlay, which is built from its state and must be destroyed first.
        HostHarness host;
        xMitter overlay { host.state(), 0, 128, 0, 1000, 700 };
    };
}

TEST_F (TransferOverlay, CoversTheEditorWithTheBarLabelAndCancelCentred)
{
    EXPECT_EQ (overlay.getBounds(), Rect (0, 0, 1000, 700));
    EXPECT_EQ (overlay.barBackground.getBounds(), Rect (300, 330, 384, 24));
    // Before any progress the fill has no width and the label shows a dash.
    EXPECT_EQ (overlay.barFill.getBounds(), Rect (300, 330, 0, 24));
    EXPECT_EQ (overlay.label.getBounds(), Rect (300, 370, 88, 24));
    EXPECT_EQ (overlay.cancelButton.getBounds(), Rect (619, 370, 60, 24));
    EXPECT_EQ (overlay.label.getText(), "-");
    EXPECT_EQ (overlay.cancelButton.buttonId, 999);

    // The root view hears CANCEL as the button's change message.
    int cancels = 0;
    WidgetEvents::ChangeRecorder heard (overlay.cancelButton, [&] { return ++cancels; });
    WidgetEvents::press (overlay.cancelButton, 5, 5);
    WidgetEvents::release (overlay.cancelButton, 5, 5);
    // A press with its release must give one message in all, not one for each half of the click.
    EXPECT_EQ (heard.take().size(), 1u);
}

TEST_F (TransferOverlay, ShadesTheEditorAndFramesTheBarAndLabel)
{
    RecordingGraphics rec (overlay.getLocalBounds());
    rec.paint (overlay);

    // The fills come in paint order: shade, bar frame, label frame, CANCEL. Nothing has been
    // reported yet, so the bar's own fill is not among them. The assert guards the indexing below.
    ASSERT_EQ (rec.fills.size(), 4u);
    EXPECT_EQ (rec.fills[0].bounds, juce::Rectangle<float> (0, 0, 1000, 700));
    EXPECT_EQ (rec.fills[0].colour(), juce::Colour (0xAA000000));

    // Rounded: paths within the bar's and the label's rectangles.
    for (size_t i : { 1u, 2u })
    {
        EXPECT_EQ (rec.fills[i].shape, RecordingGraphics::Fill::Shape::path) << i;
        EXPECT_EQ (rec.fills[i].colour(), juce::Colour (0xFF050606)) << i;
    }
    // A path's bounds are floats, so they are rounded before the comparison with whole pixels.
    EXPECT_EQ (rec.fills[1].bounds.toNearestInt(), Rect (300, 330, 384, 24));
    EXPECT_EQ (rec.fills[2].bounds.toNearestInt(), Rect (300, 370, 88, 24));

    EXPECT_EQ (rec.fills[3].bounds, juce::Rectangle<float> (619, 370, 60, 24));
    EXPECT_EQ (rec.fills[3].colour(), juce::Colour (0xFF000000));
}

TEST_F (TransferOverlay, ShowsTheBankAndProgramAndFillsTheBarInProportion)
{
    struct Case
    {
        // Both are counted from 0. Banks 0 to 3 read U1 to U4 and banks 4 to 7 read F1 to F4, and
        // the program is shown plus one, so bank 5, program 125 reads "F2:126".
        int bank, program;
        const char* text;
        int width;
    };
    // The full fill is 374 pixels, ten less than the 384 of the background, and the width is cut
    // to whole pixels: 374 * 125 / 128 = 365.2 gives 365. Program 127 therefore stops at 371, and
    // 374 is reached only at 128 or above.
    const Case cases[] = {
        { 5, 0, "F2:1", 0 },
        { 5, 125, "F2:126", 365 },
        { 5, 127, "F2:128", 371 },
        { 0, 0, "U1:1", 0 },
        { 3, 64, "U4:65", 187 },
        { 7, 127, "F4:128", 371 },
        { 2, 500, "U3:501", 374 },   // the bar stops at the top of the range
        { 2, -3, "U3:-2", 0 },
    };

    for (const auto& c : cases)
    {
        // One overlay serves all rows, so the step from 500 down to -3 also shows that the fill
        // shrinks back from 374 to 0. The label is not clamped as the bar is.
        overlay.ProgressChanged (c.bank, c.program);
        EXPECT_EQ (overlay.label.getText(), c.text) << c.bank << ":" << c.program;
        EXPECT_EQ (overlay.barFill.getBounds(), Rect (300, 330, c.width, 24)) << c.bank << ":" << c.program;
    }
}

TEST_F (TransferOverlay, ARangeWithoutATopLeavesTheBarEmpty)
{
    // With both ends of the range at 0 there is nothing to divide by; the bar must stay empty
    // while the label still follows the progress.
    xMitter empty (state(), 0, 0, 0, 400, 40);
    empty.ProgressChanged (1, 5);
    EXPECT_EQ (empty.barFill.getWidth(), 0);
    EXPECT_EQ (empty.label.getText(), "U2:6");
}

TEST_F (TransferOverlay, CloseMeHidesTheOverlayAndLeavesItsModalState)
{
    overlay.setVisible (true);
    overlay.enterModalState (false);
    // Passing false asks whether the overlay is anywhere among the modal components, not just the
    // foremost one.
    ASSERT_TRUE (overlay.isCurrentlyModal (false));

    // A component left modal keeps input from the rest of the editor, so being hidden is not
    // enough.
    overlay.CloseMe();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isCurrentlyModal (false));
}

TEST_F (TransferOverlay, TransmitsOneBankIntoTheChosenBankOneProgramPerTick)
{
    // The marks make bank 1 differ from the target, so the mirror check at the end cannot pass on
    // banks that were alike from the start.
    markBank (1);
    host.takeSent();
    // The mode travels through the shared state, not as an argument, so it has to be set before
    // the transmit starts.
    state().transferMode = xMitter::transmitOneBank;
    int ends = 0;
    overlay.onTransmitEnd = [&] { ++ends; };

    // Source bank first, then target bank.
    overlay.Transmit_Bank_PRG (1, 6);
    EXPECT_EQ (state().transferBank.load(), 1);
    EXPECT_EQ (state().transferTarget.load(), 6);
    EXPECT_EQ (state().transferCounter.load(), 0);
    EXPECT_TRUE (overlay.isTransmitting());

    // The ticks are called by hand, which makes their number exact and needs no running timer.
    overlay.timerCallback();
    EXPECT_EQ (sentDumps(), (std::vector<std::pair<int, int>> { { 6, 0 } }));
    // The label names the target, bank 6, not the source. It shows the program just sent, while
    // the counter already points at the next one.
    EXPECT_EQ (overlay.label.getText(), "F3:1");
    EXPECT_EQ (state().transferCounter.load(), 1);

    // Starts at 1 because program 0 went out above; the 128th tick sends program 127.
    for (int t = 1; t < 128; ++t)
        overlay.timerCallback();

    const auto dumps = sentDumps();
    ASSERT_EQ (dumps.size(), 127u);
    EXPECT_EQ (dumps.back(), std::make_pair (6, 127));
    EXPECT_EQ (overlay.label.getText(), "F3:128");
    EXPECT_EQ (overlay.barFill.getWidth(), 371);
    // The end is reported within the tick that sends the last program; no further tick is needed.
    EXPECT_EQ (ends, 1);
    EXPECT_FALSE (overlay.isTransmitting());

    // The local mirror of the target bank holds what the synthesizer was sent.
    for (int p : { 0, 77, 127 })
        EXPECT_EQ (state().bankStore[6]->GetData (p), state().bankStore[1]->GetData (p)) << p;
}

TEST_F (TransferOverlay, TransmitsTheFourUserBanksEachIntoItself)
{
    for (int b = 0; b < 4; ++b)
        markBank (b);
    host.takeSent();
    state().transferMode = xMitter::transmitUserBanks;
    int ends = 0;
    overlay.onTransmitEnd = [&] { ++ends; };

    overlay.Transmit_Bank_PRG (0, 0);
    std::vector<std::pair<int, int>> dumps;
    // The bound allows exactly one tick per program, so a tick that sent nothing would leave the
    // count short of 512, and a transmit that never ended could not hang the test.
    for (int t = 0; t < 4 * 128 && overlay.isTransmitting(); ++t)
    {
        overlay.timerCallback();
        for (auto d : sentDumps())
            dumps.push_back (d);
    }

    ASSERT_EQ (dumps.size(), 512u);
    // A step of 97 samples all four banks at uneven places: dump 194 must be bank 1, program 66.
    for (int i = 0; i < 512; i += 97)
        EXPECT_EQ (dumps[(size_t) i], std::make_pair (i / 128, i % 128)) << i;
    // Once for the whole run, not once per bank.
    EXPECT_EQ (ends, 1);
    EXPECT_EQ (overlay.label.getText(), "U4:128");
}

TEST_F (TransferOverlay, ATransmitFromOutsideTheBanksSendsNothingAndEnds)
{
    host.takeSent();
    int ends = 0;
    overlay.onTransmitEnd = [&] { ++ends; };
    overlay.Transmit_Bank_PRG (9, 2);
    overlay.timerCallback();

    EXPECT_TRUE (sentDumps().empty());
    // A source that does not exist still reports its end, unlike a closed port, which leaves the
    // callback uncalled.
    EXPECT_EQ (ends, 1);
    EXPECT_FALSE (overlay.isTransmitting());
}

TEST_F (TransferOverlay, WithTheOutputPortClosedATransferSaysSoInsteadOfCounting)
{
    int ends = 0;
    overlay.onTransmitEnd = [&] { ++ends; };
    state().transferMode = xMitter::transmitOneBank;

    // Open: nothing to say, and a transmit runs.
    EXPECT_FALSE (overlay.RefuseWhenPortClosed());
    EXPECT_FALSE (overlay.notice.isVisible());
    overlay.Transmit_Bank_PRG (1, 6);
    overlay.timerCallback();
    // Drops the one dump sent while the port was open, so the check for silence at the end covers
    // only what follows.
    host.takeSent();

    // The port closes on the way: the transmit stops where it is and says why.
    state().midiOut->Deactivate_Port();
    overlay.timerCallback();
    EXPECT_FALSE (overlay.isTransmitting());
    EXPECT_TRUE (overlay.notice.isVisible());
    EXPECT_EQ (overlay.notice.getText(), "MIDI output port closed: nothing is sent or received");
    // The refused tick does not advance: program 0 was sent, and program 1 is still the next.
    EXPECT_EQ (state().transferCounter.load(), 1);
    EXPECT_EQ (overlay.label.getText(), "F3:1");
    // The end callback stands for a completed transmit, so a stop on the way must not call it.
    EXPECT_EQ (ends, 0);

    // Closed from the start: neither a transmit nor a receive begins.
    xMitter closed { state(), 0, 128, 0, 1000, 700 };
    closed.onTransmitEnd = [&] { ++ends; };
    closed.Transmit_Bank_PRG (2, 3);
    EXPECT_FALSE (closed.isTransmitting());
    EXPECT_TRUE (closed.notice.isVisible());
    // Both overlays share one state. The refused start asked for 2 and 3, but the values of the
    // earlier transmit must remain.
    EXPECT_EQ (state().transferBank.load(), 1);
    EXPECT_EQ (state().transferTarget.load(), 6);
    EXPECT_EQ (closed.label.getText(), "-");
    EXPECT_EQ (closed.barFill.getWidth(), 0);
    EXPECT_TRUE (closed.RefuseWhenPortClosed());
    EXPECT_TRUE (sentDumps().empty());
    EXPECT_EQ (ends, 0);
}

TEST_F (TransferOverlay, ADeviceGoneUnderADumpStopsTheTransmitAtThatProgram)
{
    struct Case
    {
        // Dump 137, written as 128 + 9, is program 9 of the second user bank, hence "U2:10".
        int mode, bank, target, goneAt;   // goneAt: the dump (counted from 0) whose device vanishes
        const char* stoppedAt;
    };
    const Case cases[] = {
        { xMitter::transmitOneBank, 1, 6, 4, "F3:5" },
        { xMitter::transmitOneBank, 1, 6, 127, "F3:128" },   // the last one must not end as a success
        { xMitter::transmitUserBanks, 0, 0, 128 + 9, "U2:10" },
    };

    for (const auto& c : cases)
    {
        // Each row needs a harness of its own, because a vanished device leaves the output closed.
        HostHarness harness;
        xMitter transfer { harness.state(), 0, 128, 0, 1000, 700 };
        int ends = 0;
        transfer.onTransmitEnd = [&] { ++ends; };
        harness.state().transferMode = c.mode;

        transfer.Transmit_Bank_PRG (c.bank, c.target);
        // These ticks send dumps 0 to goneAt - 1, so the next tick is the one that meets the
        // missing device.
        for (int t = 0; t < c.goneAt; ++t)
            transfer.timerCallback();
        ASSERT_TRUE (transfer.isTransmitting()) << c.stoppedAt;

        harness.synthOut().vanish();
        transfer.timerCallback();

        EXPECT_FALSE (transfer.isTransmitting()) << c.stoppedAt;
        // In the second row the failing dump is the last one, whose tick would otherwise report
        // the end.
        EXPECT_EQ (ends, 0) << c.stoppedAt;
        EXPECT_TRUE (transfer.notice.isVisible()) << c.stoppedAt;
        EXPECT_EQ (transfer.notice.getText(), juce::String ("MIDI output device gone: transmit stopped at ") + c.stoppedAt);
        EXPECT_FALSE (harness.state().isOutputOpen()) << c.stoppedAt;
    }
}
