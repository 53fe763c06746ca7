#pragma once

#include <gtest/gtest.h>
#include "HostedPlugin.h"

// Fixture for host scenarios: each test gets a freshly loaded instance in `plugin`.
class HostedPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = HostedPlugin::load (error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    std::unique_ptr<HostedPlugin> plugin;
};
