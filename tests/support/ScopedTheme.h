#pragma once

#include "editor/ThemeManager.h"

// Switches the process's theme for one test and puts the previous one back.
class ScopedTheme
{
public:
    explicit ScopedTheme (ThemeId id)
        : previous (ThemeManager::getInstance()->themeId)
    {
        ThemeManager::getInstance()->setTheme (id);
    }

    ~ScopedTheme() { ThemeManager::getInstance()->setTheme (previous); }

    ScopedTheme (const ScopedTheme&) = delete;
    ScopedTheme& operator= (const ScopedTheme&) = delete;

private:
    ThemeId previous;
};
