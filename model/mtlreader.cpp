// glmReadMTL: reads an MTL material library into the model's material table,
// "default" first and then the materials in library order. The library is
// walked twice by the same function: once to count the new-material
// statements, once to fill the table sized from that count.
//
// One walk for both keeps them reading the same characters. After the
// numbers of Ka/Kd/Ks/N and after F and P the rest of the line is not
// skipped, so reading goes on with the next token of the same line; a
// "newmtl" written there (e.g. after the colour of a "Kd" line) therefore
// starts a material in both walks and the table always has room for it.
#include <strings.h>

#include <cstdio>
#include <memory>

#include "model/objreader.h"
#include "model/objtokens.h"

namespace {
// The file of a map statement: its last word (options such as "-s 1 1 1"
// come before it).
std::string lastWordOf(const char* rest) {
  std::string text(rest);
  const size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  const size_t before = text.find_last_of(" \t", end);
  const size_t begin = before == std::string::npos ? 0 : before + 1;
  return text.substr(begin, end + 1 - begin);
}

void readShininess(ObjStream& file, float& shininess) {
  float value = 0.0f;
  // Libraries give shininess on a 0..1000 scale; it is kept on 0..128. A
  // value that does not convert leaves the previous one as it was.
  if (readFloats(file, &value, 1) == 1) {
    value = static_cast<float>(value * 0.001);
    shininess = static_cast<float>(value * 128.0);
  }
}

// Walks the library's statements. Without a table it only counts the new
// materials (into a scratch material); with one it fills the table, and
// reports a library that has more materials than the table was sized for.
std::optional<Failure> walkLibrary(ObjStream& file, const std::string& path, std::vector<ObjMaterial>* table,
                                   uint32_t& current) {
  TokenBuffer buffer;
  ObjMaterial scratch;
  current = 0;
  for (;;) {
    const TokenStatus status = readToken(file, buffer);
    if (status == TokenStatus::end) break;
    if (status == TokenStatus::overlong) return overlongTokenFailure("glmReadMTL()", path);
    ObjMaterial& material = table ? (*table)[current] : scratch;
    switch (buffer[0]) {
      case 'n': {
        const std::string name = nameFromRest(skipRestOfLine(file, buffer));
        if (table) {
          if (current + 1 >= table->size()) {
            return objFailure("glmReadMTL() failed: \"" + path + "\" changed while it was read.\n");
          }
          (*table)[current + 1].name = name;
        }
        ++current;
        break;
      }
      case 'K':
        switch (buffer[1]) {
          case 'a': readFloats(file, material.ambient, 3); break;
          case 'd': readFloats(file, material.diffuse, 3); break;
          case 's': readFloats(file, material.specular, 3); break;
          default: skipRestOfLine(file, buffer); break;
        }
        break;
      case 'N':  // Ns, and every other keyword starting with N (Ni too)
        readShininess(file, material.shininess);
        break;
      case 'F':
        material.furred = 1;
        break;
      case 'P':  // accepted without effect
        break;
      case 'm': {  // map_Kd (also written map_kd) keeps its file for the notes; other maps are skipped
        const bool diffuseMap = strcasecmp(buffer, "map_Kd") == 0;
        const char* rest = skipRestOfLine(file, buffer);
        if (diffuseMap) material.texture = lastWordOf(rest);
        break;
      }
      default:  // comments and everything else
        skipRestOfLine(file, buffer);
        break;
    }
  }
  if (std::ferror(file.file)) return objFailure("glmReadMTL() failed: can't read material file \"" + path + "\".\n");
  return std::nullopt;
}
}  // namespace

std::optional<Failure> glmReadMTL(ObjModel& model, const std::string& name, ObjReadContext& context) {
  const std::string path = libraryPath(model.path, name);
  std::unique_ptr<ObjInput> input = context.openLibrary(name, path);
  if (!input) return objFailure("glmReadMTL() failed: can't open material file \"" + path + "\".\n");
  if (input->readError()) return objFailure("glmReadMTL() failed: can't read material file \"" + path + "\".\n");
  ObjStream& file = input->stream();

  uint32_t counted = 0;
  if (auto failure = walkLibrary(file, path, nullptr, counted)) return failure;

  file.at = 0;
  std::vector<ObjMaterial> materials(counted + size_t{1});  // "default" first
  materials[0].name = "default";
  uint32_t stored = 0;
  if (auto failure = walkLibrary(file, path, &materials, stored)) return failure;
  if (stored != counted) return objFailure("glmReadMTL() failed: \"" + path + "\" changed while it was read.\n");

  model.materialCount = static_cast<uint32_t>(materials.size());
  model.materials = std::move(materials);
  context.materialFile = path;
  context.materialsByName.clear();
  // emplace keeps the first of equal names, the one glmFindMaterial returns.
  for (uint32_t i = 0; i < model.materialCount; ++i) context.materialsByName.emplace(model.materials[i].name, i);
  return std::nullopt;
}
