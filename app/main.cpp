// Entry point of every program: window, viewer, main loop. Which model and
// fur preset a program shows is fixed when it is built; a failure to read
// them ends the process here.
#include "app/application.h"
#include "app/error_notice.h"
#include "app/viewer_start.h"
#include "presets/presets.h"

int main(int argc, char** argv) {
  ViewerConfig config = viewerConfig(builtDeliverable());
  startModelRead(config);  // read while the window opens
  openViewerWindow(&argc, argv);
  // Shading failures show a blocking notice and start-up goes on.
  ViewerCreation made = createViewer(std::move(config), showStartupNotice);
  if (made.failure) exitWithFailure(*made.failure);
  attachViewer(*made.viewer, display);
  runViewerLoop(*made.viewer);
  return 0;
}
