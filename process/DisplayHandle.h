#pragma once

// The programs' connection to the display as the rooms pass it around: under X an Xlib
// Display (whose tag is _XDisplay), opened by DisplayConnection and lent to the window, the
// keys and the desktop. Only a system's own files look inside; where the system has no such
// connection (Windows) it is null.
struct _XDisplay;
using DisplayHandle = _XDisplay*;
