#include "sequencer/SeqClass.h"

#include "TrackFixture.h"
#include "support/HostHarness.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

namespace
{
    using namespace TrackEvents;

    // Stands in for the sequencer panel of layer A: a reported step is stored
    // in the edit buffer and handed to every CableListener, to be sent to the
    // synthesizer and reported to the host. An unchanged byte goes nowhere.
    class PanelStandIn : public seqCListener
    {
    public:
        explicit PanelStandIn (MidiCntrState& s) : state (s) {}

        void SeqC_Action (int track, int code, int index, int value) override
        {
            if (code != SeqClass::stepReport)
                return;

            // The index a track reports already holds the base 140, so only the track's offset is
            // added: track 2, step 5 arrives as 145 and becomes 32 + 145 = 177.
            const int p = 16 * track + index;
            if (state.Program_Param_Get (p) == value)
                return;

            // Stored before the listeners are called, so one that reads the edit buffer finds the
            // new byte there.
            state.Program_Param_Set (p, value);
            constexpr bool toSynth = true, toHost = false, notifyHost = true, updateGui = false;
            state.cableList.callListeners ([&] (CableListener& l) { l.PARAMETER_CHANGE (p, value, toSynth, toHost, notifyHost, updateGui); });
        }

        MidiCntrState& state;
    };

    class TrackEditLink : public ::testing::Test
    {
    protected:
        TrackEditLink()
        {
            host.runBlock();
            for (int t = 0; t < 4; ++t)
            {
                auto* track = tracks.add (new SeqClass (host.state(), t));
                track->MoveMe (158, 32 + 166 * t, 522, 155);
                track->addListener (&panel);

                // The tracks start from the sixteen bytes the edit buffer holds for them, so that
                // display and buffer agree before the first edit; SetValueS reports nothing to the
                // panel.
                juce::Array<juce::uint8> bytes;
                for (int s = 0; s < 16; ++s)
                    bytes.add ((juce::uint8) host.state().Program_Param_Get (140 + 16 * t + s));
                track->SetValueS (bytes);
            }

            synth.process();
            synth.clearLogs();
            host.takeReports();
        }

        int hostIndexOf (int id) { return host.state().programModel.paramToHost[id]; }

        HostHarness host;
        SimulatedSynth synth { host.synthIn(), host.synthOut() };
        PanelStandIn panel { host.state() };
        juce::OwnedArray<SeqClass> tracks;
    };
}

TEST_F (TrackEditLink, DragsButtonsAndTheWheelReachTheEditBufferTheSynthesizerAndTheHost)
{
    struct Case
    {
        int track, step;
        std::function<void (SeqClass&, int)> edit;
        int value;
    };
    // The second case presses twice in the strip of track 0, going from 3 to reset (126) and on to
    // off (127); the fourth drags to 33, which quantize lowers to 32.
    const Case cases[] = {
        // clang-format off
        { 2, 5,  [] (SeqClass& t, int s) { press (t, stepX (s), belowStrip); drag (t, stepX (s), valueY (77)); }, 77 },
        { 0, 15, [] (SeqClass& t, int s) { t.SetValue (s, 3); press (t, stepX (s), inStrip); press (t, stepX (s), inStrip); }, 127 },
        { 3, 0,  [] (SeqClass& t, int s) { t.SetValue (s, 20); wheel (t, stepX (s), belowStrip, 1.0f); }, 21 },
        { 1, 9,  [] (SeqClass& t, int s) { t.quantize = true; press (t, stepX (s), belowStrip); drag (t, stepX (s), valueY (33)); }, 32 },
        // clang-format on
    };

    for (const auto& c : cases)
    {
        const int id = 140 + 16 * c.track + c.step;
        c.edit (*tracks[c.track], c.step);
        synth.process();

        EXPECT_EQ (host.state().Program_Param_Get (id), c.value) << id;
        EXPECT_EQ (synth.getEditByte (id), c.value) << id;

        // Only the last message is compared, since the case with two presses can send 126 before
        // 127.
        const auto nrpn = synth.getNrpnLog();
        ASSERT_FALSE (nrpn.empty()) << id;
        EXPECT_EQ (nrpn.back().number, host.state().nrpnNumberOf (id));
        EXPECT_EQ (nrpn.back().value, c.value);

        const auto reports = host.takeReports();
        ASSERT_FALSE (reports.empty()) << id;
        EXPECT_EQ (reports.back().index, hostIndexOf (id));
        EXPECT_FLOAT_EQ (reports.back().value, (float) c.value / host.state().programModel.maxValue[id]);
        synth.clearLogs();
    }
}

TEST_F (TrackEditLink, AReportOfTheValueAlreadyStoredSendsNothing)
{
    // A reset step on track 1 stays reset on every further press, and each
    // press reports the unchanged 126.
    auto& t = *tracks[1];
    press (t, stepX (4), inStrip);
    synth.process();
    ASSERT_EQ (host.state().Program_Param_Get (140 + 16 + 4), 126);
    synth.clearLogs();
    host.takeReports();

    press (t, stepX (4), inStrip);
    press (t, stepX (4), inStrip);
    synth.process();
    EXPECT_TRUE (synth.getNrpnLog().empty());
    EXPECT_TRUE (host.takeReports().empty());
}
