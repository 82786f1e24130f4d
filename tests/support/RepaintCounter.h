#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Counts the repaint requests of one component, headless: the component is
// made visible (a hidden one drops its repaints) and given a cached image that
// only counts what it is told to invalidate. Painting through
// RecordingGraphics::paint is unaffected.
//
//     RepaintCounter repaints (label);
//     label.Caption ("same");
//     EXPECT_EQ (repaints.count(), 0);
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (&c)
    {
        c.setVisible (true);
        c.setCachedComponentImage (new Probe (counted));
        reset();
    }

    ~RepaintCounter()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    int count() const { return *counted; }
    void reset() { *counted = 0; }

private:
    struct Probe : juce::CachedComponentImage
    {
        explicit Probe (std::shared_ptr<int> c) : counter (std::move (c)) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++*counter;
            return false;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++*counter;
            return false;
        }
        void releaseResources() override {}
        std::shared_ptr<int> counter;
    };

    // Shared with the probe, which the component owns and may outlive us or not.
    std::shared_ptr<int> counted = std::make_shared<int> (0);
    juce::Component::SafePointer<juce::Component> component;

    JUCE_DECLARE_NON_COPYABLE (RepaintCounter)
};
