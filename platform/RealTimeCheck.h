#pragma once

// Marks code that runs on the host's audio thread for the real-time check
// (the build option TESSALINE_RT_CHECK). While a scope is alive, the checker
// preloaded into the host (tests/rtcheck) reports every allocation, free and
// contended lock of this thread. In other builds, or without the checker in
// the process, a scope does nothing.
#if TESSALINE_RT_CHECK

extern "C"
{
    // The checker's entry points, found in the process when it is preloaded.
    // onlyOnAudioThread: enter only on the thread that last ran the block.
    int tessaline_rtcheck_enter (const char* what, int onlyOnAudioThread) __attribute__ ((weak));
    void tessaline_rtcheck_leave() __attribute__ ((weak));
}

class RealTimeScope
{
public:
    // The audio callback itself: its thread becomes the audio thread.
    explicit RealTimeScope (const char* what) noexcept : RealTimeScope (what, false) {}

    // A host call that may come on the audio thread: checked only there.
    static RealTimeScope ifOnAudioThread (const char* what) noexcept { return RealTimeScope (what, true); }

    ~RealTimeScope()
    {
        if (entered)
            tessaline_rtcheck_leave();
    }

    RealTimeScope (const RealTimeScope&) = delete;
    RealTimeScope& operator= (const RealTimeScope&) = delete;

private:
    RealTimeScope (const char* what, bool onlyOnAudioThread) noexcept
        : entered (tessaline_rtcheck_enter != nullptr && tessaline_rtcheck_leave != nullptr
                   && tessaline_rtcheck_enter (what, onlyOnAudioThread ? 1 : 0) != 0)
    {
    }

    const bool entered;
};

#else

class RealTimeScope
{
public:
    explicit RealTimeScope (const char*) noexcept {}
    static RealTimeScope ifOnAudioThread (const char* what) noexcept { return RealTimeScope (what); }
};

#endif
