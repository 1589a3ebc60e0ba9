// Lenient grouping: faces filed by the group and the material they are
// written under, so that a material change inside a group keeps the faces
// before it in their material. A name's first group stands where strict
// reading would put the group; the groups a material change adds come at
// the head of the list, as any new group does.
#include "model/objreader.h"

namespace {
// Group names end at a newline and material names at a blank, so the pair
// joined by a newline is unique.
std::string partKey(const std::string& group, const std::string& material) { return group + '\n' + material; }

ObjGroup& addPart(ObjModel& model, ObjReadContext& context, const std::string& group, const std::string& material) {
  ObjGroup& part = glmAddGroup(model, group);
  context.partsByKey[partKey(group, material)] = &part;
  context.firstParts.try_emplace(group, &part, material);
  return part;
}
}  // namespace

void openLenientGroup(ObjModel& model, ObjReadContext& context, const std::string& group,
                      const std::string& material) {
  // Listed as strict reading lists it, faces or not.
  if (context.firstParts.count(group) == 0) addPart(model, context, group, material);
}

ObjGroup& lenientGroupForFace(ObjModel& model, ObjReadContext& context, const std::string& group,
                              const std::string& material) {
  if (ObjGroup* part = findLenientGroup(context, group, material)) return *part;
  const auto first = context.firstParts.find(group);
  if (first != context.firstParts.end() && first->second.first->triangleCount == 0) {
    // No face has been filed under the name yet: its first group takes the
    // material, as a "usemtl" right after "g" gives it in strict reading.
    auto& [part, filedUnder] = first->second;
    context.partsByKey.erase(partKey(group, filedUnder));
    filedUnder = material;
    context.partsByKey[partKey(group, material)] = part;
    return *part;
  }
  return addPart(model, context, group, material);
}

ObjGroup* findLenientGroup(const ObjReadContext& context, const std::string& group, const std::string& material) {
  const auto found = context.partsByKey.find(partKey(group, material));
  return found == context.partsByKey.end() ? nullptr : found->second;
}

Message lenientWarning(const std::string& text) { return Message{Stream::err, "warning: " + text}; }
