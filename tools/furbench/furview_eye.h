// furview's eye in the benchmark: a furview user first sees the model fitted
// beside the settings panel where the panel first stands, so the model's
// frames, its automatic shell detail and its look are measured in that view;
// the programs keep their own lens.
#pragma once

#include "furview/framing.h"

struct FurviewSession;

// The panel where furview first shows it.
PanelPlacement firstPanelPlacement();

// The radius in pixels of a model of this radius (its fur included) as
// furview first frames it on a width x height window.
double furviewRadiusPixels(double radius, int width, int height);

// The session's panel at its first place and furview's eye loaded for the
// current window, with the shell detail and stride that view asks for (GL).
void placeFurviewEye(FurviewSession& session);

// The session seen as the programs see their model: no panel, the programs'
// lens and distance, with the shell detail and stride that view asks for (GL).
void placeSessionAtProgramsEye(FurviewSession& session);

// Which of the two eyes a model is measured through.
enum class BenchEye { programs, furview };

// The session placed at that eye (GL).
void placeSessionEye(FurviewSession& session, BenchEye eye);

// The programs' lens and eye, as their reshape loads them (GL).
void placeProgramsEye(int width, int height);
