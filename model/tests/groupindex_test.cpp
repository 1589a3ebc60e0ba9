// Many groups: the reader finds groups by name without walking the list, and
// must give exactly what walking it gave: groups newest first, "default"
// last, names compared byte for byte, each triangle and material filed under
// the group named last. A plain list walked name by name is the reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
struct ReferenceGroup {
  std::string name;
  std::vector<uint32_t> triangles;
  uint32_t material = 0;
};

// The groups as the statements define them, found by walking the list.
struct Reference {
  std::list<ReferenceGroup> groups{ReferenceGroup{"default", {}, 0}};
  ReferenceGroup* current = &groups.front();
  uint32_t material = 0;
  uint32_t triangles = 0;

  void group(const std::string& name) {
    current = nullptr;
    for (ReferenceGroup& g : groups) {
      if (g.name == name) {
        current = &g;
        break;
      }
    }
    if (current == nullptr) {
      groups.push_front(ReferenceGroup{name, {}, 0});
      current = &groups.front();
    }
    current->material = material;
  }
  void use(uint32_t index) {
    material = index;
    current->material = index;
  }
  void face() { current->triangles.push_back(triangles++); }
};

// Deterministic choices, so that a failure repeats.
struct Choices {
  uint32_t state = 12345;
  uint32_t next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  }
};

TEST(ManyGroups, ReadAsAListWalkedByNameReadsThem) {
  // Names that differ only in case, blanks or a trailing blank are distinct;
  // "g default" names " default", not "default".
  const std::vector<std::string> variants = {"part", "Part", " part", "part ", "default", "de fault"};
  Choices choose;
  Reference reference;
  std::string obj = "mtllib lib.mtl\n" + kTriangleVertices;
  const std::string library = "newmtl a\nnewmtl b\nnewmtl c\n";
  const char* materialNames[] = {"default", "a", "b", "c"};
  for (int statement = 0; statement < 15000; ++statement) {
    const uint32_t kind = choose.next(10);
    if (kind < 4) {
      const std::string& variant = variants[choose.next(variants.size())];
      // Mostly new groups, some named again.
      const std::string name = " " + variant + std::to_string(choose.next(3000));
      obj += "g" + name + "\n";
      reference.group(name);
    } else if (kind < 5) {
      const uint32_t material = choose.next(4);
      obj += std::string("usemtl ") + materialNames[material] + "\n";
      reference.use(material);
    } else {
      obj += "f 1 2 3\n";
      reference.face();
    }
  }

  ReadModel read = readText(obj, {{"lib.mtl", library}});
  ASSERT_TRUE(read.model);
  const ObjModel& model = *read.model;
  ASSERT_GT(reference.groups.size(), 2000u);
  ASSERT_EQ(model.groupCount, reference.groups.size());
  ASSERT_EQ(model.triangleCount, reference.triangles);
  auto expected = reference.groups.begin();
  size_t position = 0;
  for (const ObjGroup& group : model.groups) {
    SCOPED_TRACE("group " + std::to_string(position++) + " \"" + expected->name + "\"");
    ASSERT_EQ(group.name, expected->name);
    EXPECT_EQ(group.triangleCount, expected->triangles.size());
    EXPECT_EQ(group.triangleIndices, expected->triangles);
    EXPECT_EQ(group.material, expected->material);
    ++expected;
  }
  EXPECT_EQ(model.groups.front().name, reference.groups.front().name);
  // The public lookup still walks the list and finds the same groups.
  ObjModel& changeable = *read.model;
  for (const ReferenceGroup& g : reference.groups) {
    const ObjGroup* found = glmGroupByName(changeable, g.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->triangleIndices, g.triangles);
  }
}
}  // namespace
