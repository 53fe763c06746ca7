#pragma once

// Pointer input as the X server delivers it from a real mouse (the XTEST extension), for tests
// that must reach into a window they have no handle on: a plug-in's view embedded by the host.
// Screen coordinates. Each returns false when the display has no XTEST extension.
bool fakeClick (int screenX, int screenY);
// One notch of the mouse wheel, away from the user (up) or towards them.
bool fakeWheelNotch (int screenX, int screenY, bool up);
