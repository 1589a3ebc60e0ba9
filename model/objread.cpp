// glmReadOBJ: opens the model (a file, or text in memory), runs the counting
// pass, allocates every array once at its exact size, rewinds and runs the
// storing pass. Also the group list and the failure messages the passes share.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "model/objmodel.h"
#include "model/objreader.h"

// A Failure holding one message with the given text. The passes return it through std::optional,
// and readFrom moves it into result.failure.
Failure objFailure(const std::string& text, Stream stream) {
  return Failure{{Message{stream, text}}, 1};
}

Failure overlongTokenFailure(const char* reader, const std::string& path) {
  return objFailure(std::string(reader) + " failed: token longer than 127 characters in \"" + path + "\".\n");
}

Failure readErrorFailure(const std::string& path) {
  return objFailure("glmReadOBJ() failed: can't read data file \"" + path + "\".\n");
}

Failure changedWhileReadFailure(const std::string& path) {
  return objFailure("glmReadOBJ() failed: \"" + path + "\" changed while it was read.\n");
}

std::optional<Failure> checkFinite(const ObjModel& model, ObjStream& file, long keywordEnd, ObjReadContext& context,
                                   ObjElement kind, const float* values) {
  // Texture coordinates carry two numbers; positions and normals carry three. Only that many
  // entries of values are read.
  const int count = kind == ObjElement::texCoord ? 2 : 3;
  bool finite = true;
  for (int i = 0; i < count; ++i) finite = finite && std::isfinite(values[i]);
  if (finite) return std::nullopt;
  // inf, nan, or a number beyond the float range: centring would turn every
  // position into nan, and a normal like that every hair direction.
  const char* what = kind == ObjElement::position ? "position"
                     : kind == ObjElement::normal ? "normal"
                                                  : "texture coordinate";
  // The numbers are joined with single spaces in "%g" form. For example, {1, inf, 0.5} gives "1
  // inf 0.5".
  std::string numbers;
  for (int i = 0; i < count; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(values[i]));
    numbers += (i ? " " : "") + std::string(number);
  }
  // lineBefore counts the newlines before keywordEnd, which gives the line of the keyword's last
  // character. If the offset is behind the last one asked for, the count restarts from the top.
  const long line = context.lines.lineBefore(file, keywordEnd);
  return objFailure("glmReadOBJ() failed: " + model.path + ":" + std::to_string(line) + ": " + what + " (" + numbers +
                    ") is not finite.\n");
}

// Everything up to and including the last '/' is kept as the folder. "models/head.obj" with
// "head.mtl" gives "models/head.mtl". A model path without '/' gives name unchanged. Only '/'
// counts as a separator.
std::string libraryPath(const std::string& modelPath, const std::string& name) {
  const size_t slash = modelPath.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : modelPath.substr(0, slash + 1);
  return directory + name;
}

// The newest group goes to the head of the list. The returned reference stays valid as later
// groups are added, because forward_list nodes never move. groupCount is kept equal to the list's
// length.
ObjGroup& glmAddGroup(ObjModel& model, const std::string& name) {
  ObjGroup group;
  group.name = name;
  model.groups.push_front(std::move(group));
  ++model.groupCount;
  return model.groups.front();
}

// A linear walk from the head, so the first match is the most recently added group of that name.
// Returns null when no group has the name.
ObjGroup* glmGroupByName(ObjModel& model, const std::string& name) {
  for (ObjGroup& group : model.groups) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

namespace {
// "a", "b" and "c"; past three names "a", "b", "c" and N more.
std::string nameList(const std::vector<std::string>& names) {
  // At most three names are quoted. Two names give "a" and "b". Four names give "a", "b", "c" and
  // 1 more: past three, every separator is a comma.
  const size_t shown = names.size() > 3 ? 3 : names.size();
  std::string list;
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) list += i + 1 == shown && names.size() <= 3 ? " and " : ", ";
    list += "\"" + names[i] + "\"";
  }
  if (names.size() > shown) list += " and " + std::to_string(names.size() - shown) + " more";
  return list;
}

// Lenient: the skin takes one texture for the whole model, so the textures
// (map_Kd) of the materials that faces use are read but not drawn; one note
// names them.
void noteUndrawnTextures(const ObjModel& model, ObjReadContext& context) {
  // Only materials of groups that hold triangles count. The bound check skips a group whose
  // material index lies outside the table.
  std::vector<bool> used(model.materials.size(), false);
  for (const ObjGroup& group : model.groups) {
    if (group.triangleCount > 0 && group.material < used.size()) used[group.material] = true;
  }
  std::vector<std::string> names;
  const ObjMaterial* textured = nullptr;
  // When exactly one name is collected, textured points at that same material, so the single-name
  // message can use it.
  for (size_t i = 0; i < used.size(); ++i) {
    if (!used[i] || model.materials[i].texture.empty()) continue;
    names.push_back(model.materials[i].name);
    textured = &model.materials[i];
  }
  if (names.empty()) return;
  std::string text = context.materialFile + ": ";
  if (names.size() == 1) {
    text += "the texture of material \"" + textured->name + "\" (map_Kd " + textured->texture +
            ") is not drawn; its faces show the material's colour\n";
  } else {
    text += "the textures (map_Kd) of materials " + nameList(names) +
            " are not drawn; their faces show the materials' colours\n";
  }
  context.notes.push_back(lenientWarning(text));
}

ObjReadResult readFrom(ObjInput& input, const std::string& path, ObjLibraryOpener openLibrary,
                       const ObjReadOptions& options) {
  ObjReadResult result;
  // A file that opened but could not be read fails here, before either pass runs.
  if (input.readError()) {
    result.failure = readErrorFailure(path);
    return result;
  }
  ObjStream& file = input.stream();
  auto model = std::make_unique<ObjModel>();
  model->path = path;
  // The progress report keeps a reference to options.progress. That is only valid because options
  // outlives this call.
  ObjReadContext context{options, std::move(openLibrary), result.notes,
                         ObjProgressReport(options.progress, input.size()), {}, {}, {}, {}, {}, {}, {}, {}};

  // The overall fraction is (pass - 1 + fraction) / 2. Pass 1 therefore reports 0 to 0.5, and pass
  // 2 reports 0.5 to 1.
  context.progress.begin(1);
  if (auto failure = glmFirstPass(*model, file, context)) {
    result.failure = std::move(failure);
    return result;
  }
  // The error flag of the memory stream is set only by the library's formatted reads, which the
  // token readers fall back to.
  if (std::ferror(file.file)) {
    result.failure = readErrorFailure(path);
    return result;
  }
  context.progress.end();

  // Every array gets its final size here; the storing pass never grows one.
  model->vertices.assign(model->vertexCount + size_t{1}, Vec3{});
  model->triangles.assign(model->triangleCount, ObjTriangle{});
  if (model->normalCount != 0) model->normals.assign(model->normalCount + size_t{1}, Vec3{});
  if (model->texCoordCount != 0) {
    model->texCoords.assign(model->texCoordCount + size_t{1}, std::array<float, 2>{0.0f, 0.0f});
  }

  // The storing pass rereads the same text from the start. The line counter restarts by itself,
  // because the first offset asked for falls behind its last one.
  file.at = 0;
  context.progress.begin(2);
  if (auto failure = glmDataPass(*model, file, context)) {
    result.failure = std::move(failure);
    return result;
  }
  if (std::ferror(file.file)) {
    result.failure = readErrorFailure(path);
    return result;
  }
  context.progress.end();
  if (options.lenient) noteUndrawnTextures(*model, context);
  result.model = std::move(model);
  return result;
}

ObjReadResult openFailure(const std::string& path) {
  ObjReadResult result;
  result.failure = objFailure("glmReadOBJ() failed: can't open data file \"" + path + "\".\n");
  return result;
}
}  // namespace

ObjReadResult glmReadOBJ(const std::string& path) { return glmReadOBJ(path, ObjReadOptions{}); }

ObjReadResult glmReadOBJ(const std::string& path, const ObjReadOptions& options) {
  // A null input means the file could not be opened. A file that opens but cannot be read is
  // caught inside readFrom.
  std::unique_ptr<ObjInput> input = ObjInput::openFile(path);
  if (!input) return openFailure(path);
  // Libraries are files in the model's folder.
  auto openLibrary = [](const std::string&, const std::string& libraryFile) { return ObjInput::openFile(libraryFile); };
  return readFrom(*input, path, openLibrary, options);
}

ObjReadResult glmReadOBJText(std::string_view text, const std::string& name, const ObjLibrarySource& libraries,
                             const ObjReadOptions& options) {
  std::unique_ptr<ObjInput> input = ObjInput::openView(text);
  if (!input) return openFailure(name);
  // libraries is captured by reference. This holds because readFrom finishes before this function
  // returns. A missing source or missing text gives null, which the passes treat as a library that
  // cannot be opened.
  auto openLibrary = [&libraries](const std::string& library, const std::string&) -> std::unique_ptr<ObjInput> {
    if (!libraries) return nullptr;
    std::optional<std::string> libraryText = libraries(library);
    if (!libraryText) return nullptr;
    return ObjInput::openOwned(std::move(*libraryText));
  };
  return readFrom(*input, name, openLibrary, options);
}
