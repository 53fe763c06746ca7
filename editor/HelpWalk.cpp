/*
 * Two upward walks over the component tree, one for hover and one for touch; each asks helpOf of
 * every component on its way and returns the first non-empty text.
 */
#include "editor/HelpWalk.h"

juce::String hoverHelpText (juce::Component* under, juce::Component& root, const HelpTextSource& helpOf)
{
    if (under == nullptr || ! root.isParentOf (under))
        return {};

    for (auto* comp = under; comp != nullptr; comp = comp->getParentComponent())
    {
        if (comp == &root || ! comp->isEnabled())
            return {};

        auto text = helpOf (*comp);
        if (text.isNotEmpty())
            return text;
    }
    return {};
}

juce::String touchHelpText (juce::Component* touched, bool isTouch, juce::Component& root, const HelpTextSource& helpOf)
{
    if (! isTouch)
        return {};

    // Unlike hover, root itself is never asked, and a disabled component is asked like any other.
    for (auto* comp = touched; comp != nullptr && comp != &root; comp = comp->getParentComponent())
    {
        auto text = helpOf (*comp);
        if (text.isNotEmpty())
            return text;
    }
    return {};
}
