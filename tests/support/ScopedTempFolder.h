#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

// A fresh folder of the caller's own under the system's temporary folder, removed with all it
// holds when the object goes. ctest runs test processes side by side, and one process runs many
// tests, so a "next free name" can be picked by two at once and deleted under one of them.
// Here the name holds the process id, a count within the process, a random token and the running
// test's name, and the folder is made with mkdir, which fails rather than share an existing one.
class ScopedTempFolder
{
public:
    explicit ScopedTempFolder (const juce::String& purpose = "test")
    {
        static std::atomic<int> made{ 0 };
        const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
        for (;;)
        {
            folder = base.getChildFile (
                "tarnwick-" + purpose + "-" + juce::String (getpid()) + "-" + juce::String (++made) + "-"
                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + "-" + runningTestName());
            if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
                break;
            if (errno != EEXIST)
            {
                ADD_FAILURE() << "cannot create " << folder.getFullPathName();
                break;
            }
        }
    }

    ~ScopedTempFolder() { folder.deleteRecursively(); }

    ScopedTempFolder (const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator= (const ScopedTempFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }
    juce::File getChildFile (juce::StringRef relativePath) const { return folder.getChildFile (relativePath); }

private:
    // Only there to tell whose a folder left behind was: cut short, so the name stays legal.
    static juce::String runningTestName()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (test == nullptr)
            return "main";
        const juce::String name = juce::String (test->test_suite_name()) + "-" + test->name();
        return name.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_")
            .substring (0, 80);
    }

    juce::File folder;
};

// Points HOME at a fresh folder (and drops XDG_CONFIG_HOME, which would lead elsewhere) for as
// long as the object lives: settings and user presets written through the usual paths land
// there, never in the real home folder, and never in a folder another test process writes to.
class ScopedHomeFolder
{
public:
    ScopedHomeFolder()
        : home ("home")
    {
        keep ("HOME", previousHome);
        keep ("XDG_CONFIG_HOME", previousConfigHome);
        setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~ScopedHomeFolder()
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfigHome);
    }

    ScopedHomeFolder (const ScopedHomeFolder&) = delete;
    ScopedHomeFolder& operator= (const ScopedHomeFolder&) = delete;

    const juce::File& get() const noexcept { return home.get(); }

private:
    static void keep (const char* name, std::optional<std::string>& kept)
    {
        if (const char* value = std::getenv (name))
            kept = value;
    }

    static void restore (const char* name, const std::optional<std::string>& kept)
    {
        if (kept)
            setenv (name, kept->c_str(), 1);
        else
            unsetenv (name);
    }

    ScopedTempFolder home;
    std::optional<std::string> previousHome, previousConfigHome;
};
