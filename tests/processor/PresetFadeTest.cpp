/*
 * Checks the processor's preset fade on channel 0. A fade-out ramps the output linearly to silence
 * over fadeLength samples and then holds it there. Blocks that run while silent drop their MIDI,
 * and a fade-in ramps a new sound back up from zero. The expected samples come from a second
 * harness that never fades and gets the same calls.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"

namespace
{
using H = ProcessorHarness;
constexpr double rate = 48000.0;
// With 64-sample blocks, the 480-sample fade ends inside the eighth block (7 × 64 = 448, 8 × 64 =
// 512).
const int fadeLength = (int) std::floor (rate * 0.01); // 480

// Two processors given the same input; only `faded` is asked to fade.
struct FadePair
{
    FadePair()
    {
        for (auto* h : { &faded, &reference })
        {
            h->useTestSound();
            h->play ({ { H::on (57), 0 } });
        }
    }

    H faded{ rate, 64 }, reference{ rate, 64 };
};
} // namespace

TEST (PresetFade, FadesOutLinearlyOverTenMillisecondsThenStaysSilent)
{
    FadePair p;
    p.faded.processor.requestPresetFadeOut();

    std::vector<float> out, ref;
    // Runs whole blocks until at least 128 samples past the fade are kept: 608 samples are needed,
    // so ten blocks give 640.
    while ((int) out.size() < fadeLength + 128)
    {
        const auto a = p.faded.block();
        const auto b = p.reference.block();
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            out.push_back (a.getSample (0, i));
            ref.push_back (b.getSample (0, i));
        }
    }

    for (int i = 0; i < fadeLength; ++i)
    {
        // The ramp reaches zero on the fade's last sample: sample 0 keeps 479/480 of the reference
        // and sample 479 keeps none.
        const auto gain = 1.0f - (float) (i + 1) / (float) fadeLength;
        ASSERT_NEAR (out[(size_t) i], ref[(size_t) i] * gain, 1.0e-5f) << "sample " << i;
    }
    // A loud reference keeps the ramp check above from passing on plain silence.
    EXPECT_GT (H::peak (ref, 0, (size_t) fadeLength), 0.1f);
    EXPECT_EQ (H::peak (out, (size_t) fadeLength - 1), 0.0f);
    EXPECT_TRUE (p.faded.processor.outputSilent.load());
    EXPECT_TRUE (p.faded.processor.isReadyForPresetChange());
}

TEST (PresetFade, SilentBlocksDiscardMidiAndTheFadeInStartsFromSilence)
{
    H h{ rate, 64 };
    h.useTestSound();
    h.processor.requestPresetFadeOut();
    h.run (fadeLength + 64);
    ASSERT_TRUE (h.processor.outputSilent.load());

    const auto silent = h.play ({ { H::on (57), 0 } });
    EXPECT_EQ (H::peak (silent), 0.0f);
    EXPECT_TRUE (h.lastMidiWasEmpty);
    // No active voice shows that the note was dropped along with the MIDI, not just muted.
    EXPECT_EQ (h.activeVoices(), 0);

    // The arpeggiator settings still follow the parameters while silent.
    h.set ("arpOctaves", 3.0f);
    h.block();
    EXPECT_EQ (h.processor.arpeggiator.octaves.load(), 3);

    h.processor.requestPresetFadeIn();
    const auto out = h.run (fadeLength + 2000, H::midi ({ { H::on (57), 0 } }));
    EXPECT_FALSE (h.processor.outputSilent.load());

    // The same note played by a processor that never faded: the fade-in is that, ramped.
    H fresh{ rate, 64 };
    fresh.useTestSound();
    const auto ref = fresh.run (fadeLength + 2000, H::midi ({ { H::on (57), 0 } }));
    ASSERT_GT (H::peak (ref, 0, (size_t) fadeLength), 0.1f);
    // The fade-in ramps the other way: sample 0 gets 1/480 of the reference and sample 479 all of
    // it. After that the two outputs must match.
    for (int i = 0; i < fadeLength; ++i)
        ASSERT_NEAR (out[(size_t) i], ref[(size_t) i] * (float) (i + 1) / (float) fadeLength, 1.0e-5f)
            << "sample " << i;
    for (size_t i = (size_t) fadeLength; i < ref.size(); ++i)
        ASSERT_NEAR (out[i], ref[i], 1.0e-5f) << "sample " << i;
}

TEST (PresetFade, RePrepareDuringTheFadeKeepsTheProcessorSilent)
{
    H h{ rate, 64 };
    h.useTestSound();
    h.processor.requestPresetFadeOut();
    h.block();
    // Preparing again after one block of the fade must not bring the sound back before the preset
    // change.
    h.processor.prepareToPlay (rate, 64);

    EXPECT_EQ (H::peak (h.play ({ { H::on (57), 0 } })), 0.0f);
    EXPECT_TRUE (h.processor.isReadyForPresetChange());
}
