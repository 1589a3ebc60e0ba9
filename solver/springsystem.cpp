// Building a spring system node by node and spring by spring.
#include "solver/springsystem.h"

#include <algorithm>

// Once nodeCount reaches the table size (48000), it returns nullptr and leaves the system
// unchanged. The node and its three matrices live in deques, so pointers handed out earlier stay
// valid.
SpringNode* addSpringNode(SpringSystem& system, Vec3d position, double mass) {
  const int32_t index = system.nodeCount;
  if (index < 0 || index >= static_cast<int32_t>(system.nodes.size())) return nullptr;
  SpringNode& node = system.nodeStorage.emplace_back();
  node.mass = mass;
  node.position = position;
  node.stiffness = &system.matrixStorage.emplace_back();
  node.systemMatrix = &system.matrixStorage.emplace_back();
  node.inverseDiagonal = &system.matrixStorage.emplace_back();
  system.nodes[index] = &node;
  system.nodeCount = index + 1;
  return &node;
}

// linkCount rises at both ends of every spring, anchors included. Only a spring between two
// distinct moving nodes gets a list entry, and finding the tail walks the whole list.
Spring* addSpring(SpringSystem& system, int32_t first, int32_t second, double stiffness,
                  double restLength) {
  const int32_t nodes = usableNodeCount(system);
  if (first < 0 || first >= nodes || second < 0 || second >= nodes) return nullptr;
  SpringNode* a = system.nodes[first];
  SpringNode* b = system.nodes[second];

  Spring& spring = system.springStorage.emplace_back();
  spring.first = a;
  spring.second = b;
  spring.stiffness = stiffness;
  spring.restLength = restLength;
  spring.jacobian = &system.matrixStorage.emplace_back();

  system.springs.push_back(&spring);
  system.springCount = static_cast<int32_t>(system.springs.size());

  a->linkCount += 1;
  b->linkCount += 1;
  if (!isAnchorIndex(first) && !isAnchorIndex(second) && first != second) {
    SpringLink& link = system.linkStorage.emplace_back();
    link.spring = &spring;
    // Appended at the end so the list keeps the order the springs were added in.
    SpringLink** tail = &a->links;
    while (*tail) tail = &(*tail)->next;
    *tail = &link;
  }
  return &spring;
}

// Clamps nodeCount into [0, held], where held is the smaller of the table and storage sizes. For
// example, a count of 50000 with 48000 held gives 48000, and −3 gives 0.
int32_t usableNodeCount(const SpringSystem& system) {
  const auto held = static_cast<int64_t>(std::min(system.nodes.size(), system.nodeStorage.size()));
  return static_cast<int32_t>(std::clamp<int64_t>(system.nodeCount, 0, held));
}

int32_t usableSpringCount(const SpringSystem& system) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(system.springCount, 0, static_cast<int64_t>(system.springs.size())));
}
