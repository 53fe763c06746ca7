#include <gtest/gtest.h>

#include "support/MessagePump.h"
#include "PointerDriver.h"
#include "WindowedEditor.h"

// No control shows a focus mark, so none may take arrow keys as value changes behind the
// player's back: after a click on a knob, a label, a button or a page's background, arrow keys
// change no parameter. (A focused box would step its value; the framework hands the focus of
// a click on something that does not want it to the first control of the page that does.)
namespace
{
juce::String parameterState (SynthAudioProcessor& processor)
{
    return processor.apvts.copyState().createXml()->toString();
}

// The points to click on a page: every control that opens no list, and a spot of the page's
// own background.
std::vector<juce::Component*> clickTargets (juce::Component& page)
{
    std::vector<juce::Component*> targets;
    for (auto* child : page.getChildren())
        if (child->isShowing() && dynamic_cast<juce::ComboBox*> (child) == nullptr)
            targets.push_back (child);
    return targets;
}

juce::Point<int> backgroundSpot (juce::Component& page)
{
    for (int y = 2; y < page.getHeight(); y += 7)
        for (int x = 2; x < page.getWidth(); x += 7)
            if (page.getComponentAt (x, y) == &page)
                return { x, y };
    return {};
}
} // namespace

TEST (ControlFocus, ArrowKeysAfterAClickOnAnyPageChangeNothing)
{
    WindowedEditor w;
    auto& editor = *w.editor;
    PointerDriver pointer (editor);
    auto time = PointerDriver::now();

    const auto clickThenArrows = [&] (juce::Point<float> where, const juce::String& what)
    {
        time += 1000; // a second apart: never a double-click
        pointer.click (where, time);
        dispatchPendingMessages();
        const auto before = parameterState (w.processor);
        for (auto arrow : { juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::upKey,
                            juce::KeyPress::leftKey, juce::KeyPress::rightKey })
            pointer.key (arrow);
        dispatchPendingMessages();
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_EQ (parameterState (w.processor), before)
            << what << "; focus on " << (focused != nullptr ? typeid (*focused).name() : "nothing");
    };

    for (int tab = 0; tab < editor.tabs.getNumTabs(); ++tab)
    {
        editor.tabs.setCurrentTabIndex (tab);
        dispatchPendingMessages();
        auto* page = editor.tabs.getCurrentContentComponent();
        ASSERT_NE (page, nullptr);
        const auto pageName = editor.tabs.getTabNames()[tab];

        clickThenArrows (pointer.at (*page, backgroundSpot (*page)), pageName + " background");
        for (auto* target : clickTargets (*page))
            clickThenArrows (pointer.at (*target), pageName + " " + typeid (*target).name());
    }
}
