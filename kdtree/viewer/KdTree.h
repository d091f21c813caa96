#pragma once
// The kD tree of the scene's points: circular key-sorted lists of nodes, the tree of cells the
// build splits them into, the records of the splits, and the search tree made from the records.
#include <cstdint>

#define AXIS_X 1
#define AXIS_Y 2
#define AXIS_Z 3
// The key of every list head: above every point key, so it ends every search.
#define KD_HEAD_KEY 4000000000u
// Coordinates lie strictly between its negative and it: the build's searches start there.
constexpr float KD_COORDINATE_LIMIT = 4000000000.0f;

// A list head, list node, node of the working tree or of the search tree, and a record.
struct kDNode {
    kDNode* next;  // following node of a circular list
    kDNode* left;  // lower child cell's head, or lower subtree
    kDNode* right; // upper child cell's head, or upper subtree
    float split;   // reserved
    float x, y, z;
    int32_t used;      // 1 once the point has split its cell or lies on the cell's split plane
    int32_t axisState; // AXIS_X, AXIS_Y or AXIS_Z
    uint32_t key;      // 0, 1, 2 ... in the order of the points' first vertices; heads KD_HEAD_KEY
    float minX, minY, minZ, maxX, maxY, maxZ; // bounds of the node's cell
};

// During a build the point list and the working tree below it; afterwards the search tree.
extern kDNode* root;
// Head of the records of the last build, in key order.
extern kDNode* outList;
// The axis of the cell being processed.
extern int axisState;

// The running state of one cell's extent and split-point search.
struct Extents {
    float minimum;
    float maximum;
    float middle;
    float bestDistance;
    uint32_t chosenKey; // KD_HEAD_KEY while no point is chosen
};
void resetExtents(Extents& extents);
// Takes the coordinates on axis of the cell's unused points into the running minimum and maximum.
void findExtent(const kDNode* head, int axis, Extents& extents);

// Copies the key, the point and the cell bounds.
void copyPointAndBounds(kDNode& to, const kDNode& from);

// An empty list (next is the head itself) whose cell is split on the axis after axisState; null
// when memory runs out.
kDNode* newListHead();
// A zeroed node; null when memory runs out.
kDNode* newListNode();
// The node whose next carries key (the head when key is the list's first), or null.
kDNode* findListPredecessor(kDNode* head, uint32_t key);
// Inserts node before the first node whose key is equal or greater.
void insertListNode(kDNode* head, kDNode* node);

// Splits the cell whose head is given on axisState, adds its record to outList and builds every
// cell below it. A failure shows its boxes and ends that cell only.
void buildTree(kDNode* head);

// Takes node into the search tree at root, comparing on axisState from the root down. A node
// that cannot be placed is freed.
void insertTreeNode(kDNode* node);

// Frees a tree: each node's lower side, its list (unless keepLists), itself, its upper side.
void freeTree(kDNode* node, int keepLists);
void freeRoot(int keepLists);
void freeOutList();
