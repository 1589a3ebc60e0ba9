// Scripted moves for a recording: a small text file of actions run one
// after another on the recording's clock (frames / fps), turned into the
// pointer and key events each frame hands to the viewer. Pure: no GLUT, no
// GL; the frame delivers the events through the mouse's and keys' paths.
//
//   # a comment; blank lines are skipped
//   wait SECONDS          nothing happens for SECONDS
//   drag DX DY SECONDS    the left button pressed, the pointer moved by DX, DY
//                         pixels evenly over SECONDS, then released
//   key K                 the key K pressed (one character, or "esc")
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class MoveKind { press, motion, release, key };

struct MoveEvent {
  int64_t frame = 0;  // the recording's frame it comes before, from 0
  MoveKind kind = MoveKind::motion;
  int dx = 0, dy = 0;  // press, motion, release: the pointer from where the drag began
  unsigned char key = 0;

  bool operator==(const MoveEvent&) const = default;
};

struct MovesScript {
  std::vector<MoveEvent> events;  // by frame, in the file's order within one
  int64_t frames = 0;             // the frames the whole script lasts
};

struct MovesRead {
  std::optional<MovesScript> script;
  std::string problem;  // "FILE:LINE: problem", or "FILE: cannot read (why)"
  bool unreadable = false;
};

// The script in text (named file in messages) on a clock of fps frames a second.
MovesRead parseMoves(const std::string& text, const std::string& file, int32_t fps);

// The same for the file at path.
MovesRead readMovesFile(const std::string& path, int32_t fps);

// The events before frame (a run over the events in order: next is where
// the last call stopped).
std::vector<MoveEvent> movesForFrame(const MovesScript& script, int64_t frame, size_t& next);
