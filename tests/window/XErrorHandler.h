#pragma once

// Windows on a bare X server (no window manager, as under Xvfb) make the framework ask for
// atoms such as WM_PROTOCOLS that do not exist; the default X error handler then kills the
// process on the BadAtom. The framework installs a tolerant handler only for a
// JUCEApplication, so a test or tool that opens windows installs this one first.
void installTolerantXErrorHandler();

// True when an X display is named in the environment; window code cannot run without one.
bool hasDisplay();
