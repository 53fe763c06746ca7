#include <gtest/gtest.h>
#include "processor/PluginProcessor.h"

TEST (ProcessorShell, ReportsName)
{
    SynthAudioProcessor p;
    EXPECT_EQ (p.getName(), "Tarnwick");
}
