// furview's eye in the benchmark: a furview user first sees the model fitted
// beside the settings panel where the panel first stands, so the model's
// frames, its automatic shell detail and its look are measured in that view;
// the programs keep their own lens.
#pragma once

#include "furview/framing.h"

struct FurScene;

// The panel where furview first shows it.
PanelPlacement firstPanelPlacement();

// The radius in pixels of a model of this radius (its fur included) as
// furview first frames it on a width x height window.
double furviewRadiusPixels(double radius, int width, int height);

// furview's eye loaded for the current window beside the panel at its first
// place, with the shell detail and stride that view asks for (GL). Returns
// the panel's place.
PanelPlacement placeFurviewEye(FurScene& scene);

// The scene seen as the programs see their model: no panel, the programs'
// lens and distance, with the shell detail and stride that view asks for
// (GL). Returns the panel's place (none).
PanelPlacement placeSceneAtProgramsEye(FurScene& scene);

// Which of the two eyes a model is measured through.
enum class BenchEye { programs, furview };

// The scene placed at that eye (GL); the panel's place beside it.
PanelPlacement placeSceneEye(FurScene& scene, BenchEye eye);

// The programs' lens and eye, as their reshape loads them (GL).
void placeProgramsEye(int width, int height);
