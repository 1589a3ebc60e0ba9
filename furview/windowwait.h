// Waiting for the window system: with the scene at rest the loop sleeps on
// the X connection instead of spinning. Needs the window's GL context
// current (its display is the window's).
#pragma once

// Returns once an event from the window system is waiting or timeoutMs has
// passed; at once when events are already queued.
void waitForWindowEvent(int timeoutMs);
