// The controller state's senders for the keyboard views: each message goes to
// the synthesizer, the host or both as asked, and nothing out of range leaves.
#include "editor/KeyboardFixture.h"

TEST_F (KeyboardLink, SendersReachTheSynthesizerAndTheHostAsAsked)
{
    state().Send_NoteOn_Message (3, 60, 90, true, false);
    state().Send_NoteOff_Message (3, 60, true, false);
    EXPECT_EQ (synth(), (Bytes { noteOn (3, 60, 90), noteOff (3, 60) }));
    EXPECT_TRUE (host().empty());

    state().Send_NoteOn_Message (1, 40, 200, true, true);   // velocity cut to 127
    state().Send_PchBn_Message (2, 16256, true, true);
    state().Send_CC_Message (2, 1, 40, true, true);
    const Bytes both { noteOn (1, 40, 127), bend (2, 16256), cc (2, 1, 40) };
    EXPECT_EQ (synth(), both);
    EXPECT_EQ (host(), both);

    state().Send_PchBn_Message (1, 8192, false, true);
    EXPECT_TRUE (synth().empty());
    EXPECT_EQ (host(), (Bytes { bend (1, 8192) }));
}

TEST_F (KeyboardLink, SendersDropWhatIsNoMessage)
{
    state().Send_NoteOn_Message (1, 128, 100, true, true);
    state().Send_NoteOn_Message (1, -1, 100, true, true);
    state().Send_NoteOff_Message (17, 60, true, true);
    state().Send_NoteOff_Message (0, 60, true, true);
    state().Send_PchBn_Message (1, 16384, true, true);
    state().Send_PchBn_Message (1, -1, true, true);
    state().Send_CC_Message (1, 128, 0, true, true);
    state().Send_CC_Message (1, 1, 128, true, true);

    EXPECT_TRUE (synth().empty());
    EXPECT_TRUE (host().empty());
}
