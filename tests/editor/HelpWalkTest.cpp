/*
 * Tests the two help walks over a small component tree whose source callback records each
 * component it is asked about. Hover help climbs from the hovered component towards the editor and
 * returns the nearest text. Touch help does the same only for touch input and is not stopped by
 * disabled ancestors.
 */
#include <gtest/gtest.h>
#include "editor/HelpWalk.h"

#include <map>

namespace
{
// editor > panel (help) > group (no help) > knob (help) and a plain child of the knob.
struct Tree
{
    Tree()
    {
        editor.addChildComponent (panel);
        panel.addChildComponent (group);
        group.addChildComponent (knob);
        knob.addChildComponent (knobPart);
        editor.addChildComponent (strip);
    }

    HelpTextSource source()
    {
        // Logs each component consulted so tests can check which were asked, then answers from the
        // map or with an empty string.
        return [this] (juce::Component& c)
        {
            asked.push_back (&c);
            auto it = help.find (&c);
            return it == help.end() ? juce::String() : it->second;
        };
    }

    juce::Component editor, panel, group, knob, knobPart, strip, outsider;
    // The editor has an entry so that getting "never asked" back would show the walk had read the
    // editor itself.
    std::map<juce::Component*, juce::String> help{ { &panel, "Panel help" },
                                                   { &knob, "Knob help" },
                                                   { &editor, "never asked" } };
    std::vector<juce::Component*> asked;
};

TEST (HoverHelp, InnermostHelpOnTheWayUp)
{
    Tree t;
    EXPECT_EQ (hoverHelpText (&t.knobPart, t.editor, t.source()), "Knob help");
    EXPECT_EQ (hoverHelpText (&t.group, t.editor, t.source()), "Panel help");
}

TEST (HoverHelp, NothingAtTheEditorOrOutsideIt)
{
    Tree t;
    EXPECT_EQ (hoverHelpText (&t.editor, t.editor, t.source()), "");
    EXPECT_EQ (hoverHelpText (&t.strip, t.editor, t.source()), "");
    EXPECT_EQ (hoverHelpText (&t.outsider, t.editor, t.source()), "");
    EXPECT_EQ (hoverHelpText (nullptr, t.editor, t.source()), "");
    // The editor is never consulted, whether the walk starts at it or climbs towards it.
    for (auto* c : t.asked)
        EXPECT_NE (c, &t.editor);
}

TEST (HoverHelp, DisabledControlHidesHelpAroundIt)
{
    Tree t;
    t.knob.setEnabled (false);
    // A disabled knob gives nothing for itself or its children, yet the group above still reaches
    // the panel's text.
    EXPECT_EQ (hoverHelpText (&t.knob, t.editor, t.source()), "");
    EXPECT_EQ (hoverHelpText (&t.knobPart, t.editor, t.source()), "");
    EXPECT_EQ (hoverHelpText (&t.group, t.editor, t.source()), "Panel help");
}

TEST (TouchHelp, InnermostHelpNotStoppedByDisabledParents)
{
    Tree t;
    t.group.setEnabled (false);
    // The walk passes through the disabled group; once the knob's text is erased it continues up
    // to the panel.
    EXPECT_EQ (touchHelpText (&t.knobPart, true, t.editor, t.source()), "Knob help");
    t.help.erase (&t.knob);
    EXPECT_EQ (touchHelpText (&t.knobPart, true, t.editor, t.source()), "Panel help");
}

TEST (TouchHelp, MouseAndPenAreIgnoredAndTheEditorGivesNothing)
{
    Tree t;
    EXPECT_EQ (touchHelpText (&t.knob, false, t.editor, t.source()), "");
    // Mouse or pen input returns before the source is asked anything.
    EXPECT_TRUE (t.asked.empty());
    EXPECT_EQ (touchHelpText (&t.editor, true, t.editor, t.source()), "");
    EXPECT_EQ (touchHelpText (&t.strip, true, t.editor, t.source()), "");
}
} // namespace
