/*
 * Installs an X error handler that ignores every error, and reports whether the environment names
 * a display.
 */
#include "XErrorHandler.h"

#include <X11/Xlib.h>
#include <cstdlib>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void installTolerantXErrorHandler() { XSetErrorHandler (ignoreXError); }

bool hasDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    // An unset DISPLAY and an empty one both count as no display.
    return display != nullptr && *display != 0;
}
