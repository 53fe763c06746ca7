/*
 * Drives AdsrEnvelope at 1024 Hz and checks its public level, stage and rate fields at exact
 * sample counts. runCase replays one table row on a fresh envelope. On each step it first checks
 * the level and stage reached after that many steps, then applies the events due at that step,
 * then steps. An event at sample n therefore first shows in the check at n + 1. The other tests
 * cover when pending times take effect and how a sample-rate change rescales them.
 */
#include <gtest/gtest.h>
#include <vector>
#include "engine/modulation/AdsrEnvelope.h"

namespace
{
// At 1024 Hz these times give per-sample rates that are exact in binary, so levels and stage
// changes land on exact sample counts.
constexpr double kRate = 1024.0;
constexpr float k8 = 8.0f / 1024.0f; // 8 samples
constexpr float k4 = 4.0f / 1024.0f; // 4 samples
constexpr float k32 = 32.0f / 1024.0f; // 32 samples

enum class Action
{
    noteOn,
    noteOff,
    setTimes
};

struct Event
{
    int atSample; // applied before this sample's step
    Action action;
    // Times and sustain are read only by setTimes events.
    float a = 0, d = 0, s = 0, r = 0;
};

struct Check
{
    int afterSteps; // level and stage after this many steps
    float level;
    EnvelopeStage stage;
};

struct EnvelopeCase
{
    const char* name;
    float a, d, s, r;
    std::vector<Event> events;
    std::vector<Check> checks;
};

void runCase (const EnvelopeCase& c)
{
    AdsrEnvelope env;
    env.setSampleRate (kRate);
    env.setPendingTimes (c.a, c.d, c.s, c.r);

    // The loop runs up to the latest check; any event scheduled later never fires.
    int lastCheck = 0;
    for (auto& ch : c.checks)
        lastCheck = std::max (lastCheck, ch.afterSteps);

    for (int n = 0; n <= lastCheck; ++n)
    {
        for (auto& ch : c.checks)
            if (ch.afterSteps == n)
            {
                EXPECT_FLOAT_EQ (env.level, ch.level) << c.name << " after " << n << " steps";
                EXPECT_EQ (env.stage, ch.stage) << c.name << " after " << n << " steps";
            }
        for (auto& e : c.events)
            if (e.atSample == n)
            {
                if (e.action == Action::noteOn)
                    env.noteOn();
                if (e.action == Action::noteOff)
                    env.noteOff();
                if (e.action == Action::setTimes)
                    env.setPendingTimes (e.a, e.d, e.s, e.r);
            }
        env.step();
    }
}
} // namespace

TEST (AdsrEnvelope, FollowsTableOfTimesAndEvents)
{
    using S = EnvelopeStage;
    // Full ADSR: the 8-sample attack climbs 1/8 per step (0.5 after 4, 1.0 after 8). Decay falls
    // 0.5 over 4 steps to reach sustain at 12. A note-off at 20 releases 0.5 over 8 steps (0.25
    // after 24). Release always lasts its full time from whatever level it starts: from 0.5
    // mid-attack it falls 0.0625 per step and is idle at 12.
    const std::vector<EnvelopeCase> cases{
        { "full ADSR",
          k8,
          k4,
          0.5f,
          k8,
          { { 0, Action::noteOn }, { 20, Action::noteOff } },
          { { 4, 0.5f, S::attack },
            { 8, 1.0f, S::decay },
            { 12, 0.5f, S::sustain },
            { 20, 0.5f, S::sustain },
            { 24, 0.25f, S::release },
            { 28, 0.0f, S::idle } } },
        { "release from mid-attack takes the full release time",
          k8,
          k4,
          0.5f,
          k8,
          { { 0, Action::noteOn }, { 4, Action::noteOff } },
          { { 4, 0.5f, S::attack }, { 8, 0.25f, S::release }, { 11, 0.0625f, S::release }, { 12, 0.0f, S::idle } } },
        { "release time changed during the release waits for the next note",
          k8,
          k4,
          0.5f,
          k8,
          { { 0, Action::noteOn },
            { 20, Action::noteOff },
            { 24, Action::setTimes, k8, k4, 0.5f, k32 },
            { 30, Action::noteOn },
            { 50, Action::noteOff } },
          { { 24, 0.25f, S::release },
            { 28, 0.0f, S::idle },
            { 38, 1.0f, S::decay },
            { 50, 0.5f, S::sustain },
            { 66, 0.25f, S::release },
            { 82, 0.0f, S::idle } } },
        { "sustain 1 skips the decay",
          k8,
          k32,
          1.0f,
          k8,
          { { 0, Action::noteOn } },
          { { 8, 1.0f, S::sustain }, { 40, 1.0f, S::sustain } } },
        { "A = D = 0 jumps to sustain",
          0.0f,
          0.0f,
          0.6f,
          k8,
          { { 0, Action::noteOn } },
          { { 1, 0.6f, S::sustain }, { 5, 0.6f, S::sustain } } },
        { "A = 0 starts the decay at 1",
          0.0f,
          k4,
          0.5f,
          k8,
          { { 0, Action::noteOn } },
          { { 1, 0.875f, S::decay }, { 4, 0.5f, S::sustain } } },
        { "release 0 ends at once",
          k8,
          k4,
          0.5f,
          0.0f,
          { { 0, Action::noteOn }, { 4, Action::noteOff } },
          { { 5, 0.0f, S::idle } } },
        { "retrigger in release rises from the current level",
          k8,
          k4,
          0.5f,
          k8,
          { { 0, Action::noteOn }, { 12, Action::noteOff }, { 16, Action::noteOn } },
          { { 16, 0.25f, S::release }, { 17, 0.375f, S::attack }, { 22, 1.0f, S::decay } } },
        { "retrigger with changed times and sustain 0 keeps the level",
          k8,
          k4,
          0.0f,
          k8,
          { { 0, Action::noteOn },
            { 6, Action::noteOff },
            { 7, Action::setTimes, k8, k4, 0.0f, k32 },
            { 8, Action::noteOn } },
          { { 8, 0.5625f, S::release }, { 9, 0.6875f, S::attack } } },
    };

    // In the retrigger rows the attack climbs 0.125 per step from the current release level, e.g.
    // from 0.25 it reaches 1.0 at step 22, never restarting at zero.
    for (auto& c : cases)
        runCase (c);
}

TEST (AdsrEnvelope, PendingTimesApplyAtOnceWhileHeldButNotAfterRelease)
{
    AdsrEnvelope env;
    env.setSampleRate (kRate);
    env.setPendingTimes (k8, k4, 0.5f, k8);
    env.noteOn();
    // The note is held, so the new times apply at once: a 4-sample attack gives attackRate 1/4.
    env.setPendingTimes (k4, k4, 0.5f, k8);
    EXPECT_FLOAT_EQ (env.attackRate, 0.25f);

    env.noteOff();
    // After note-off the 32-sample release stays pending, and releaseTime remains 8 samples.
    env.setPendingTimes (k4, k4, 0.5f, k32);
    EXPECT_FLOAT_EQ (env.releaseTime, k8);

    // hardStop applies the pending release time, returns the stage to idle and clears released.
    env.hardStop();
    EXPECT_FLOAT_EQ (env.releaseTime, k32);
    EXPECT_EQ (env.stage, EnvelopeStage::idle);
    EXPECT_FALSE (env.released);
}

TEST (AdsrEnvelope, SampleRateChangeRescalesHeldTimes)
{
    AdsrEnvelope env; // default times 0.1 s at 44100 Hz
    env.setSampleRate (48000.0);
    // Default 0.1 s attack at 48000 Hz means 1/(0.1 × 48000) per step.
    EXPECT_FLOAT_EQ (env.attackRate, static_cast<float> (1.0 / (0.1 * 48000.0)));
    // A rate of 0 is rejected and the previous 48000 Hz is kept.
    env.setSampleRate (0.0);
    EXPECT_EQ (env.sampleRate, 48000.0);
}
