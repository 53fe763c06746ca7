#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// Bindings of editor controls to parameters that never listen to the parameters.
//
// The audio thread writes parameters (host automation through the plug-in client, the MIDI
// controller map). The framework's attachments hear such a write on that thread and post a
// message to the message thread for it, and posting allocates whenever the message queue was
// drained. These attachments instead read the parameters' values on the message thread, all
// of them from one shared 30 Hz timer, and move their controls when a value differs from the
// one last seen. The audio thread therefore never runs, posts or allocates anything because
// an editor is open.
//
// Towards the user they behave as the framework's: an edit writes the parameter inside a host
// gesture, a parameter change moves the control (its other listeners hear it at once, the
// attachment does not write it back), double-click on a slider gives the default.

class PolledParameter;

// The one timer that polls every live binding. It runs while any binding exists, except while
// every editor that shows bound controls is hidden: then nothing on screen could move, and the
// first poll after one shows again brings its controls up to date.
class ParameterPoller : public std::enable_shared_from_this<ParameterPoller>, private juce::Timer
{
public:
    static constexpr int pollsPerSecond = 30;

    // The poller of the process, created when none is alive.
    static std::shared_ptr<ParameterPoller> shared();

    // Reads every binding's parameter now (the timer does this 30 times a second).
    void pollNow();

    // Live bindings and whether the timer runs, for tests.
    size_t size() const noexcept { return bindings.size(); }
    bool isPolling() const noexcept { return isTimerRunning(); }

    // An editor that shows bound controls, for as long as it lives; hidden until told otherwise.
    class Viewer
    {
    public:
        Viewer();
        ~Viewer();
        void setShowing (bool showing);
        bool isShowing() const noexcept { return showing; }

    private:
        std::shared_ptr<ParameterPoller> poller;
        bool showing = false;

        JUCE_DECLARE_NON_COPYABLE (Viewer)
    };

    ParameterPoller() = default;
    ~ParameterPoller() override;

private:
    friend class PolledParameter;
    void add (PolledParameter* binding);
    void remove (PolledParameter* binding);
    void timerCallback() override { pollNow(); }
    bool shouldPoll() const noexcept { return ! bindings.empty() && (viewers == 0 || showingViewers > 0); }
    void followState();

    std::vector<PolledParameter*> bindings;
    int viewers = 0, showingViewers = 0;
    size_t cursor = 0; // position of the poll in progress, kept valid across removals

    JUCE_DECLARE_NON_COPYABLE (ParameterPoller)
};

// One parameter and the callback that moves a control to its plain value: the polling
// counterpart of the framework's ParameterAttachment, with the same write operations.
class PolledParameter
{
public:
    PolledParameter (juce::RangedAudioParameter& parameter, std::function<void (float)> moveControl);
    ~PolledParameter();

    // Moves the control to the parameter's current value.
    void sendInitialUpdate();

    // Writes a plain value inside begin and end of a gesture; nothing when it is the current value.
    void setValueAsCompleteGesture (float plainValue);
    // Writes a plain value between beginGesture and endGesture; nothing when it is current.
    void setValueAsPartOfGesture (float plainValue);
    void beginGesture();
    void endGesture();

    juce::RangedAudioParameter& getParameter() noexcept { return parameter; }

private:
    friend class ParameterPoller;
    // Moves the control when the parameter's value differs from the one last seen.
    void poll();
    void writeIfChanged (float plainValue);

    juce::RangedAudioParameter& parameter;
    std::function<void (float)> moveControl;
    float lastSeen = 0.0f; // normalised
    std::shared_ptr<ParameterPoller> poller;

    JUCE_DECLARE_NON_COPYABLE (PolledParameter)
};

// A slider on a parameter: range, text conversion and double-click default from the parameter.
class SliderAttachment : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~SliderAttachment() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { binding.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { binding.endGesture(); }
    void moveSlider (float plainValue);

    juce::Slider& slider;
    PolledParameter binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};

// A combo box on a choice (or stepped) parameter: item position i is choice index i.
class ComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    ComboBoxAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& box);
    ~ComboBoxAttachment() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void moveBox (float plainValue);

    juce::ComboBox& box;
    juce::RangedAudioParameter& parameter;
    PolledParameter binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (ComboBoxAttachment)
};

// A toggle (or any button with a toggle state) on a parameter: on at 0.5 and above.
class ButtonAttachment : private juce::Button::Listener
{
public:
    ButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button);
    ~ButtonAttachment() override;

private:
    void buttonClicked (juce::Button*) override;
    void moveButton (float plainValue);

    juce::Button& button;
    PolledParameter binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (ButtonAttachment)
};
