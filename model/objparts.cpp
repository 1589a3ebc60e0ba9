// Lenient grouping: faces filed by the group and the material they are
// written under, so that a material change inside a group keeps the faces
// before it in their material. A name's first group stands where strict
// reading puts the group; the groups its material changes add follow it in
// the list, in the order they start, so a model that never changes material
// inside a group reads as strictly, and the faces of one name keep the order
// the file writes them (shared corners take their normals from the last face
// that uses them, in both the programs' and furview's fur mesh).
#include "model/objreader.h"

namespace {
// Group names end at a newline and material names at a blank, so the pair
// joined by a newline is unique.
std::string partKey(const std::string& group, const std::string& material) { return group + '\n' + material; }
}  // namespace

void openLenientGroup(ObjModel& model, ObjReadContext& context, const std::string& group,
                      const std::string& material) {
  // Listed as strict reading lists it, faces or not.
  if (context.lenientNames.count(group) != 0) return;
  ObjGroup& part = glmAddGroup(model, group);
  context.partsByKey[partKey(group, material)] = &part;
  context.lenientNames[group] = ObjReadContext::LenientName{&part, material, model.groups.begin()};
}

ObjGroup& lenientGroupForFace(ObjModel& model, ObjReadContext& context, const std::string& group,
                              const std::string& material) {
  if (ObjGroup* part = findLenientGroup(context, group, material)) return *part;
  // Every name in use has a first group: "default" from the start, others
  // from their "g" statement.
  openLenientGroup(model, context, group, material);
  ObjReadContext::LenientName& name = context.lenientNames[group];
  if (name.first->triangleCount == 0) {
    // No face has been filed under the name yet: its first group takes the
    // material, as a "usemtl" right after "g" gives it in strict reading.
    context.partsByKey.erase(partKey(group, name.firstMaterial));
    name.firstMaterial = material;
    context.partsByKey[partKey(group, material)] = name.first;
    return *name.first;
  }
  name.last = model.groups.emplace_after(name.last);
  ++model.groupCount;
  ObjGroup& part = *name.last;
  part.name = group;
  context.partsByKey[partKey(group, material)] = &part;
  return part;
}

ObjGroup* findLenientGroup(const ObjReadContext& context, const std::string& group, const std::string& material) {
  const auto found = context.partsByKey.find(partKey(group, material));
  return found == context.partsByKey.end() ? nullptr : found->second;
}

Message lenientWarning(const std::string& text) { return Message{Stream::err, "warning: " + text}; }
