// A small VST3 host for the real-window checks: it loads the built bundle
// through JUCE's own VST3 hosting, as a JUCE-based host does, and shows the
// plug-in's editor in a window of its own. The window's close button closes
// the editor only: the plug-in instance and the host stay, so a check can see
// what the editor leaves behind. SIGINT ends the host.
//
//   tessaline_vst3_editor_host BUNDLE
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    class EditorWindow : public juce::DocumentWindow
    {
    public:
        EditorWindow (juce::AudioProcessorEditor* editor, std::function<void()> onClose)
            : juce::DocumentWindow ("Tessaline VST3", juce::Colours::black, juce::DocumentWindow::closeButton),
              closed (std::move (onClose))
        {
            setUsingNativeTitleBar (false);
            setContentOwned (editor, true);
            setResizable (false, false);
            centreWithSize (getWidth(), getHeight());
            setVisible (true);
        }

        void closeButtonPressed() override
        {
            // Deletes this window and with it the editor.
            juce::MessageManager::callAsync (closed);
        }

    private:
        std::function<void()> closed;
    };
}

class Vst3EditorHost : public juce::JUCEApplication
{
public:
    // clang-format off
    const juce::String getApplicationName() override    { return "Tessaline VST3 editor host"; }
    const juce::String getApplicationVersion() override { return "1.2.2"; }
    bool moreThanOneInstanceAllowed() override          { return true; }
    // clang-format on

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();

        if (args.size() != 1)
            return fail ("usage: tessaline_vst3_editor_host BUNDLE");

        formats.addFormat (new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> types;
        formats.getFormat (0)->findAllTypesForFile (types, args[0]);

        if (types.size() != 1)
            return fail ("no plug-in in " + args[0]);

        juce::String error;
        instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);

        if (instance == nullptr)
            return fail (error);

        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, 512);

        auto* editor = instance->createEditorIfNeeded();

        if (editor == nullptr)
            return fail ("the plug-in made no editor");

        window = std::make_unique<EditorWindow> (editor, [this] {
            window.reset();
            std::cout << "editor closed" << std::endl;
        });
    }

    void shutdown() override
    {
        window.reset();

        if (instance != nullptr)
            instance->releaseResources();

        instance.reset();
    }

private:
    void fail (const juce::String& message)
    {
        std::cerr << message << std::endl;
        setApplicationReturnValue (1);
        quit();
    }

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<EditorWindow> window;
};

START_JUCE_APPLICATION (Vst3EditorHost)
