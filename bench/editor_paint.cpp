// Opening the editor: the window shell built on a processor and its first
// paint at the default 1000 x 870, into an image, beside a reference editor of
// the same size whose paint draws one full-size image, in the same run.
#include "BenchHost.h"

#include "editor/MainComp.h"

namespace
{
    constexpr int width = 1000, height = 870;

    // The least an editor of this size can cost: one opaque picture of its
    // whole area, made once, as the plug-in's pictures are decoded once.
    class ReferenceEditor : public juce::AudioProcessorEditor
    {
    public:
        ReferenceEditor (juce::AudioProcessor& p, const juce::Image& picture)
            : juce::AudioProcessorEditor (p), image (picture)
        {
            setOpaque (true);
            setSize (width, height);
        }

        void paint (juce::Graphics& g) override { g.drawImageAt (image, 0, 0); }

    private:
        juce::Image image;
    };

    juce::Image referencePicture()
    {
        juce::Image picture (juce::Image::RGB, width, height, false);
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkgrey, 0.0f, 0.0f,
                                                 juce::Colours::black, (float) width, (float) height, false));
        g.fillAll();
        return picture;
    }

    template <typename MakeEditor>
    void openAndPaint (benchmark::State& state, MakeEditor makeEditor)
    {
        VelridAudioProcessor processor;
        // Only an instance's first editor shows the about box.
        processor.midiCntrState.aboutShown = true;
        juce::Image target (juce::Image::ARGB, width, height, true);

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (makeEditor (processor));
            editor->setSize (width, height);
            juce::Graphics g (target);
            editor->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (target.getPixelAt (width / 2, height / 2));
        }
    }
}

static void OpenAndPaintEditor (benchmark::State& state)
{
    openAndPaint (state, [] (VelridAudioProcessor& p) { return p.createEditor(); });
}

static void OpenAndPaintEditorReference (benchmark::State& state)
{
    const auto picture = referencePicture();
    openAndPaint (state, [&picture] (VelridAudioProcessor& p) { return new ReferenceEditor (p, picture); });
}

BENCHMARK (OpenAndPaintEditor)->Unit (benchmark::kMillisecond);
BENCHMARK (OpenAndPaintEditorReference)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return bench::runAll (argc, argv);
}
