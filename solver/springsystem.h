// The mass-spring system the solver advances: nodes, springs and the per-node
// lists of springs, all in double precision. Nodes at even positions of the
// node table are fixed anchors, nodes at odd positions move. The system owns
// the storage behind every pointer in it; storage lives in deques so that
// adding a node, spring or link never moves the ones already handed out.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "common/vec3.h"
#include "solver/mat3.h"

inline constexpr int32_t kMaxSpringNodes = 48000;

struct Spring;

struct SpringLink {
  Spring* spring = nullptr;
  SpringLink* next = nullptr;
};

struct SpringNode {
  double mass = 0.0;
  Vec3d force;       // spring forces of this step; cleared when consumed (free nodes only)
  Vec3d velocity;
  Vec3d position;
  int32_t linkCount = 0;  // springs at the node; weights the damping term
  Vec3d rhs;              // right-hand side, then the first estimate of the velocity change
  Vec3d deltaV;
  SpringLink* links = nullptr;  // springs whose second end is a moving neighbour
  Mat3* stiffness = nullptr;
  Mat3* systemMatrix = nullptr;
  Mat3* inverseDiagonal = nullptr;
};

struct Spring {
  SpringNode* first = nullptr;
  SpringNode* second = nullptr;
  double stiffness = 0.0;
  double restLength = 0.0;
  Vec3d force;  // full force of the last step, acting on first; second gets the opposite
  Mat3* jacobian = nullptr;
  double gain = 1.0;
};

struct SpringSystem {
  int32_t springCount = 0;
  int32_t nodeCount = 0;
  double timeStep = 0.0;
  double damping = 0.0;
  std::vector<SpringNode*> nodes = std::vector<SpringNode*>(kMaxSpringNodes, nullptr);
  std::vector<Spring*> springs;

  // What the tables point into.
  std::deque<SpringNode> nodeStorage;
  std::deque<Spring> springStorage;
  std::deque<SpringLink> linkStorage;
  std::deque<Mat3> matrixStorage;

  SpringSystem() = default;
  SpringSystem(const SpringSystem&) = delete;
  SpringSystem& operator=(const SpringSystem&) = delete;
  SpringSystem(SpringSystem&&) = default;
  SpringSystem& operator=(SpringSystem&&) = default;
};

inline bool isAnchorIndex(int32_t index) { return index % 2 == 0; }

// Appends a node at position nodeCount with its three matrices and an empty
// list; even positions are anchors. Returns nullptr when the table is full.
SpringNode* addSpringNode(SpringSystem& system, Vec3d position, double mass);

// Appends a spring between two existing nodes with its own Jacobian and
// counts it at both ends. When both ends move, the first end's list names it,
// so that node reads its neighbour (the second end) in the Jacobi step. A
// spring to an anchor is not listed: the anchor never moves, so its share in
// the coupling is zero. Returns nullptr for a node index that does not exist.
Spring* addSpring(SpringSystem& system, int32_t first, int32_t second, double stiffness,
                  double restLength);

// Number of nodes and springs the steps may touch: the counts, kept inside
// what the tables actually hold so a wrong count cannot reach past them.
int32_t usableNodeCount(const SpringSystem& system);
int32_t usableSpringCount(const SpringSystem& system);
