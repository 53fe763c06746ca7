#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <unordered_map>

#include "editor/CachedLayer.h"
#include "editor/CustomLookAndFeel.h"
#include "editor/DisplayPanel.h"
#include "editor/DropdownPanel.h"
#include "editor/HelpMessage.h"
#include "editor/MessageStrip.h"
#include "editor/ParameterAttachments.h"
#include "editor/PanelComboBox.h"
#include "editor/StripMessenger.h"
#include "editor/ThemeManager.h"
#include "processor/PluginProcessor.h"

class OscTab;
class FilterTab;
class FXTab;
class EQTab;
class LFOsTab;
class EnvelopesTab;
class SettingsTab;

// The plug-in's window. Everything is laid out on a canvas of fixed design size (897 x 520)
// that is scaled uniformly into whatever size the host gives the window and centred; the
// bands left over show the editor's own background. The canvas holds the top bar (Randomize,
// Mutate, the preset bar), the seven pages in a tabbed component, the display panel laid over
// the pages, the message strip, the save-preset dialog and any open dropdown list.
//
// Pages follow one protocol without a common base: a constructor (processor, editor);
// refreshTheme() after every theme change; randomize() and mutate() on the oscillator, FX, LFO
// and envelope pages; a sync from the parameters; and a value message for the strip.
//
// Message thread only. The one value shared with the audio thread is the processor's
// effectsResetRequested flag, which Randomize raises.
class SynthAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  private juce::Timer,
                                  private ThemeManager::Listener,
                                  private juce::ChangeListener
{
public:
    static constexpr int designWidth = 897;
    static constexpr int designHeight = 520;
    static constexpr int initialWidth = 807;
    static constexpr int initialHeight = 468;
    static constexpr double aspectRatio = 1.725;
    static constexpr int minWidth = 673, minHeight = 390, maxWidth = 1794, maxHeight = 1040;

    explicit SynthAudioProcessorEditor (SynthAudioProcessor& processor);
    ~SynthAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Help and messages in the strip.
    void registerHelp (juce::Component* component, std::function<HelpMessage()> provider);
    void registerHelpText (juce::Component* component, const juce::String& text, const juce::String& helpKey);
    void registerComboHelp (PanelComboBox* box, std::function<HelpMessage (const juce::String&)> itemHelp);
    juce::String helpTextFor (juce::Component* component);
    void showMessage (const juce::String& text, const juce::String& helpKey);
    void setStripText (const juce::String& text);
    void showHelpIfActive (juce::Component* component);
    void showValueIfActive (juce::Component* component, const juce::String& text, const juce::String& helpKey);
    // As showValueIfActive, for a value message that is news only to a user on the control (a
    // number moved by automation, a preset or randomize is not), unless newsToAll.
    void showValueIfUserOn (juce::Component& control, const juce::String& text, const juce::String& helpKey,
                            bool newsToAll);
    void showHelpFor (juce::Component* component);
    // True while a slider's value message is being captured as its hover help. Value callbacks
    // with a side effect (writing processor state) skip it then: hovering must change nothing.
    bool isCapturingValue() const noexcept { return messenger.isCapturingValue(); }

    // One tick of the 10 Hz hover help (the timer calls it).
    void updateHoverHelp();
    // A press on a component: for a touch, the help found from it upward is shown and held.
    void showTouchHelp (juce::Component* component, bool isTouch);

    // Whether the user is on a component: its mouse button is down or the mouse is over it,
    // children not counting. Tests replace it (headless, nothing is ever under the mouse).
    std::function<bool (juce::Component&)> userIsOn{ isMouseOnComponent };
    // The component under the main mouse source when that is a mouse (not touch or pen).
    std::function<juce::Component*()> componentUnderMouse{ componentUnderMainMouse };

    // Dropdown lists drawn inside the canvas; close with -1 closes without a choice.
    void showComboDropdown (PanelComboBox* box);
    void showGroupedDropdown (juce::ComboBox* box, const juce::String& title);
    void showPresetDropdown();
    void closeComboDropdown (int id);
    void closeGroupedDropdown (int id);
    void closePresetDropdown (int id);

    // Preset bar.
    void refreshPresetBox();
    void updateSaveButtonText();
    void openSavePresetDialog();
    bool handlePresetDialogAction (int action, const juce::String& name);
    // Puts the box and the caption back on the manager's current preset when they differ (the
    // host may restore a state while the editor is open), without notification or message.
    void syncPresetBar();

    // The modulation step of Mutate.
    void evolveModulation();

    // Whole-sound actions of the top bar's buttons.
    void randomizeEverything();
    void mutateEverything();

    // The text the strip shows now.
    const juce::String& getStripText() const noexcept { return messenger.getStripText(); }

    // The in-editor save-preset dialog (editor/SavePresetDialog.h); it covers the whole canvas
    // while shown.
    class SavePresetDialog;

    // The drawing surface in design coordinates; the editor scales it into the window.
    class Canvas : public juce::Component
    {
    public:
        explicit Canvas (SynthAudioProcessorEditor& owner);
        void paint (juce::Graphics& g) override;
        const CachedLayer& getBackground() const noexcept { return background; }

    private:
        void paintBackground (juce::Graphics& g);

        SynthAudioProcessorEditor& editor;
        // The faceplate or the top bar, scaled to the window: it only changes with the theme.
        CachedLayer background;
    };

    // Touch help: a touch on a control shows its help and holds it.
    class TouchHelpListener : public juce::MouseListener
    {
    public:
        explicit TouchHelpListener (SynthAudioProcessorEditor& owner)
            : editor (owner)
        {
        }
        void mouseDown (const juce::MouseEvent& event) override;

    private:
        SynthAudioProcessorEditor& editor;
    };

private:
    void timerCallback() override;
    void visibilityChanged() override { followShowing(); }
    // Stops or starts the polls and animations that only a showing editor needs; whether it shows.
    bool followShowing();
    static constexpr int shownTickMs = 100, hiddenTickMs = 250;
    void themeChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Construction and destruction steps; those that touch the page classes are defined in
    // editor/EditorPageAssembly.cpp, the one editor file that includes the pages.
    void buildShell();
    void createPages();
    void styleTabs();
    // Adds the page as the next tab; pages are added in MainPage order.
    void addPageTab (juce::Component& page, MainPage which);
    void buildCanvas();
    void refreshPageThemes();
    void releaseShell();
    void releasePages();
    void releaseThemeAndLooks();

    void updateForCurrentTab();
    void layoutDisplayPanel();
    void layoutTopBar (int width);
    void styleTopBarButton (juce::TextButton& button, const juce::String& text);
    void setTabBackgrounds (juce::Colour colour);
    bool isRedMetal() const;

    static bool isMouseOnComponent (juce::Component& component);
    static juce::Component* componentUnderMainMouse();
    juce::String currentHoverText();
    void highlightComboItem (int id);
    void highlightGroupedItem (int id);
    juce::Rectangle<int> boundsInCanvas (juce::Component& component);
    void openPanel (DropdownPanel& panel, juce::Rectangle<int> anchor, int topLimit);
    // A list's Escape and click-beside handler: closes it with no choice and puts the strip back
    // as it was when the handler was made (when the list opened).
    std::function<void()> dismissHandler (void (SynthAudioProcessorEditor::*close) (int));

    void presetBoxChanged();
    void stepPreset (int direction);

public:
    // Members in the order they are built; destroyed in reverse (pages after the strip, the
    // help state and the display panel, before the tabbed component).
    juce::String editingPresetId;
    std::unique_ptr<DropdownPanel> presetPanel, groupedPanel, comboPanel;
    juce::Component::SafePointer<PanelComboBox> comboPanelOwner;
    std::unordered_map<PanelComboBox*, std::function<HelpMessage (const juce::String&)>> comboItemHelp;
    juce::Component::SafePointer<juce::ComboBox> groupedPanelOwner;
    juce::String groupedTitle;
    juce::TextButton prevPresetButton{ "<" }, nextPresetButton{ ">" };
    // The same object as the base's processor, typed: it hides the base's reference on purpose.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow-field")
    SynthAudioProcessor& processor;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    CustomLookAndFeel lookAndFeel;
    Canvas canvas{ *this };
    juce::TabbedComponent tabs{ juce::TabbedButtonBar::TabsAtTop };
    juce::Rectangle<int> topBarRect;
    std::unique_ptr<OscTab> oscTab;
    std::unique_ptr<FilterTab> filterTab;
    std::unique_ptr<FXTab> fxTab;
    std::unique_ptr<EQTab> eqTab;
    std::unique_ptr<LFOsTab> lfosTab;
    std::unique_ptr<EnvelopesTab> envelopesTab;
    std::unique_ptr<SettingsTab> settingsTab;
    MessageStrip messageStrip;
    std::unordered_map<juce::Component*, std::function<HelpMessage()>> helpRegistry;
    // The strip's text, its hold against hover help and the capture of value messages.
    StripMessenger messenger{ messageStrip };
    ParameterPoller::Viewer pollViewer;
    TouchHelpListener touchHelpListener{ *this };
    DisplayPanel displayPanel{ processor };
    juce::Rectangle<int> displayRect;
    juce::Label presetLabel;
    PanelComboBox presetBox;
    juce::TextButton saveButton;
    // Held by pointer: its class is defined in its own header, after this one.
    std::unique_ptr<SavePresetDialog> savePresetDialog;
    juce::TextButton randomizeButton, mutateButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthAudioProcessorEditor)
};

#include "editor/SavePresetDialog.h"
