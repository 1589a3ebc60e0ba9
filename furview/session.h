// One furview window: the viewer with its scene, the settings it shows and
// the panel's copy being edited, the regrowth running on the worker, the
// spring solver when it drives the hair, the materials' fur switches and the
// screenshot to take. Made and released with the window's GL context
// current; everything here runs on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/application.h"
#include "furview/animationplay.h"
#include "furview/drawnrate.h"
#include "furview/framing.h"
#include "furview/groommode.h"
#include "furview/hairsleep.h"
#include "furview/inputqueue.h"
#include "furview/moves.h"
#include "furview/recordplan.h"
#include "furview/scenepicture.h"
#include "furview/scenerest.h"
#include "furview/settingspanel.h"
#include "furview/settlewatch.h"
#include "furview/shellgrowthjob.h"
#include "furview/solverdrive.h"
#include "furview/startprogress.h"
#include "furmesh/weld.h"
#include "groom/groom.h"
#include "settings/settings.h"

// How long a regrowth runs before its progress bar shows.
inline constexpr double kShowRegrowProgressAfterSeconds = 0.3;

struct ScreenshotPlan {
  std::string path;
  std::optional<int32_t> frames;  // empty: once the hair has settled
  SettleWatch settle;
  bool taken = false;
  bool written = false;
  std::string problem;   // why it could not be written (the system's error text)
  uint64_t frame = 0;    // the frame it was taken in, counted from 1
  bool settled = false;  // the hair had settled then
  // A still model's hair is laid at its rest instead of stepped until it
  // settles (screenshotLaysHairAtRest): the picture was taken so, and the
  // frames in a row in which nothing it shows changed.
  bool laidAtRest = false;
  int32_t steadyFrames = 0;
  // The wait for the settled hair: when it started, when it last said how
  // far it has come (seconds into it; negative: not yet).
  std::optional<std::chrono::steady_clock::time_point> waitStart;
  double lastProgress = -1.0;
};

struct FurviewSession {
  std::unique_ptr<Viewer> viewer;
  std::filesystem::path runtimeRoot;
  // What the scene shows is viewer->preset (the settings as given, the skin
  // path as the user wrote it); the panel and the keys change it through
  // applySettings.
  FurPreset edited;  // the panel's copy, being edited
  bool showPanel = true;
  PanelState panel;
  // How the eye is placed (fitted into the part the panel leaves free, or
  // the programs' own with --no-panel, and zoomed by the wheel), and where
  // the panel stood in the last frame.
  ViewFraming view;
  PanelPlacement panelPlacement;
  // Each vertex's offset from the mesh's centre as the model was read,
  // before any turn: what "Frame model" puts back.
  std::vector<Vec3> unturnedOffsets;
  // How the model stands in the framed view (firstview.h): the turn of the
  // offsets that "Frame model" puts back, chosen once from the model.
  Mat4 firstTurn;
  std::string skinMessage;
  std::string shaderMessage;  // why the last shader pair could not be used, or ""
  std::string fileMessage;
  std::string solverUnavailable;  // why the solver cannot drive this mesh, or ""
  // The clip the model plays, when it moves.
  std::optional<AnimationPlayback> playback;
  // Materials: each one's fur switch, and each group's material (groups in
  // the order the mesh numbers them).
  std::vector<std::string> materialNames;
  std::vector<bool> materialFur;
  std::vector<uint32_t> groupMaterial;
  // The regrowth in flight and when it started.
  std::unique_ptr<ShellGrowthJob> growth;
  std::chrono::steady_clock::time_point growthStart;
  std::unique_ptr<SolverDrive> solver;
  // The hair welded where the model repeats a position (shared mesh build
  // only), and the welded step's scratch space.
  PositionWeld weld;
  std::vector<Vec3> weldNormals;
  // The groom painted on the model (one value per vertex), each vertex's
  // frame neighbour, the model's fingerprint its file keeps, and the file
  // it was last loaded from or saved to ("": none).
  Groom groom;
  std::vector<uint32_t> groomNeighbours;
  uint64_t groomPrint = 0;
  std::string groomFile;
  GroomPainting painting;  // groom mode's strokes, undo steps and brush
  // The shells' surface: the triangle target it was made for (0: every
  // face) and why the last one fell back to every face, or "".
  size_t shellTarget = 0;
  std::string shellDetailWarning;
  // The shell face lists wait for the first surface to be chosen.
  bool shellListsPending = false;
  // When the last frame started (the clip's step), the rate of the frames
  // drawn live, and what this frame's overlay and panel say of it.
  std::chrono::steady_clock::time_point lastFrameStart;
  DrawnRate drawnRate;
  FrameRateShown rateShown;  // as the frame started: the panel's (built before the frame knows it rests)
  std::optional<ScreenshotPlan> screenshot;
  // The video being recorded, one frame per drawn frame; the loop ends when
  // it holds every frame.
  std::optional<RecordPlan> record;
  // The recording started with the panel's Record button, and the line the
  // panel shows for the last one.
  std::optional<RecordPlan> panelRecord;
  std::string recordMessage;
  // Drags and keys at set frames of the recording, and the next one due.
  std::optional<MovesScript> moves;
  size_t nextMove = 0;
  // The window's events waiting for the next frame.
  InputQueue input;
  // The scene at rest: its last picture shown again under the panel, the
  // hair's settling watched over the live frames.
  SceneRest rest;
  SettleWatch restSettle;
  HairSleep hairSleep;  // the settled hair laid at its rest and not stepped
  ScenePicture scenePicture;
  int32_t quietFrames = 0;  // frames since the last one that took input
  // For testing: every frame lasts this long at least.
  int32_t frameDelayMs = 0;
  // For testing: a line on standard output each time the scene starts or
  // stops resting, the latter with the resting frames' own drawing time
  // (the waits between them left out).
  bool logRest = false;
  // For testing: a line on standard output each time the overlay's or the
  // panel's frame-rate text changes, with both texts as drawn.
  bool logRate = false;
  std::string loggedRate;
  int32_t restFrames = 0;
  double restFrameMs = 0.0, longestRestFrameMs = 0.0;
  bool finished = false;  // the screenshot is taken (or failed): the loop ends
  // Closed through the window system: the loop ends, and the viewer and
  // the worker are gone already (released before the window).
  bool windowClosed = false;
  int exitStatus = 0;
  // The start's last step, the first frames, told how far they have come
  // (furview/startprogress.h); empty once they are drawn.
  StartProgress* startProgress = nullptr;
};

// After createViewer: takes the settings the viewer was made with, fills
// the material table (every material furred when everyFace), and sets up
// the driver and the dynamics values the settings name.
void startSession(FurviewSession& session, const FurPreset& settings, bool everyFace);

// The settings as the scene is built from them: the skin file resolved as
// resolveSkinPath does.
FurPreset scenePreset(const FurPreset& settings, const std::filesystem::path& root);

// What createViewer takes for the settings and a model read already.
ViewerConfig furviewViewerConfig(const FurPreset& settings, std::unique_ptr<ObjModel> model,
                                 const std::filesystem::path& root, bool everyFace);

struct SessionStart {
  std::unique_ptr<FurviewSession> session;  // empty on failure
  std::optional<Failure> failure;           // the caller ends the process with it
  std::vector<Message> warnings;            // for standard error; the run goes on
};

// The start-up warning when the settings ask for the spring solver and it
// cannot drive the mesh (reason as solverUnavailableReason gives it).
std::string solverFallbackWarning(const std::string& reason);

// furview's start-up, for furview and the benchmark: the viewer made on the
// current GL context from the settings and the model read by readUserModel
// (every face furred when no material is), then the session started on it.
// Settings that ask for the spring solver where it cannot drive the mesh
// start with the hair step and a warning saying why. progress, when given,
// shows each long step as it runs.
SessionStart startFurviewSession(const FurPreset& settings, std::unique_ptr<ObjModel> model,
                                 const std::filesystem::path& root, ErrorNotice notice,
                                 StartProgress* progress = nullptr);

// The frame's hair step: the spring solver when it drives the hair, else
// the viewer's own hair step, welded where the model repeats a position.
void stepSessionHair(FurviewSession& session, Viewer& viewer);

// Whether the screenshot still to be taken lays the hair at its rest at
// once: no frame count asked for, no clip moving the model, and the hair
// step driving it (the spring solver's balance has no closed form: its hair
// is stepped until it settles).
bool screenshotLaysHairAtRest(const FurviewSession& session);

// After a live frame: hair that has settled on a still model is laid at its
// exact rest and falls asleep (hairsleep.h). True when it did: the picture
// changed a trace, so the scene's kept picture must be drawn again.
bool layHairToSleep(FurviewSession& session);

// Brings the scene to next (already valid): immediate values at once, a
// regrowth started on the worker, the rest rebuilt now. A skin file that
// cannot be read (skinMessage) or shaders that do not compile
// (shaderMessage) refuse the change: the scene and the settings stay as
// they were.
void applySettings(FurviewSession& session, const FurPreset& next);

// The panel's Load: the settings file read and brought in through
// applySettings, then its materials' fur switches and its clip and speed
// (a clip the model lacks is named in the line). Returns the line the
// panel shows: "Loaded PATH" (with the material names the model lacks), the
// reader's message (nothing of a bad file is taken), or "Not loaded: PATH:
// why" when applySettings refuses it (a skin that cannot be read, shaders
// that do not compile).
std::string loadSessionSettings(FurviewSession& session, const std::string& path);

// A key the panel does not take: the settings' switches and gravity change
// through applySettings (panel and keys edit one record), the pushes act on
// the mesh, ESC ends the loop; 'f' or 'F' frames the model (frameModel).
void applySessionKey(FurviewSession& session, unsigned char key);

// Gives the object's mesh a shell surface of about target triangles (0:
// the shells over every face) and starts its shell face lists again. When
// the surface cannot be made the shells keep every face: returns why, else "".
// Programs made again for it offset the shells by shellSpacing.
std::string setShellDetail(FurObject& object, size_t target, float shellSpacing);

// The frame's part of the detail setting: the target for the model's
// radius in pixels, and the surface made again when it is out of date
// (shellDetailOutdated). A fall-back is said once on standard error.
void updateShellDetail(FurviewSession& session, double radiusPixels);

// Whether the mesh's normals follow its creases (updateVertexNormals): a
// model read through the asset library. An OBJ model keeps each face's in
// turn, as the programs set them, and so their pictures.
bool followsCreases(const FurviewSession& session);
// The mesh's normals as the frame sets them.
void updateSessionNormals(const FurviewSession& session, FurMesh& mesh);

// The model's clip started (at the time given, seconds into the clip) when
// the model moves; the clip is known to be there. fixedStep: the clip's
// step per frame for reproducible pictures.
void startSessionAnimation(FurviewSession& session, const std::optional<std::string>& clip, double speed,
                           double startSeconds, std::optional<double> fixedStep);

// The clip and speed as Save writes them; empty for a still model.
std::optional<AnimationSetting> sessionAnimationSetting(const FurviewSession& session);

// The frame's part of the clip: advanced by the frame's time, the drag's
// pending turns taken into its placement. Before runFrame.
void advanceSessionAnimation(FurviewSession& session, double frameSeconds);

// The frame's part of shells by screen size: the stride of the shells drawn
// for the fur's length in pixels (every shell when the setting is off).
void updateShellStride(FurviewSession& session, double radiusPixels);

// The model framed again ('f', "Frame model"), as furview first shows it
// with the panel: the drag's turns and moves undone, the model where the
// programs put it but stood in its first view (firstTurn), its hair at
// rest; the zoom back to 1 and the eye fitted to the part of the window the
// panel leaves free, a little above the model.
void frameModel(FurviewSession& session);

// The wheel: notches towards the model (negative: away) bring the eye
// closer, within the framing's limits. The frame takes the notches turned
// since the last one when the panel does not want them.
void zoomView(FurviewSession& session, int notches);

// The radius of the sphere about the mesh's centre that holds the mesh and
// its fur.
double modelRadius(const FurviewSession& session);

// Loads this frame's lens and eye (GL) for the window's size and the
// panel's place, and moves the overlay text into the free part.
// Returns the view it loaded.
ViewSetup placeSessionView(FurviewSession& session);

// The lawn of a framed view, with the programs' ground texture (GL): it
// reaches the horizon wherever the eye stands.
void drawFramedLawn(const GlTexture& ground, const LawnPatch& lawn);

// A material's fur switch: which faces grow fur.
void setMaterialFur(FurviewSession& session, size_t material, bool furred);

// The materials' fur switches by name, as Save writes them.
std::vector<MaterialFur> sessionMaterialFur(const FurviewSession& session);

// Sets the fur switch of every material of each name (the faces and the
// shell face lists follow once); returns the names no material has.
std::vector<std::string> applyMaterialSwitches(FurviewSession& session, std::span<const MaterialFur> switches);

// Names as a message lists them: "A", "B".
std::string unknownMaterialsText(const std::vector<std::string>& names);

// Takes a finished regrowth into the scene; true when one was taken.
bool takeFinishedGrowth(FurviewSession& session);

// One frame of the window: the queued input's share handed to the panel and
// the viewer, the panel's edits applied, then the scene's frame with the
// panel on top (or, with the scene at rest, its kept picture with the panel
// on top), and the screenshot when it is due.
void runSessionFrame(FurviewSession& session);

// The loop: GLUT's events and a frame per pass until ESC, the screenshot or
// the window's close. With the scene at rest and no input queued it waits
// for the window system's next event instead of spinning.
void runSessionLoop(FurviewSession& session);

// The frame rate as the frame starting now shows it: the recording's own
// while one runs (its frames are the video's), else the frames drawn live,
// at rest as the last frame left the scene.
FrameRateShown currentFrameRate(FurviewSession& session);

// Whether the command line's recording still takes frames.
bool recordingPending(const FurviewSession& session);

// The recording taking this frame (the command line's or the panel's), or null.
RecordPlan* capturingPlan(FurviewSession& session);

// The panel's Record and Stop: a recording of the window at its size and
// kDefaultRecordFps into the panel's file, until Stop (or kMaxRecordSeconds);
// the outcome goes to recordMessage.
void togglePanelRecording(FurviewSession& session);

// Reads the window's back buffer into a PNG file; returns why it could not
// be written, or nothing.
std::optional<std::string> writeWindowPicture(const std::string& path);
