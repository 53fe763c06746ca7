#include "engine/filter/VoiceFilterSection.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
void configure (VoiceFilter& f1, VoiceFilter& f2)
{
    f1.setType (9);
    f1.setCutoff (600.0);
    f1.setResonance (0.8);
    f2.setType (5);
    f2.setCutoff (2500.0);
    f2.setResonance (0.3);
}

// Standalone stages that the section must reproduce for each routing.
struct Stages
{
    VoiceFilter f1, f2;
    VoiceDrive d1, d2;
    Stages() { configure (f1, f2); }
};

FilterSectionInput makeInput (float env)
{
    FilterSectionInput in;
    in.channel1.envelopeLevel = env;
    in.channel2.envelopeLevel = 1.0f - env;
    in.channel1.driveModulation = 0.1f; // drive 1: 0.4 + 0.1
    in.channel2.saturationModulation = 0.2f; // drive 2: "Tube" + 1 = "Hard"
    in.channel2.filter.cutoff = 300.0f;
    in.mixModulation = 0.25f;
    return in;
}
} // namespace

TEST (VoiceFilterSection, EachRoutingRunsItsStagesInOrder)
{
    for (int routing = 0; routing < 5; ++routing)
    {
        VoiceFilterSection section;
        configure (section.filter1, section.filter2);
        section.setEnvelopeAmount1 (0.5f);
        section.setEnvelopeAmount2 (0.2f);
        section.setDrive1 (0.4f);
        section.setDrive2 (0.6f);
        section.setSaturation1 (0);
        section.setSaturation2 (1);
        section.setMix (0.5f);
        section.setRouting (routing);

        Stages s;
        juce::Random random (routing);
        for (int n = 0; n < 500; ++n)
        {
            const double x = 2.0 * random.nextDouble() - 1.0;
            const auto in = makeInput ((float) n / 500.0f);
            const double actual = section.process (x, in);

            auto filter1 = [&] (double v)
            { return s.f1.process (v, 0.5f, in.channel1.envelopeLevel, 0.5f, in.channel1.filter); };
            auto filter2 = [&] (double v)
            { return s.f2.process (v, 0.2f, in.channel2.envelopeLevel, 0.6f, in.channel2.filter); };
            auto drive1 = [&] (double v) { return s.d1.process (v, 0.5f, 0); };
            auto drive2 = [&] (double v) { return s.d2.process (v, 0.6f, 2); };

            double expected = x;
            switch (routing)
            {
                case 0: expected = drive1 (filter1 (x)); break;
                case 1: expected = drive2 (filter2 (x)); break;
                case 2:
                {
                    const double a = drive1 (filter1 (x));
                    const double b = drive2 (filter2 (x));
                    expected = 0.25 * a + 0.75 * b;
                    break;
                }
                case 3: expected = drive2 (drive1 (filter2 (filter1 (x)))); break;
                default: break;
            }
            ASSERT_DOUBLE_EQ (actual, expected) << "routing " << routing << " sample " << n;
        }
    }
}

TEST (VoiceFilterSection, DriveBelowThresholdIsSkippedAndOffPassesTheSignal)
{
    VoiceFilterSection section;
    configure (section.filter1, section.filter2);
    section.setDrive1 (0.0f); // "Warm" would still shape at amount 0 if it ran
    section.setRouting (0);

    VoiceFilter plain;
    plain.setType (9);
    plain.setCutoff (600.0);
    plain.setResonance (0.8);

    FilterSectionInput in;
    in.channel1.driveModulation = 0.0009f;
    for (int n = 0; n < 200; ++n)
    {
        const double x = std::sin (0.05 * n);
        ASSERT_EQ (section.process (x, in), plain.process (x, 0.0f, 0.0f, 0.0009f, in.channel1.filter));
    }

    section.setRouting (4);
    section.setDrive1 (1.0f);
    section.setDrive2 (1.0f);
    EXPECT_EQ (section.process (0.3, in), 0.3);
    section.setRouting (99);
    EXPECT_EQ (section.getRouting(), FilterRouting::off);
}
