// hello_fur: a furred model in a window of its own, through the fur
// library's public interface only. Drag with the left button to turn the
// model; the hair trails behind. ESC ends it.
//
//   hello_fur MODEL [--preset NAME | --settings FILE] [--screenshot FILE.png]
//
// With --screenshot it waits until the hair has settled, saves the window
// and ends (status 1 when the file cannot be written).
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "fur/fur.h"

namespace {

struct App {
  fur::Scene scene;
  fur::Motion pending;  // the drag's turns since the last frame
  int lastX = 0, lastY = 0;
  bool dragging = false;
  std::string screenshot;
  int frames = 0;
  int status = 0;
};

App* app = nullptr;  // GLUT's callbacks take no context

constexpr int kMaxScreenshotFrames = 600;

void printFailure(const fur::Failure& failure) { std::fprintf(stderr, "hello_fur: %s\n", failure.text().c_str()); }

// The scene goes while its context is still current; then the loop ends.
void finish() {
  app->scene = fur::Scene{};
  glutLeaveMainLoop();
}

void display() {
  const fur::Viewport viewport{0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
  fur::step(app->scene, 1.0 / 60.0, app->pending);
  app->pending = {};
  glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  fur::draw(app->scene, fur::programsCamera(viewport));
  app->frames += 1;
  if (!app->screenshot.empty() && (fur::settled(app->scene) || app->frames >= kMaxScreenshotFrames)) {
    if (auto failure = fur::writePicture(app->screenshot, fur::readPicture(viewport))) {
      printFailure(*failure);
      app->status = 1;
    }
    finish();
    return;
  }
  glutSwapBuffers();
}

void mouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON) return;
  app->dragging = state == GLUT_DOWN;
  app->lastX = x;
  app->lastY = y;
}

void motion(int x, int y) {
  if (!app->dragging) return;
  app->pending.turnY += 0.01f * static_cast<float>(x - app->lastX);
  app->pending.turnX += 0.01f * static_cast<float>(y - app->lastY);
  app->lastX = x;
  app->lastY = y;
}

void keyboard(unsigned char key, int, int) {
  if (key == 27) finish();
}

// The document named on the command line: a preset, a settings file, or
// furdog's fur.
std::optional<fur::SettingsDocument> documentFromArguments(const std::string& preset, const std::string& settings) {
  if (!settings.empty()) {
    fur::Result<fur::SettingsDocument> read = fur::readDocument(settings);
    if (!read) printFailure(*read.failure);
    return read.value;
  }
  const std::optional<fur::FurPreset> named = fur::presetNamed(preset.empty() ? "furdog" : preset);
  if (!named) std::fprintf(stderr, "hello_fur: no preset is called %s\n", preset.c_str());
  return named ? std::optional(fur::documentOf(*named)) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  std::string modelPath, preset, settings, screenshot;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--preset") == 0 && hasValue) {
      preset = argv[++i];
    } else if (std::strcmp(argv[i], "--settings") == 0 && hasValue) {
      settings = argv[++i];
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
      screenshot = argv[++i];
    } else if (modelPath.empty() && argv[i][0] != '-') {
      modelPath = argv[i];
    } else {
      std::fprintf(stderr, "usage: hello_fur MODEL [--preset NAME | --settings FILE] [--screenshot FILE.png]\n");
      return 2;
    }
  }
  if (modelPath.empty()) {
    std::fprintf(stderr, "usage: hello_fur MODEL [--preset NAME | --settings FILE] [--screenshot FILE.png]\n");
    return 2;
  }
  const std::optional<fur::SettingsDocument> document = documentFromArguments(preset, settings);
  if (!document) return 2;
  fur::Result<fur::Model> model = fur::readModel(modelPath, {.program = "hello_fur"});
  for (const fur::Message& warning : model.warnings) std::fputs(warning.text.c_str(), stderr);
  if (!model) {
    std::fputs(model.failure->text().append("\n").c_str(), stderr);
    return 1;
  }

  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 480);
  glutCreateWindow("hello_fur");
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);

  fur::Result<fur::Scene> scene = fur::createScene(*model.value, *document);
  if (!scene) {
    printFailure(*scene.failure);
    return 1;
  }
  App state{std::move(*scene.value), {}, 0, 0, false, screenshot, 0, 0};
  app = &state;
  glutDisplayFunc(display);
  glutIdleFunc(glutPostRedisplay);
  glutMouseFunc(mouse);
  glutMotionFunc(motion);
  glutKeyboardFunc(keyboard);
  glutCloseFunc(finish);
  glutMainLoop();
  return state.status;
}
