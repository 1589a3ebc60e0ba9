// Shared pieces of the model tests: a triangle's positions to put before
// faces, "@" in expected messages standing for a run-time path, and reading
// a model from inline text: in memory, or written into a temporary folder
// where the file itself matters.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "testsupport/temp_folder.h"

// Three positions: enough for the faces "f 1 2 3" and "f 3 2 1".
inline const std::string kTriangleVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// text with every "@" replaced by path.
inline std::string expandAt(std::string text, const std::string& path) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size())) {
    text.replace(at, 1, path);
  }
  return text;
}

struct ReadModel {
  std::unique_ptr<ObjModel> model;
  std::vector<Message> notes;
};

inline ReadModel modelOrTestFailure(ObjReadResult result) {
  if (result.failure) {
    std::string all;
    for (const Message& m : result.failure->messages) all += m.text;
    ADD_FAILURE() << "unexpected failure: " << all;
  }
  return ReadModel{std::move(result.model), result.notes};
}

// The folder name a model read from memory has: "@" in messages.
inline const std::string kTextFolder = "objects";

// Libraries by name, for a model read from memory.
using Libraries = std::map<std::string, std::string>;

inline ObjLibrarySource librariesFrom(Libraries libraries) {
  return [libraries = std::move(libraries)](const std::string& name) -> std::optional<std::string> {
    const auto found = libraries.find(name);
    if (found == libraries.end()) return std::nullopt;
    return found->second;
  };
}

// Reads obj from memory as kTextFolder/model.obj, its libraries from
// libraries; a failure to read fails the test with the reader's messages.
inline ReadModel readText(const std::string& obj, Libraries libraries = {}, const ObjReadOptions& options = {}) {
  return modelOrTestFailure(
      glmReadOBJText(obj, kTextFolder + "/model.obj", librariesFrom(std::move(libraries)), options));
}

// As readText, with mtl (when not empty) as the library "lib.mtl".
inline ReadModel readText(const std::string& obj, const std::string& mtl) {
  Libraries libraries;
  if (!mtl.empty()) libraries["lib.mtl"] = mtl;
  return readText(obj, libraries);
}

// Writes obj as model.obj (and mtl, when not empty, as lib.mtl) in folder and
// reads it; a failure to read fails the test with the reader's messages.
inline ReadModel readModel(const TempFolder& folder, const std::string& obj, const std::string& mtl = "") {
  if (!mtl.empty()) folder.write("lib.mtl", mtl);
  return modelOrTestFailure(glmReadOBJ(folder.write("model.obj", obj)));
}
