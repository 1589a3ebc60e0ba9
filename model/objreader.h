// The model reader's internal passes: the counting pass and the storing pass
// over one open OBJ stream, the MTL library reader, and the state one read
// shares between them (where libraries come from, name indexes, progress,
// line numbers for messages). Only the reader itself uses this header.
#pragma once

#include <cstdio>
#include <forward_list>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/report.h"
#include "model/objmodel.h"
#include "model/objtokens.h"

// Text in memory (a file's text read whole, or text given by the caller) and
// the reader's place in it, with its memory stream closed with its owner.
class ObjInput {
 public:
  ~ObjInput();
  ObjInput(const ObjInput&) = delete;
  ObjInput& operator=(const ObjInput&) = delete;

  // Reads the whole file; null when it cannot be opened. A file that opens but
  // cannot be read (a directory) gives the text read so far and readError().
  static std::unique_ptr<ObjInput> openFile(const std::string& path);
  // Reads text in place; the caller keeps it alive while the stream is open.
  static std::unique_ptr<ObjInput> openView(std::string_view text);
  static std::unique_ptr<ObjInput> openOwned(std::string text);

  ObjStream& stream() { return stream_; }
  long size() const { return static_cast<long>(stream_.text.size()); }  // bytes to read
  bool readError() const { return readError_; }

 private:
  ObjInput() = default;
  ObjStream stream_;
  bool readError_ = false;
  std::string owned_;
};

// Opens the material library the model names; null when it cannot be opened.
using ObjLibraryOpener = std::function<std::unique_ptr<ObjInput>(const std::string& name, const std::string& path)>;

// Line of a stream position, for messages. Positions asked for only grow
// within one pass, so the counting goes on from the last answer.
class ObjLines {
 public:
  // The 1-based line of the byte at offset - 1 (1 + the newlines before
  // offset).
  long lineBefore(const ObjStream& stream, long offset);
  void restart() { offset_ = 0; line_ = 1; }

 private:
  long offset_ = 0;
  long line_ = 1;
};

// Reports progress of a pass through the optional callback, about every 1%.
class ObjProgressReport {
 public:
  ObjProgressReport(const std::function<void(const ObjReadProgress&)>& callback, long size)
      : callback_(callback), size_(size) {}
  void begin(int pass);
  // Called once per statement; looks at the stream position only now and then.
  void step(const ObjStream& stream) {
    if (callback_ && ++statements_ % kStatementsPerLook == 0) look(stream);
  }
  void end();

 private:
  static constexpr unsigned kStatementsPerLook = 1024;
  void look(const ObjStream& stream);
  void report(double passFraction);
  const std::function<void(const ObjReadProgress&)>& callback_;
  long size_;
  int pass_ = 1;
  unsigned statements_ = 0;
  double reported_ = 0.0;
};

struct ObjReadContext {
  const ObjReadOptions& options;
  ObjLibraryOpener openLibrary;
  std::vector<Message>& notes;
  ObjProgressReport progress;
  ObjLines lines;
  // Every group by name; names are unique, so this finds what
  // glmGroupByName finds without walking the list.
  std::unordered_map<std::string, ObjGroup*> groupsByName;
  // First material of each name in table order, as glmFindMaterial finds it.
  std::unordered_map<std::string, uint32_t> materialsByName;
  std::unordered_set<std::string> warnedKeywords;     // lenient: unknown statements already noted
  std::unordered_set<std::string> notedMaterials;     // lenient: unknown materials already noted
  std::string materialFile;  // path of the library the material table came from
  // Lenient: the groups by name and material name, and per name its first
  // group (with the material name it is filed under) and its last one in
  // the list (see objparts.cpp).
  struct LenientName {
    ObjGroup* first = nullptr;
    std::string firstMaterial;
    std::forward_list<ObjGroup>::iterator last;
  };
  std::unordered_map<std::string, ObjGroup*> partsByKey;
  std::unordered_map<std::string, LenientName> lenientNames;
};

// Counts positions, normals, texture coordinates and triangles (also per
// group), creates the groups and reads every material library it meets.
std::optional<Failure> glmFirstPass(ObjModel& model, ObjStream& file, ObjReadContext& context);

// Stores the elements into the arrays sized by the counting pass, files every
// triangle under its group and binds materials to groups. Unknown material
// names are reported through the notes and reading goes on.
std::optional<Failure> glmDataPass(ObjModel& model, ObjStream& file, ObjReadContext& context);

// Reads the library name, relative to the directory of model.path, and
// replaces the model's material table with it.
std::optional<Failure> glmReadMTL(ObjModel& model, const std::string& name, ObjReadContext& context);

// Creates a group with the given name at the head of the group list.
ObjGroup& glmAddGroup(ObjModel& model, const std::string& name);

// Lenient grouping, by group name and material name. The counting pass
// creates the groups: a name's first group when a "g" statement (or the
// start, for "default") meets a name without one, at the head of the list;
// and at a face written under a name and material that have no group yet,
// either that first group (while it has no faces, it takes the material) or
// a new one right after the name's last group. The storing pass only looks
// them up.
void openLenientGroup(ObjModel& model, ObjReadContext& context, const std::string& group,
                      const std::string& material);
ObjGroup& lenientGroupForFace(ObjModel& model, ObjReadContext& context, const std::string& group,
                              const std::string& material);
ObjGroup* findLenientGroup(const ObjReadContext& context, const std::string& group, const std::string& material);

// A lenient note: "warning: " and the text.
Message lenientWarning(const std::string& text);

// The path a library name stands for: the model's folder followed by name.
std::string libraryPath(const std::string& modelPath, const std::string& name);

enum class ObjElement { position, normal, texCoord };

// Fails when one of the element's numbers (3, or 2 for a texture coordinate)
// is not finite, naming the line of the keyword that ends at keywordEnd.
std::optional<Failure> checkFinite(const ObjModel& model, ObjStream& file, long keywordEnd, ObjReadContext& context,
                                   ObjElement kind, const float* values);

// Failure messages shared by the passes.
Failure objFailure(const std::string& text, Stream stream = Stream::err);
Failure overlongTokenFailure(const char* reader, const std::string& path);
Failure changedWhileReadFailure(const std::string& path);
