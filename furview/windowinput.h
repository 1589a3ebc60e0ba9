// furview's window: Dear ImGui's GLUT and OpenGL 2 back-ends set up on it,
// GLUT callbacks that queue each event for the next frame, which hands it
// to ImGui and, when the panel does not want it, to the viewer as the
// programs' own input rules do (app/commands.h), and the window system's
// close button ending the session as ESC does.
#pragma once

#include "furview/loop/inputqueue.h"

struct FurviewSession;

// Makes the ImGui context (no settings file on disk) and starts both
// back-ends; the window's context must be current.
void startPanelBackends();
// Ends the back-ends and the context, with the GL context still current;
// nothing when they are not running.
void stopPanelBackends();

// Starts the panel's ImGui frame: the renderer's per-frame work, the display
// size and time step from GLUT, this frame's share of the queued input, then
// ImGui::NewFrame() (once per frame). Returns the input taken.
PanelFrameInput startPanelFrame(InputQueue& queue);

// After the panel's NewFrame: the frame's events the panel does not take go
// to the viewer (presses, drags and keys; releases always). True when they
// give the scene something new to show: a key, or a drag's motion.
bool deliverViewerInput(FurviewSession& session, const PanelFrameInput& frame);

// A button of the viewer's (0 left, 1 middle, 2 right) pressed or released
// at (x, y), a drag to (x, y), and a key the panel does not take (groom
// mode's first, then the scene's, the panel's draft following): as the
// window's own events reach the viewer.
void pressViewerButton(FurviewSession& session, int button, bool down, int x, int y);
void dragViewer(FurviewSession& session, int x, int y);
void applyViewerKey(FurviewSession& session, unsigned char key);

// Points the window at the session (its window data) and registers the
// callbacks; the viewer must have been attached (attachViewer) first. A
// close request through the window system ends the session's loop (as ESC
// does) and releases the session before GLUT destroys the window.
void attachSession(FurviewSession& session);

// Everything of the session that needs the window goes: the regrowth worker
// is joined, then the panel's back-ends and the viewer are released with the
// window's GL context current. After the loop, or from the close callback
// (GLUT destroys the window and its context right after it); a second call
// finds nothing left to release.
void releaseSession(FurviewSession& session);
