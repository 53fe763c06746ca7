/*
 * Applies an arpeggiator to each block of MIDI. setParameters stores settings in atomics, and
 * process() reads them once per block through loadSettings. While enabled, process() keeps note
 * events out of the output and uses them to update a held-note set, then drives a sample-counted
 * step timeline that writes its own note-ons and note-offs on channel 1. All other events pass
 * through at their positions. heldInput records every channel's raw notes whether or not the
 * arpeggiator is on, so switching on or off can hand those notes over. prepare() must run first to
 * size the output buffer.
 */
#include "processor/Arpeggiator.h"
#include "processor/ArpTables.h"
#include "processor/RoundHalfEven.h"
#include "engine/ChoiceTypes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int noteOffStatus = 0x80;
constexpr int noteOnStatus = 0x90;
constexpr int controllerStatus = 0xb0;
constexpr int allSoundOffController = 120;
constexpr int allNotesOffController = 123;

int statusOf (const std::uint8_t* data) noexcept { return data[0] & 0xf0; }

bool isNoteOn (const std::uint8_t* data, int size) noexcept
{
    return size >= 3 && statusOf (data) == noteOnStatus && (data[2] & 0x7f) > 0;
}

// Note-off, or note-on with velocity 0.
bool isNoteOff (const std::uint8_t* data, int size) noexcept
{
    return size >= 3
        && (statusOf (data) == noteOffStatus || (statusOf (data) == noteOnStatus && (data[2] & 0x7f) == 0));
}

bool isAllNotesOrSoundOff (const std::uint8_t* data, int size) noexcept
{
    return size >= 3 && statusOf (data) == controllerStatus
        && (data[1] == allNotesOffController || data[1] == allSoundOffController);
}

// Non-finite or non-positive rates use the fallback. Capping at 1 MHz bounds the step count that
// outputBytesNeeded allows for.
double usableSampleRate (double sampleRate, double fallback) noexcept
{
    return (std::isfinite (sampleRate) && sampleRate > 0.0) ? std::min (sampleRate, 1.0e6) : fallback;
}
} // namespace

Arpeggiator::Arpeggiator() { resetState (false); }

void Arpeggiator::prepare (double sampleRate, int maximumBlockSize)
{
    preparedSampleRate = usableSampleRate (sampleRate, 44100.0);

    // Room for a block's own output plus what a zero-length block before it may carry over,
    // with a generous allowance for host events passed through.
    constexpr std::size_t inputAllowanceBytes = 16384;
    // The size is doubled because a zero-length block's output is carried into the next block
    // alongside that block's own events.
    output.ensureSize (2 * outputBytesNeeded (std::max (maximumBlockSize, 1), preparedSampleRate, inputAllowanceBytes));
    reset();
}

void Arpeggiator::setParameters (const ArpParameterValues& v) noexcept
{
    // Converts a percentage to a fraction: 50 gives 0.5, 0 is raised to 0.01, and NaN gives 0.5.
    const auto gateFraction = std::isnan (v.gatePercent) ? 0.5f : std::clamp (v.gatePercent / 100.0f, 0.01f, 1.0f);

    enabled.exchange (v.enable > 0.5f);
    // Chord and rate are only rounded here. loadSettings clamps them when they are used.
    chord.exchange (roundHalfEven (v.chord));
    mode.exchange (std::clamp (roundHalfEven (v.mode), 0, (int) ArpMode::count - 1));
    rhythm.exchange (std::clamp (roundHalfEven (v.rhythm), 0, arpNumRhythms - 1));
    rate.exchange (roundHalfEven (v.rate));
    octaves.exchange (std::clamp (roundHalfEven (v.octaves), 1, 5));
    gate.exchange (gateFraction);
    latch.exchange (v.latch > 0.5f);
}

void Arpeggiator::reset() noexcept
{
    resetState (false);
    output.clear();
    carryOutput = false;
}

Arpeggiator::BlockSettings Arpeggiator::loadSettings() const noexcept
{
    // The atomics may also be written directly, so everything is clamped where it is used.
    const auto g = gate.load();

    return { enabled.load(),
             std::clamp (chord.load(), 0, arpNumChords - 1),
             std::clamp (mode.load(), 0, (int) ArpMode::count - 1),
             std::clamp (rhythm.load(), 0, arpNumRhythms - 1),
             std::clamp (rate.load(), 0, arpNumRates - 1),
             std::clamp (octaves.load(), 1, 5),
             std::isnan (g) ? 0.5f : std::clamp (g, 0.01f, 1.0f),
             latch.load() };
}

void Arpeggiator::resetState (bool keepHeldInput) noexcept
{
    // switchEnabled passes true so that the raw input notes survive the reset and can be handed
    // over.
    if (! keepHeldInput)
        for (auto& channel : heldInput)
            channel.fill (0);

    wasEnabled = false;
    clearHeld();
    down.fill (false);
    downCount = 0;
    latchWasOn = false;
    sounding.fill (false);
    soundingVelocity.fill (0);
    lastVelocity = 100;
    stopTimeline();
    running = false;
    afterGateSamples = 1;
}

std::size_t Arpeggiator::outputBytesNeeded (int numSamples, double sampleRate, std::size_t inputBytes) noexcept
{
    // A MIDI buffer stores each event as a 32-bit position, a 16-bit size and its bytes.
    constexpr std::size_t bytesPerNoteEvent = sizeof (std::int32_t) + sizeof (std::uint16_t) + 3;
    constexpr std::size_t smallestEventBytes = sizeof (std::int32_t) + sizeof (std::uint16_t) + 1;
    constexpr std::size_t allInputNotes = 16 * 128;

    // The shortest step the clamped tempo allows bounds the number of steps in a block.
    const auto shortest =
        computeArpStepLengths ((int) ArpRate::thirtySecond, (int) ArpRhythm::swing, arpMaximumTempo, sampleRate);
    // One step per shortest step length in the block, plus 2 for the partial steps at either end.
    const auto steps =
        (std::size_t) std::max (numSamples, 0) / (std::size_t) std::min (shortest.even, shortest.odd) + 2;
    const auto inputEvents = inputBytes / smallestEventBytes;

    // Every arpeggiator note-off follows a note-on, apart from notes already sounding.
    const auto noteOns = steps * 128 + 128 + inputEvents;
    // The 2 * allInputNotes term covers switchEnabled releasing, or re-sending, every channel's
    // held input note.
    const auto events = 2 * noteOns + 128 + 2 * allInputNotes; // + hand-over of held input notes
    return inputBytes + events * bytesPerNoteEvent;
}

const juce::MidiBuffer& Arpeggiator::process (const juce::MidiBuffer& input, int numSamples, double tempo,
                                              double sampleRate)
{
    const auto length = std::max (numSamples, 0);
    const auto fs = usableSampleRate (sampleRate, preparedSampleRate);

    // After a zero-length block, carryOutput keeps that block's events so they are delivered with
    // this one.
    if (! carryOutput)
        output.clear();

    // Does nothing for any block that prepare() has sized the buffer for.
    output.ensureSize ((std::size_t) output.data.size()
                       + outputBytesNeeded (length, fs, (std::size_t) input.data.size()));

    // exchange consumes the request. If the arpeggiator was off, the input notes were sounding
    // directly, so they are released too before everything is reset, heldInput included.
    if (restartRequested.exchange (false))
    {
        releaseSoundingNotes (0);
        if (! wasEnabled)
            releaseHeldNotes();
        resetState (false);
    }

    const auto settings = loadSettings();

    if (settings.enabled != wasEnabled)
        switchEnabled (settings.enabled, settings);

    wasEnabled = settings.enabled;

    // Event positions are clamped into the block, and a zero-length block places them all at 0.
    const auto lastPosition = std::max (length - 1, 0);
    int reached = 0;

    for (const auto event : input)
    {
        const auto position = std::clamp (event.samplePosition, 0, lastPosition);

        // The timeline is advanced up to each event's position first, so a note change takes
        // effect at its own sample.
        if (settings.enabled && position > reached)
        {
            advance (reached, position - reached, tempo, fs, settings);
            reached = position;
        }

        // Runs for every event, enabled or not, so the raw held state is current whenever the
        // arpeggiator is switched.
        trackHeldInput (event.data, event.numBytes);

        // Note events are taken in at once: they only change the held set, which the next
        // stretch of the timeline reads, so this matches queueing them up to that point.
        if (settings.enabled
            && (isNoteOn (event.data, event.numBytes) || isNoteOff (event.data, event.numBytes)
                || isAllNotesOrSoundOff (event.data, event.numBytes)))
            takeNoteEvent (event.data, event.numBytes, settings);
        else
            output.addEvent (event.data, event.numBytes, position);
    }

    // Plays out the rest of the block after the last event.
    if (settings.enabled)
        advance (reached, length - reached, tempo, fs, settings);

    carryOutput = (length == 0);
    return output;
}

void Arpeggiator::switchEnabled (bool nowEnabled, const BlockSettings& settings)
{
    releaseSoundingNotes (0);

    // Turning on sends note-offs for the input notes the synth was playing, then re-enters them as
    // held notes below. Turning off re-sends them as note-ons at position 0 on their own channels.
    if (nowEnabled)
        releaseHeldNotes(); // the synthesiser stops the notes it was playing directly

    resetState (true);

    for (int channel = 0; channel < 16; ++channel)
    {
        for (int note = 0; note < 128; ++note)
        {
            const auto velocity = heldInput[(size_t) channel][(size_t) note];
            if (velocity == 0)
                continue;

            if (nowEnabled)
                takeNoteOn (note, velocity, settings);
            else
                addNote (true, channel + 1, note, velocity, 0);
        }
    }
}

void Arpeggiator::trackHeldInput (const std::uint8_t* data, int size) noexcept
{
    if (size < 3)
        return;

    // One row per MIDI channel, taken from the status byte's low nibble.
    auto& row = heldInput[(size_t) (data[0] & 0x0f)];

    if (isNoteOn (data, size))
        row[(size_t) (data[1] & 0x7f)] = (std::uint8_t) (data[2] & 0x7f);
    else if (isNoteOff (data, size))
        row[(size_t) (data[1] & 0x7f)] = 0;
    else if (isAllNotesOrSoundOff (data, size))
        row.fill (0);
}

void Arpeggiator::takeNoteEvent (const std::uint8_t* data, int size, const BlockSettings& settings) noexcept
{
    const auto note = data[1] & 0x7f;

    if (isNoteOn (data, size))
    {
        takeNoteOn (note, data[2] & 0x7f, settings);
    }
    else if (isNoteOff (data, size))
    {
        // down tracks keys that are physically pressed. Under latch a note-off leaves the note in
        // the held set, so the latched chord keeps playing.
        if (down[(size_t) note])
        {
            down[(size_t) note] = false;
            --downCount;
        }

        if (! settings.latch)
            setHeld (note, false);
    }
    else
    {
        // All-notes-off or all-sound-off clears everything, whatever the latch setting.
        clearHeld();
        down.fill (false);
        downCount = 0;
    }
}

void Arpeggiator::takeNoteOn (int note, int velocity, const BlockSettings& settings) noexcept
{
    // Under latch, the first key pressed after all keys were released starts a new chord.
    if (settings.latch && downCount == 0)
        clearHeld(); // a new chord replaces the latched one

    if (! down[(size_t) note])
    {
        down[(size_t) note] = true;
        ++downCount;
    }

    setHeld (note, true);
    heldVelocity[(size_t) note] = (std::uint8_t) velocity;
    lastVelocity = velocity;
}

void Arpeggiator::advance (int offset, int spanLength, double tempo, double sampleRate, const BlockSettings& settings)
{
    // When latch is switched off, notes that were kept only by the latch are dropped.
    if (! settings.latch && latchWasOn)
        for (int note = 0; note < 128; ++note)
            if (held[(size_t) note] && ! down[(size_t) note])
                setHeld (note, false);

    latchWasOn = settings.latch;

    // With mode off, held notes sound directly from the span start. Stopping the timeline and
    // clearing running makes a later mode start again from the first step.
    if (settings.mode == (int) ArpMode::off)
    {
        passHeldThrough (offset);
        stopTimeline();
        running = false;
        return;
    }

    playNextStep (offset, spanLength, tempo, sampleRate, settings);
}

void Arpeggiator::passHeldThrough (int position)
{
    for (int note = 0; note < 128; ++note)
    {
        if (held[(size_t) note] && ! sounding[(size_t) note])
            startSounding (note, heldVelocity[(size_t) note] > 0 ? heldVelocity[(size_t) note] : 100, position);
    }

    for (int note = 0; note < 128; ++note)
        if (sounding[(size_t) note] && ! held[(size_t) note])
            stopSounding (note, position);
}

void Arpeggiator::playNextStep (int offset, int spanLength, double tempo, double sampleRate,
                                const BlockSettings& settings)
{
    // On the first span after a start, the timeline begins at step -1, so the first step played is
    // index 0.
    if (! running)
    {
        releaseSoundingNotes (offset);
        stopTimeline();
        running = true;
    }

    // With nothing held, everything is silenced and the timeline restarts, so the next held note
    // starts at once on step 0.
    if (currentPattern (settings).isEmpty())
    {
        releaseSoundingNotes (offset);
        stopTimeline();
        return;
    }

    const auto lengths = computeArpStepLengths (settings.rate, settings.rhythm, tempo, sampleRate);

    // A small state machine: samplesLeft counts down the current phase. At zero with the gate
    // open, the notes are released and the rest of the step runs; otherwise the next step begins.
    // Every phase set here lasts at least one sample, except a zero after-gate phase, which goes
    // straight to the next step.
    for (int s = 0; s < spanLength;)
    {
        if (samplesLeft > 0)
        {
            const auto consumed = std::min (spanLength - s, samplesLeft);
            samplesLeft -= consumed;
            s += consumed;
        }
        else if (gateOpen)
        {
            if (afterGateSamples > 0)
                releaseSoundingNotes (offset + s);

            gateOpen = false;
            samplesLeft = afterGateSamples;
        }
        else
        {
            // The index wraps over the rhythm's length, so a 3-step rhythm plays steps 0, 1, 2, 0.
            // Steps 2 and 0 both take the even length.
            stepIndex = (stepIndex + 1) % arpRhythmLengths[settings.rhythm];
            const auto stepLength = (stepIndex % 2 == 1) ? lengths.odd : lengths.even;
            const auto stepValue = arpRhythmSteps[settings.rhythm][stepIndex];

            if (stepValue == 0)
            {
                releaseSoundingNotes (offset + s);
                samplesLeft = stepLength;
            }
            else
            {
                startStep (offset + s, stepLength, stepValue, settings);
            }
        }
    }
}

void Arpeggiator::startStep (int position, int stepLength, int stepValue, const BlockSettings& settings)
{
    const auto velocity = arpStepVelocity (settings.rhythm, stepValue, lastVelocity);
    // At a 100% gate the notes are held until the next step, and only notes that are not part of
    // the new step are stopped below.
    const auto legato = settings.gate >= 1.0f;

    if (! legato)
        releaseSoundingNotes (position);

    const auto& steps = pattern;
    const auto wholeChord = settings.mode == (int) ArpMode::chord;
    int single = -1;

    // The modulo keeps noteIndex in range even when the pattern has shrunk since the last step.
    if (settings.mode == (int) ArpMode::random)
        single = steps[random.nextInt (steps.size)];
    else if (! wholeChord)
        single = steps[noteIndex = (noteIndex + 1) % steps.size];

    // Chord mode sounds the whole expanded set on every step, and its members are tested through
    // patternMembers.
    const auto isStepNote = [&] (int note) { return wholeChord ? patternMembers[(size_t) note] : note == single; };

    const auto startNote = [&] (int note)
    {
        if (! sounding[(size_t) note])
            startSounding (note, velocity, position);
    };

    if (wholeChord)
        for (int i = 0; i < steps.size; ++i)
            startNote (steps[i]);
    else
        startNote (single);

    // Starting notes before this stop pass means a note repeated into the next step keeps sounding
    // and is not retriggered.
    for (int note = 0; note < 128; ++note)
        if (sounding[(size_t) note] && ! isStepNote (note))
            stopSounding (note, position);

    gateOpen = true;
    const auto gateLength =
        legato ? stepLength : std::clamp (roundHalfEven (stepLength * (double) settings.gate), 1, stepLength - 1);
    afterGateSamples = stepLength - gateLength;
    samplesLeft = gateLength;
}

void Arpeggiator::stopTimeline() noexcept
{
    stepIndex = noteIndex = -1;
    samplesLeft = 0;
    gateOpen = false;
}

const ArpNoteList& Arpeggiator::currentPattern (const BlockSettings& settings) noexcept
{
    // The pattern is cached. Holding or releasing notes invalidates it, and a change of chord,
    // octaves or mode rebuilds it; rate and rhythm do not.
    if (patternValid && patternChord == settings.chord && patternOctaves == settings.octaves
        && patternMode == settings.mode)
        return pattern;

    expandArpChord (held, settings.chord, settings.octaves, expanded);
    buildArpPattern (expanded, settings.mode, pattern);

    patternMembers.fill (false);
    for (int i = 0; i < expanded.size; ++i)
        patternMembers[(size_t) expanded[i]] = true;

    patternValid = true;
    patternChord = settings.chord;
    patternOctaves = settings.octaves;
    patternMode = settings.mode;
    return pattern;
}

void Arpeggiator::releaseSoundingNotes (int position)
{
    for (int note = 0; note < 128; ++note)
        if (sounding[(size_t) note])
            stopSounding (note, position);
}

void Arpeggiator::startSounding (int note, int velocity, int position)
{
    // Arpeggiator notes always go out on channel 1.
    addNote (true, 1, note, velocity, position);
    sounding[(size_t) note] = true;
    soundingVelocity[(size_t) note] = (std::uint8_t) velocity;
}

void Arpeggiator::stopSounding (int note, int position)
{
    addNote (false, 1, note, 0, position);
    sounding[(size_t) note] = false;
}

void Arpeggiator::releaseHeldNotes()
{
    for (int channel = 0; channel < 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (heldInput[(size_t) channel][(size_t) note] != 0)
                addNote (false, channel + 1, note, 0, 0);
}

void Arpeggiator::addNote (bool on, int channel, int note, int velocity, int position)
{
    // Channels 1..16 map onto the status byte's low nibble.
    const std::uint8_t bytes[3] = { (std::uint8_t) ((on ? noteOnStatus : noteOffStatus) | ((channel - 1) & 0x0f)),
                                    (std::uint8_t) note, (std::uint8_t) (on ? velocity : 0) };
    output.addEvent (bytes, 3, position);
}

void Arpeggiator::setHeld (int note, bool isHeld) noexcept
{
    // Only a real change invalidates the cached pattern.
    if (held[(size_t) note] != isHeld)
    {
        held[(size_t) note] = isHeld;
        patternValid = false;
    }
}

void Arpeggiator::clearHeld() noexcept
{
    held.fill (false);
    heldVelocity.fill (0);
    patternValid = false;
}
