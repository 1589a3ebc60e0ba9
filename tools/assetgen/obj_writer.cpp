// OBJ/MTL formatting with fixed six-decimal numbers so that the text depends
// only on the values, never on locale or platform defaults.
#include "tools/assetgen/obj_writer.h"

#include <cstdio>

namespace {

// Fixed "%.6f", with a negative zero written as a plain zero.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
  std::string s = buf;
  if (s == "-0.000000") s = "0.000000";
  return s;
}

std::string triple(const char* keyword, float a, float b, float c) {
  return std::string(keyword) + " " + number(a) + " " + number(b) + " " + number(c) + "\n";
}

}  // namespace

std::string objText(const Mesh& mesh, const std::string& title, const std::string& mtlName) {
  std::string out = "# " + title + "\n";
  out += "# " + std::to_string(mesh.positions.size()) + " vertices, " + std::to_string(triangleCount(mesh)) +
         " triangles\n";
  out += "mtllib " + mtlName + "\n";
  for (Vec3 p : mesh.positions) out += triple("v", p.x, p.y, p.z);
  for (const auto& t : mesh.texCoords) out += "vt " + number(t[0]) + " " + number(t[1]) + "\n";
  for (Vec3 n : mesh.normals) out += triple("vn", n.x, n.y, n.z);
  for (const MeshGroup& g : mesh.groups) {
    // The group statement comes first: the material named after it is the
    // one the group keeps.
    out += "g " + g.name + "\n";
    out += "usemtl " + mesh.materials[g.material].name + "\n";
    for (const auto& t : g.triangles) {
      out += "f";
      for (int k : t) {
        std::string i = std::to_string(k + 1);
        out += " " + i + "/" + i + "/" + i;
      }
      out += "\n";
    }
  }
  return out;
}

std::string mtlText(const Mesh& mesh, const std::string& title) {
  std::string out = "# " + title + "\n";
  for (const MeshMaterial& m : mesh.materials) {
    out += "\nnewmtl " + m.name + "\n";
    out += triple("Ka", m.ambient[0], m.ambient[1], m.ambient[2]);
    out += triple("Kd", m.diffuse[0], m.diffuse[1], m.diffuse[2]);
    out += triple("Ks", m.specular[0], m.specular[1], m.specular[2]);
    out += "Ns " + number(m.shininess) + "\n";
    if (m.furred) out += "F\n";  // this material grows fur
  }
  return out;
}
