/*
 * One shared poller, on a timer, asks each PolledParameter whether its parameter's normalised
 * value has changed since it last looked, and if so moves the bound control. The slider, combo box
 * and button attachments each own a PolledParameter: parameter changes reach the control through
 * the poll, and control changes go back through writeIfChanged with host notification. Viewer
 * objects count how many views exist and show, and a view becoming shown polls at once. Each
 * attachment raises ignoreCallbacks while it moves its own control, so its listener does not write
 * that value back to the parameter.
 */
#include "editor/ParameterAttachments.h"

#include <algorithm>

std::shared_ptr<ParameterPoller> ParameterPoller::shared()
{
    // The static weak pointer keeps one poller per process while any binding or viewer holds it;
    // after the last holder goes, the next call builds a new one.
    static std::weak_ptr<ParameterPoller> current;
    auto poller = current.lock();
    if (poller == nullptr)
    {
        poller = std::make_shared<ParameterPoller>();
        current = poller;
    }
    return poller;
}

ParameterPoller::~ParameterPoller() { stopTimer(); }

void ParameterPoller::add (PolledParameter* binding)
{
    bindings.push_back (binding);
    followState();
}

void ParameterPoller::remove (PolledParameter* binding)
{
    const auto it = std::find (bindings.begin(), bindings.end(), binding);
    if (it == bindings.end())
        return;

    // Keeps the poll loop's place: with cursor 3, removing index 1 makes it 2, so the binding that
    // shifted into index 2 is still polled; removing at or after the cursor leaves it alone.
    if ((size_t) std::distance (bindings.begin(), it) < cursor)
        --cursor;
    bindings.erase (it);
    followState();
}

void ParameterPoller::followState()
{
    if (! shouldPoll())
        stopTimer();
    else if (! isTimerRunning())
        startTimerHz (pollsPerSecond);
}

ParameterPoller::Viewer::Viewer()
    : poller (ParameterPoller::shared())
{
    ++poller->viewers;
    poller->followState();
}

ParameterPoller::Viewer::~Viewer()
{
    // Hiding first keeps showingViewers balanced when a viewer is destroyed while shown.
    setShowing (false);
    --poller->viewers;
    poller->followState();
}

void ParameterPoller::Viewer::setShowing (bool shouldShow)
{
    // Repeated calls with the same state are ignored, so the showing count cannot drift.
    if (shouldShow == showing)
        return;
    showing = shouldShow;
    poller->showingViewers += showing ? 1 : -1;
    if (showing)
        poller->pollNow();
    poller->followState();
}

void ParameterPoller::pollNow()
{
    // A control's handlers may create or destroy bindings while it moves; remove() keeps the
    // cursor on the next unpolled binding, and the poller outlives its last binding until the
    // poll is done.
    const auto keepAlive = shared_from_this();
    // The size is read again each step, so bindings added during the pass are polled in it too.
    for (cursor = 0; cursor < bindings.size();)
        bindings[cursor++]->poll();
}

//==============================================================================
PolledParameter::PolledParameter (juce::RangedAudioParameter& p, std::function<void (float)> move)
    : parameter (p)
    , moveControl (std::move (move))
    , lastSeen (p.getValue())
    , poller (ParameterPoller::shared())
{
    poller->add (this);
}

PolledParameter::~PolledParameter() { poller->remove (this); }

void PolledParameter::sendInitialUpdate()
{
    lastSeen = parameter.getValue();
    if (moveControl != nullptr)
        moveControl (parameter.convertFrom0to1 (lastSeen));
}

void PolledParameter::poll()
{
    const float value = parameter.getValue();
    // An exact comparison of normalised values: any change at all moves the control, and no change
    // never does.
    if (value == lastSeen)
        return;

    lastSeen = value;
    if (moveControl != nullptr)
        moveControl (parameter.convertFrom0to1 (value));
}

void PolledParameter::writeIfChanged (float plainValue)
{
    const float normalised = parameter.convertTo0to1 (plainValue);
    // The check is in normalised space, so plain values that map to the same normalised value
    // write nothing.
    if (parameter.getValue() == normalised)
        return;

    parameter.setValueNotifyingHost (normalised);
    // The control follows its own write at once (snapped to what the parameter holds), as
    // the framework's binding does on the message thread.
    poll();
}

void PolledParameter::setValueAsCompleteGesture (float plainValue)
{
    // Checked before the gesture begins, so an unchanged value sends the host no empty gesture.
    if (parameter.getValue() == parameter.convertTo0to1 (plainValue))
        return;

    beginGesture();
    writeIfChanged (plainValue);
    endGesture();
}

void PolledParameter::setValueAsPartOfGesture (float plainValue) { writeIfChanged (plainValue); }
void PolledParameter::beginGesture() { parameter.beginChangeGesture(); }
void PolledParameter::endGesture() { parameter.endChangeGesture(); }

//==============================================================================
SliderAttachment::SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& s)
    : slider (s)
    , binding (parameter, [this] (float v) { moveSlider (v); })
{
    auto* p = &parameter;
    // Typed text goes through the parameter's own parser, which gives a normalised value, then
    // back to plain.
    slider.valueFromTextFunction = [p] (const juce::String& text)
    { return (double) p->convertFrom0to1 (p->getValueForText (text)); };
    slider.textFromValueFunction = [p] (double value) { return p->getText (p->convertTo0to1 ((float) value), 0); };
    // A double-click returns the slider to the parameter's default, converted to a plain value.
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    // The slider maps through the parameter's own range (with its conversion functions and
    // skew), whatever start and end the slider is given.
    auto range = parameter.getNormalisableRange();
    // Each lambda copies the range and is mutable because it writes the bounds the slider passes
    // into that copy before converting.
    juce::NormalisableRange<double> sliderRange{ (double) range.start, (double) range.end,
                                                 [range] (double start, double end, double normalised) mutable
                                                 {
                                                     range.start = (float) start;
                                                     range.end = (float) end;
                                                     return (double) range.convertFrom0to1 ((float) normalised);
                                                 },
                                                 [range] (double start, double end, double plain) mutable
                                                 {
                                                     range.start = (float) start;
                                                     range.end = (float) end;
                                                     return (double) range.convertTo0to1 ((float) plain);
                                                 },
                                                 [range] (double start, double end, double plain) mutable
                                                 {
                                                     range.start = (float) start;
                                                     range.end = (float) end;
                                                     return (double) range.snapToLegalValue ((float) plain);
                                                 } };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // The slider is moved to the parameter before the listener is added, so that first move cannot
    // write back; valueChanged is called directly because setValue gives no notification when the
    // value already matches.
    binding.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment() { slider.removeListener (this); }

void SliderAttachment::moveSlider (float plainValue)
{
    // The flag is restored on exit rather than cleared, so a nested move stays ignored too.
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        binding.setValueAsPartOfGesture ((float) slider.getValue());
}

//==============================================================================
ComboBoxAttachment::ComboBoxAttachment (juce::RangedAudioParameter& p, juce::ComboBox& b)
    : box (b)
    , parameter (p)
    , binding (p, [this] (float v) { moveBox (v); })
{
    binding.sendInitialUpdate();
    box.addListener (this);
}

ComboBoxAttachment::~ComboBoxAttachment() { box.removeListener (this); }

void ComboBoxAttachment::moveBox (float plainValue)
{
    const auto normalised = parameter.convertTo0to1 (plainValue);
    // Items are spread evenly over 0 to 1: with 5 items, 0.5 selects index 2; an index that is
    // already selected is left alone.
    const auto index = juce::roundToInt (normalised * (float) (box.getNumItems() - 1));
    if (index == box.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = box.getNumItems();
    const auto selected = (float) box.getSelectedItemIndex();
    // With 5 items, index 3 gives 0.75; a box of one item or none writes 0.
    const auto normalised = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;
    binding.setValueAsCompleteGesture (parameter.convertFrom0to1 (normalised));
}

//==============================================================================
ButtonAttachment::ButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& b)
    : button (b)
    , binding (parameter, [this] (float v) { moveButton (v); })
{
    binding.sendInitialUpdate();
    button.addListener (this);
}

ButtonAttachment::~ButtonAttachment() { button.removeListener (this); }

void ButtonAttachment::moveButton (float plainValue)
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // A plain value of 0.5 or more turns the button on.
    button.setToggleState (plainValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    // A click writes 1 or 0 as one whole gesture, and only while the change did not come from the
    // parameter.
    if (! ignoreCallbacks)
        binding.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
