// Building a spring system by hand: node table limits, spring ends, link
// counts and which springs a free node lists for the Jacobi pass.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "solver/springsystem.h"

namespace {

// Walks the list from links through next until a null link, so springs come out in list order and
// the result is empty when links is null.
std::vector<const Spring*> listed(const SpringNode& node) {
  std::vector<const Spring*> springs;
  for (const SpringLink* l = node.links; l; l = l->next) springs.push_back(l->spring);
  return springs;
}

// Exactly kMaxSpringNodes adds succeed. The next add returns nullptr and leaves nodeCount alone,
// and the last slot still holds x = kMaxSpringNodes - 1, so the refused add overwrote nothing.
TEST(SpringSystemBuilding, NodeTableHoldsAtMostItsSize) {
  SpringSystem system;
  for (int32_t i = 0; i < kMaxSpringNodes; ++i)
    ASSERT_NE(addSpringNode(system, {double(i), 0, 0}, 1.0), nullptr) << i;
  EXPECT_EQ(system.nodeCount, kMaxSpringNodes);
  EXPECT_EQ(addSpringNode(system, {}, 1.0), nullptr);
  EXPECT_EQ(system.nodeCount, kMaxSpringNodes);
  EXPECT_EQ(system.nodes[kMaxSpringNodes - 1]->position.x, double(kMaxSpringNodes - 1));
}

TEST(SpringSystemBuilding, EveryNodeAndSpringHasItsOwnMatrices) {
  SpringSystem system;
  for (int i = 0; i < 4; ++i) addSpringNode(system, {}, 1.0);
  addSpring(system, 1, 3, 1.0, 1.0);
  addSpring(system, 0, 1, 1.0, 1.0);
  std::set<const Mat3*> matrices;
  for (int i = 0; i < 4; ++i) {
    const SpringNode& n = *system.nodes[i];
    matrices.insert({n.stiffness, n.systemMatrix, n.inverseDiagonal});
  }
  for (int i = 0; i < system.springCount; ++i) matrices.insert(system.springs[i]->jacobian);
  // Dropping nullptr keeps absent matrices out of the count. The expected 14 (4 nodes times 3,
  // plus 2 springs) is reached only when every pointer is non-null and distinct.
  matrices.erase(nullptr);
  EXPECT_EQ(matrices.size(), 4u * 3u + 2u);
}

TEST(SpringSystemBuilding, SpringsAreCountedAtBothEndsAndListedOnlyBetweenFreeNodes) {
  SpringSystem system;
  for (int i = 0; i < 6; ++i) addSpringNode(system, {}, 1.0);
  Spring* root = addSpring(system, 0, 1, 1.0, 1.0);  // anchor to free
  Spring* toAnchor = addSpring(system, 3, 2, 1.0, 1.0);  // free to anchor
  Spring* s13 = addSpring(system, 1, 3, 1.0, 1.0);
  Spring* s15 = addSpring(system, 1, 5, 1.0, 1.0);
  Spring* s31 = addSpring(system, 3, 1, 1.0, 1.0);
  ASSERT_EQ(system.springCount, 5);
  EXPECT_EQ(root->first, system.nodes[0]);
  EXPECT_EQ(root->second, system.nodes[1]);
  EXPECT_EQ(toAnchor->second, system.nodes[2]);

  // Each spring is counted at both ends, anchor or not. Node 1 is an end of root, s13, s15 and
  // s31, giving 4; node 3 of toAnchor, s13 and s31, giving 3.
  EXPECT_EQ(system.nodes[0]->linkCount, 1);
  EXPECT_EQ(system.nodes[1]->linkCount, 4);
  EXPECT_EQ(system.nodes[2]->linkCount, 1);
  EXPECT_EQ(system.nodes[3]->linkCount, 3);
  EXPECT_EQ(system.nodes[5]->linkCount, 1);

  // Each list names, in order, the springs whose second end is a moving neighbour.
  EXPECT_EQ(listed(*system.nodes[1]), (std::vector<const Spring*>{s13, s15}));
  // Node 3 lists only s31: s13 is listed at its first end, node 1, and toAnchor ends at anchor 2.
  EXPECT_EQ(listed(*system.nodes[3]), (std::vector<const Spring*>{s31}));
  EXPECT_TRUE(listed(*system.nodes[5]).empty());
  // Anchor 0 lists nothing, even though root's second end is a free node.
  EXPECT_TRUE(listed(*system.nodes[0]).empty());
}

TEST(SpringSystemBuilding, SpringToAMissingNodeIsRefused) {
  SpringSystem system;
  addSpringNode(system, {}, 1.0);
  addSpringNode(system, {}, 1.0);
  // Index 2 equals nodeCount, -1 is negative and 100000 lies past the table.
  const int bad[][2] = {{0, 2}, {-1, 1}, {1, 100000}};
  for (const auto& b : bad) EXPECT_EQ(addSpring(system, b[0], b[1], 1.0, 1.0), nullptr);
  EXPECT_EQ(system.springCount, 0);
  EXPECT_EQ(system.nodes[0]->linkCount, 0);
  EXPECT_EQ(system.nodes[1]->linkCount, 0);
}

TEST(SpringSystemBuilding, MovingASystemKeepsItsLinksValid) {
  SpringSystem system;
  for (int i = 0; i < 4; ++i) addSpringNode(system, {double(i), 0, 0}, 1.0);
  addSpring(system, 1, 3, 1.0, 2.0);
  // After the move, node 1's link must still name moved's spring 0, and that spring's second end
  // must be moved's node 3 at x = 3.
  SpringSystem moved = std::move(system);
  const SpringNode& n1 = *moved.nodes[1];
  ASSERT_NE(n1.links, nullptr);
  EXPECT_EQ(n1.links->spring, moved.springs[0]);
  EXPECT_EQ(moved.springs[0]->second, moved.nodes[3]);
  EXPECT_EQ(moved.springs[0]->second->position.x, 3.0);
}

}  // namespace
