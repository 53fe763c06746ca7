#include "FakeInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

using OpenDisplay = std::unique_ptr<Display, DisplayCloser>;

OpenDisplay openWithXTest()
{
    OpenDisplay display (XOpenDisplay (nullptr));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (display == nullptr || ! XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor))
        return {};
    return display;
}

// Moves the pointer there, presses and releases the button, and sends it all at once.
bool pressAndRelease (int x, int y, unsigned int button)
{
    auto display = openWithXTest();
    if (display == nullptr)
        return false;
    XTestFakeMotionEvent (display.get(), -1, x, y, CurrentTime);
    XTestFakeButtonEvent (display.get(), button, True, CurrentTime);
    XTestFakeButtonEvent (display.get(), button, False, CurrentTime);
    XSync (display.get(), False);
    return true;
}
} // namespace

bool fakeClick (int screenX, int screenY) { return pressAndRelease (screenX, screenY, Button1); }

bool fakeWheelNotch (int screenX, int screenY, bool up)
{
    // The core protocol's wheel: button 4 turns it up, button 5 down.
    return pressAndRelease (screenX, screenY, up ? Button4 : Button5);
}
