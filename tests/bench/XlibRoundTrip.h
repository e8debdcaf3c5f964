#pragma once
// Xlib, which the toolkit uses beside xcb for window titles, notes every
// request sent on the shared X connection each time it takes the connection
// back, and forgets its notes only at its own next round trip (at the latest
// once in 65,536 requests). Over many reopens that is a sawtooth of a few
// hundred KiB that belongs to the X library. A round trip before a reading
// leaves the program's own memory. False where there is no Xlib connection
// (the offscreen platform).
bool XlibRoundTrip();
