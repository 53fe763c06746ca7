/*
 * Shows a list panel that covers its whole parent, drawing a rounded box at boxRect beside an
 * anchor rectangle and placing a ListBox inside it, with two page buttons above it when a user
 * list exists. The panel is its own ListBoxModel: rows come from whichever of the two entry
 * vectors showingUser selects, and selection, clicks and Return are reported through the
 * onHighlight, onChoose, onDismiss and onModeChanged callbacks. setAnchor must be called once the
 * panel has a parent so resized can compute boxRect. Presses are timed against the press captured
 * at construction, so the click that opened the panel neither chooses a row nor dismisses it.
 */
#include "editor/DropdownPanel.h"

#include "editor/EditorFonts.h"
#include "editor/ThemeManager.h"

namespace
{
// Inset of the buttons and the list from the box edge on every side; resized subtracts it twice
// from both width and height.
constexpr int boxMargin = 8;
constexpr int buttonRowHeight = 22;
constexpr int buttonGap = 6;
constexpr int highlightBarWidth = 3;
const juce::Colour goldText (0xfff2ab52);

// Fetched afresh in each paint and styling call, so a theme change shows at the next repaint
// without the panel storing any colours.
struct Colours
{
    ThemeId themeId;
    const ThemePalette& palette;
};

Colours currentColours()
{
    auto* themes = ThemeManager::getInstance();
    return { themes->themeId, themes->palette };
}

// Gold text in theme 3; elsewhere the page text colour.
juce::Colour plainTextColour (const Colours& colours)
{
    return colours.themeId == ThemeIds::veduvOzuze ? goldText : colours.palette.c6;
}

// The accent of the list: gold in theme 3, else the palette's.
juce::Colour accentColour (const Colours& colours)
{
    return colours.themeId == ThemeIds::veduvOzuze ? goldText : colours.palette.c10;
}

// In theme veduvOzuze every row uses plainTextColour, current or not. Elsewhere only the row whose
// id is selectedId differs: it takes c10 as it is on ThemeIds::light and c10 brightened by 0.3 on
// any other theme.
juce::Colour rowTextColour (const Colours& colours, bool isCurrentValue)
{
    if (colours.themeId == ThemeIds::veduvOzuze || ! isCurrentValue)
        return plainTextColour (colours);
    // The current value in the accent, lifted on the dark palette.
    return colours.themeId == ThemeIds::light ? colours.palette.c10 : colours.palette.c10.brighter (0.3f);
}
} // namespace

// selected is the id of the current value, not a row index; setShowingUser at the end resolves it
// to a row on the shown page.
DropdownPanel::DropdownPanel (std::vector<DropdownEntry> systemList, std::vector<DropdownEntry> userList, int selected,
                              bool showUser, bool withUserList)
    : systemEntries (std::move (systemList))
    , userEntries (std::move (userList))
    , selectedId (selected)
    , hasUserList (withUserList)
{
    setWantsKeyboardFocus (true);
    setAlwaysOnTop (true);

    // Both buttons are configured even without a user list but are only added as children when
    // hasUserList is set, so otherwise they never appear. They never take keyboard focus, so arrow
    // keys and Return keep going to the list.
    for (auto* button : { &systemButton, &userButton })
    {
        button->getProperties().set ("flatPresetControl", true);
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        if (hasUserList)
            addAndMakeVisible (*button);
    }
    systemButton.onClick = [this] { setShowingUser (false); };
    userButton.onClick = [this] { setShowingUser (true); };

    list.setModel (this);
    list.setRowHeight (rowHeight);
    list.setOutlineThickness (0);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    // With this off, the list selects the clicked row on release instead of on press, which lets
    // listBoxItemClicked judge the whole click.
    list.setRowSelectedOnMouseDown (false);
    // The listener is added recursively, so presses on the rows also reach mouseDown, which
    // records rowSelectedAtPress.
    list.addMouseListener (this, true);
    addAndMakeVisible (list);

    // Called last so the list is fully set up first; the callbacks are still empty at this point,
    // so no handler sees this first page selection.
    setShowingUser (showUser);
}

// Detaches the listener and the model while the panel is still whole, so the list makes no calls
// back into this object as it is torn down.
DropdownPanel::~DropdownPanel()
{
    list.removeMouseListener (this);
    list.setModel (nullptr);
}

const std::vector<DropdownEntry>& DropdownPanel::currentEntries() const noexcept
{
    return showingUser ? userEntries : systemEntries;
}

void DropdownPanel::setAnchor (juce::Rectangle<int> newAnchor, int newTopLimit, int newBottomLimit)
{
    anchor = newAnchor;
    topLimit = newTopLimit;
    bottomLimit = newBottomLimit;
    resized();
}

void DropdownPanel::setShowingUser (bool user)
{
    showingUser = user;
    styleButtons();

    // Deselecting first keeps a row number from the other page from staying highlighted when the
    // current value is absent from this page.
    list.deselectAllRows();
    list.updateContent();

    if (const int row = rowOf (selectedId); row >= 0)
        list.selectRow (row, true, true);

    // Runs again because the box height depends on the row count of the page now shown.
    resized();
    repaint();
    if (onModeChanged != nullptr)
        onModeChanged (showingUser);
}

int DropdownPanel::rowOf (int id) const
{
    const auto& entries = currentEntries();
    for (size_t row = 0; row < entries.size(); ++row)
        if (entries[row].id == id)
            return (int) row;
    return -1;
}

void DropdownPanel::chooseRow (int row)
{
    const auto& entries = currentEntries();
    // Out-of-range rows, including -1 from a list with no selection, are ignored.
    if (juce::isPositiveAndBelow (row, (int) entries.size()) && onChoose != nullptr)
        onChoose (entries[(size_t) row].id);
}

void DropdownPanel::styleButtons()
{
    auto colours = currentColours();
    // The page shown is filled with the accent and written in the panel's colour, so it stands
    // apart from the other page at a glance; a tint of the panel would not.
    const auto accent = accentColour (colours);

    for (auto* button : { &systemButton, &userButton })
    {
        // active is true for userButton while the user page shows, and for systemButton otherwise.
        const bool active = (button == &userButton) == showingUser;
        const auto text = active ? colours.palette.c2 : plainTextColour (colours);
        button->setColour (juce::TextButton::buttonColourId, active ? accent : colours.palette.c2);
        button->setColour (juce::TextButton::textColourOffId, text);
        button->setColour (juce::TextButton::textColourOnId, text);
    }
}

void DropdownPanel::resized()
{
    const int rows = (int) currentEntries().size();
    // 16 is the two margins; with a user list, 28 more fit the 22-pixel button row and its 6-pixel
    // gap, giving 44.
    const int extra = hasUserList ? 44 : 16;
    const int desired = juce::jmax (rowHeight, rowHeight * rows) + extra;
    // Each minimum is extra plus one rowHeight, room for a single row.
    const int minimum = hasUserList ? 68 : 40;
    const int below = anchor.getBottom() + 4;
    const int spaceBelow = bottomLimit - below;
    const int spaceAbove = (anchor.getY() - 4) - topLimit;
    // Opens above only when the list does not fit below and there is strictly more room above;
    // with equal room it stays below.
    const bool openAbove = desired > spaceBelow && spaceAbove > spaceBelow;

    int height = 0, y = 0;
    // Example: anchor from y 200 to 220 with limits 0 and 472, and 15 rows without a user list.
    // desired is 376, spaceBelow 248 and spaceAbove 196, so neither side fits but the band does:
    // height 376, y 96.
    if (desired > spaceBelow && desired > spaceAbove && desired <= bottomLimit - topLimit)
    {
        // Fits on neither side but within the band: keep the full list and overlap the anchor.
        height = desired;
        y = bottomLimit - desired;
    }
    else
    {
        // When the chosen side is smaller than minimum, the box still takes minimum and may cross
        // topLimit or bottomLimit.
        height = juce::jmax (minimum, juce::jmin (desired, openAbove ? spaceAbove : spaceBelow));
        y = openAbove ? anchor.getY() - 4 - height : below;
    }
    // The box keeps the anchor's x and width; only its vertical place and height are computed.
    boxRect = { anchor.getX(), y, anchor.getWidth(), height };

    const int x0 = anchor.getX() + boxMargin;
    const int innerWidth = juce::jmax (0, anchor.getWidth() - 2 * boxMargin);
    int top = y + boxMargin;
    int innerHeight = juce::jmax (0, height - 2 * boxMargin);

    if (hasUserList)
    {
        const int buttonHeight = juce::jmin (innerHeight, buttonRowHeight);
        // half makes both buttons come out equal. With an anchor 220 wide, innerWidth is 204,
        // system gets 99, the gap 6, and user 204 − 99 − 6 = 99.
        const int half = (anchor.getWidth() - 22) / 2;
        const int systemWidth = juce::jmin (innerWidth, half);
        const int gap = juce::jmin (innerWidth - systemWidth, buttonGap);
        systemButton.setBounds (x0, top, systemWidth, buttonHeight);
        userButton.setBounds (x0 + systemWidth + gap, top, innerWidth - systemWidth - gap, buttonHeight);

        // The gap under the buttons shrinks in a short box; because buttonHeight is at most
        // innerHeight, innerHeight stays non-negative after the subtraction.
        const int rowGap = juce::jmin (innerHeight - buttonHeight, buttonGap);
        top += buttonHeight + rowGap;
        innerHeight -= buttonHeight + rowGap;
    }
    list.setBounds (x0, top, innerWidth, innerHeight);
    // Centring runs after every layout, so the current value is in view after a page change or a
    // new anchor.
    scrollSelectedRowToMiddle();
}

void DropdownPanel::scrollSelectedRowToMiddle()
{
    const int row = list.getSelectedRow();
    auto* viewport = list.getViewport();
    // Nothing happens when no row is selected, as when the current value is not on the shown page.
    if (row < 0 || viewport == nullptr)
        return;

    const int visible = viewport->getViewHeight();
    const int contentHeight = rowHeight * (int) currentEntries().size();
    // Example: 30 rows (720 pixels) in a 240-pixel view with row 20 selected gives 480 − 108 =
    // 372. Row 1 gives −84, clamped to 0.
    const int position =
        juce::jlimit (0, juce::jmax (0, contentHeight - visible), row * rowHeight - (visible - rowHeight) / 2);
    viewport->setViewPosition (0, position);
}

void DropdownPanel::paint (juce::Graphics& g)
{
    auto colours = currentColours();
    auto box = boxRect.toFloat();
    g.setColour (colours.palette.c2);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (colours.palette.c4);
    g.drawRoundedRectangle (box, 6.0f, 1.5f);

    // The list's background is transparent, so this text drawn under the list's bounds shows
    // through.
    if (currentEntries().empty())
    {
        g.setFont (getLookAndFeel().getPopupMenuFont());
        g.setColour (plainTextColour (colours).withMultipliedAlpha (0.6f));
        g.drawText ("No user presets yet", list.getBounds(), juce::Justification::centred, true);
    }
}

int DropdownPanel::getNumRows() { return (int) currentEntries().size(); }

void DropdownPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    const auto& entries = currentEntries();
    if (! juce::isPositiveAndBelow (row, (int) entries.size()))
        return;

    const auto& entry = entries[(size_t) row];
    const auto colours = currentColours();
    // A row that starts a group keeps its top 5 pixels for the separator drawn at y 2; the
    // highlight and the text start below it.
    const int top = entry.startsGroup ? 5 : 0;

    if (selected)
    {
        g.setColour (colours.palette.c21);
        g.fillRect (0, top, width, height - top);
        // The highlight is a faint tint of the panel; a bar in the accent at its left edge marks
        // the row clearly.
        g.setColour (accentColour (colours));
        g.fillRect (0, top, highlightBarWidth, height - top);
    }
    if (entry.startsGroup)
    {
        g.setColour (colours.palette.c4);
        g.drawHorizontalLine (2, 8.0f, (float) (width - 8));
    }

    const bool isCurrentValue = entry.id == selectedId;
    auto font = getLookAndFeel().getPopupMenuFont();
    // The current value is bold whether or not it is highlighted, so it stays marked while other
    // rows are highlighted; withEditorFamily keeps the editor's typeface after boldening.
    if (isCurrentValue)
        font = withEditorFamily (font.boldened());
    g.setFont (font);
    g.setColour (rowTextColour (colours, isCurrentValue));
    g.drawText (entry.name, 8, top, width - 16, height - top, juce::Justification::centredLeft, true);
}

// Runs through openingPress's initialiser during construction, scanning every mouse source for its
// most recent press. With no press on record, time stays at its default and no later press counts
// as opening.
DropdownPanel::Press DropdownPanel::latestPress()
{
    Press latest;
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getLastMouseDownTime() > latest.time)
            latest = { source.getLastMouseDownTime(), source.getLastMouseDownPosition() };
    return latest;
}

bool DropdownPanel::belongsToOpeningClick (juce::Time pressTime) const
{
    // Example: with a 400 ms timeout and the opening press at time t, a press at t + 300 ms
    // belongs to it, and one at t + 400 ms does not.
    return pressTime < openingPress.time + juce::RelativeTime::milliseconds (juce::MouseEvent::getDoubleClickTimeout());
}

void DropdownPanel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // A row is chosen on release; the press that began the click decides whether it counts.
    // The list has already highlighted the clicked row: a click that does not count leaves the
    // highlight where it was.
    if (belongsToOpeningClick (e.mouseDownTime))
        list.selectRow (rowSelectedAtPress, true);
    else
        chooseRow (row);
}

void DropdownPanel::returnKeyPressed (int row) { chooseRow (row); }

// Fires for programmatic selections too (setShowingUser, listBoxItemClicked), not only for those
// the pointer or keys make.
void DropdownPanel::selectedRowsChanged (int row)
{
    const auto& entries = currentEntries();
    if (juce::isPositiveAndBelow (row, (int) entries.size()) && onHighlight != nullptr)
        onHighlight (entries[(size_t) row].id);
}

void DropdownPanel::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the list's rows come here too (after the row has seen them).
    if (e.eventComponent != this)
    {
        rowSelectedAtPress = list.getSelectedRow();
        return;
    }

    // Presses inside the box but outside the list, such as on its margins, do nothing.
    if (! boxRect.contains (e.getPosition()) && ! belongsToOpeningClick (e.mouseDownTime) && onDismiss != nullptr)
        onDismiss();
}

bool DropdownPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onDismiss != nullptr)
            onDismiss();
        return true;
    }
    // Left shows the system page and Right the user page. Both keys are consumed even when that
    // page is already shown.
    if (hasUserList && (key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey))
    {
        setShowingUser (key == juce::KeyPress::rightKey);
        return true;
    }
    return false;
}

// Hands focus on to the list so arrow keys and Return reach it; keys the list does not use travel
// up to keyPressed here.
void DropdownPanel::focusGained (FocusChangeType)
{
    if (list.isShowing())
        list.grabKeyboardFocus();
}

void DropdownPanel::parentHierarchyChanged()
{
    if (auto* parent = getParentComponent())
    {
        // Covering the whole parent lets mouseDown see clicks outside boxRect; the buttons are
        // restyled to the current theme when the panel is added.
        setBounds (parent->getLocalBounds());
        styleButtons();
    }
}
