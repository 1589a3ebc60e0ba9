// furview's window: Dear ImGui's GLUT and OpenGL 2 back-ends set up on it,
// and GLUT callbacks that hand each event to ImGui and, when the panel does
// not want it, to the viewer exactly as the programs do.
#pragma once

struct FurviewSession;

// Makes the ImGui context (no settings file on disk) and starts both
// back-ends; the window's context must be current.
void startPanelBackends();
// Ends the back-ends and the context, with the GL context still current.
void stopPanelBackends();

// Points the window at the session (its viewer's owner) and registers the
// callbacks; the viewer must have been attached (attachViewer) first.
void attachSession(FurviewSession& session);
