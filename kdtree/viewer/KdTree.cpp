/*
 * Splits a keyed point list into a tree of cells, records one point per split, and builds and
 * frees the trees. Lists are circular, so every walk over one ends on coming back to its head.
 * buildTree reads the cell's axis from the global axisState, adds the chosen point to outList and
 * copies the remaining points into two child lists before it recurses. insertTreeNode reads
 * axisState too and advances it on the way down, so it must hold the root's axis before each
 * insertion.
 */
#include "KdTree.h"

#include "ErrorBoxes.h"

#include <windows.h>

#include <cmath>

kDNode* root = nullptr;
kDNode* outList = nullptr;
int axisState = 0;

namespace {

// Cycles 1, 2, 3, 1: axis 1 gives 1 % 3 + 1 = 2 and axis 3 gives 3 % 3 + 1 = 1.
int nextAxis(int axis) {
    return axis % 3 + 1;
}

// Any axis other than X or Y reads z, so buildTree and insertTreeNode check the range before they
// call this.
float coordinateOn(const kDNode& node, int axis) {
    return axis == AXIS_X ? node.x : axis == AXIS_Y ? node.y : node.z;
}

float& lowerBoundOn(kDNode& node, int axis) {
    return axis == AXIS_X ? node.minX : axis == AXIS_Y ? node.minY : node.minZ;
}

float& upperBoundOn(kDNode& node, int axis) {
    return axis == AXIS_X ? node.maxX : axis == AXIS_Y ? node.maxY : node.maxZ;
}

// Pairs with the HeapAlloc in newListNode; a node from another allocator must not come here.
void freeNode(kDNode* node) {
    HeapFree(GetProcessHeap(), 0, node);
}

// The two boxes of a failure in the cell split on axis; z cells have texts of their own.
void cellFailure(int axis, const char* xyText, const char* zText) {
    ShowErrorBoxes({"error in function 'buildTree'", axis == AXIS_Z ? zText : xyText});
}

// The unused point nearest the middle; the lowest key among equally near ones.
void chooseSplitPoint(const kDNode* head, int axis, Extents& extents) {
    for (const kDNode* p = head->next; p != head; p = p->next) {
        if (p->used) continue;
        const float distance = std::fabs(coordinateOn(*p, axis) - extents.middle);
        // Strictly less, so a tie leaves the point met first, and the list runs in key order. With
        // coordinates 0, 4 and 10 the middle is 5 and 4 wins at distance 1.
        if (distance < extents.bestDistance) {
            extents.bestDistance = distance;
            extents.chosenKey = p->key;
        }
    }
}

// The record of the cell split on axis at point; false after its boxes when memory runs out.
bool addRecord(const kDNode& point, int axis) {
    kDNode* record = newListNode();
    if (!record) {
        cellFailure(axis, "Could not allocate enough space for a record of 'outList'",
                    "Could not allocate enough space for a record of 'outList'!");
        return false;
    }
    copyPointAndBounds(*record, point);
    record->axisState = axis;
    insertListNode(outList, record);
    return true;
}

// Fills the child cell below (lower) or above the split value s on axis with copies of the
// unused points on that side, their bounds cut at s. False after its boxes when memory runs out.
bool fillChild(kDNode* head, kDNode* child, int axis, float s, bool lower) {
    for (const kDNode* p = head->next; p != head; p = p->next) {
        if (p->used) continue;
        const float c = coordinateOn(*p, axis);
        // Strict on both sides: a point on the plane itself would go to neither child.
        const bool onThisSide = lower ? c < s : c > s;
        if (!onThisSide) continue;
        kDNode* copy = newListNode();
        if (!copy) {
            cellFailure(axis, "Could not allocate enough space for 'tempPtr2'",
                        "Could not allocate enough space for 'tempPtr2'!");
            return false;
        }
        // The copy starts unused and takes over the parent cell's bounds; then only the bound
        // facing the plane moves to s. Bounds 0 to 10 cut at 4 become 0 to 4 below and 4 to 10
        // above.
        copyPointAndBounds(*copy, *p);
        (lower ? upperBoundOn(*copy, axis) : lowerBoundOn(*copy, axis)) = s;
        insertListNode(child, copy);
    }
    return true;
}

} // namespace

void resetExtents(Extents& extents) {
    // The minimum starts high and the maximum low, so the first unused point replaces both.
    extents.minimum = KD_COORDINATE_LIMIT;
    extents.maximum = -KD_COORDINATE_LIMIT;
    extents.middle = 0.0f;
    extents.bestDistance = KD_COORDINATE_LIMIT;
    extents.chosenKey = KD_HEAD_KEY;
}

void findExtent(const kDNode* head, int axis, Extents& extents) {
    for (const kDNode* p = head->next; p != head; p = p->next) {
        if (p->used) continue;
        const float c = coordinateOn(*p, axis);
        if (c < extents.minimum) extents.minimum = c;
        if (c > extents.maximum) extents.maximum = c;
    }
}

// Links, used and axisState stay as they are in the target, so a copy never joins the source's
// list.
void copyPointAndBounds(kDNode& to, const kDNode& from) {
    to.key = from.key;
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.minX = from.minX;
    to.minY = from.minY;
    to.minZ = from.minZ;
    to.maxX = from.maxX;
    to.maxY = from.maxY;
    to.maxZ = from.maxZ;
}

kDNode* newListHead() {
    kDNode* head = newListNode();
    if (!head) return nullptr;
    head->next = head;
    head->key = KD_HEAD_KEY;
    // Read from the global, which must still hold the parent's axis: buildTree makes both child
    // heads before it recurses.
    head->axisState = nextAxis(axisState);
    return head;
}

kDNode* newListNode() {
    return static_cast<kDNode*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(kDNode)));
}

// Returns the node before the match because a singly linked list can only be changed from there.
// The walk relies on key order and gives up at the first greater key.
kDNode* findListPredecessor(kDNode* head, uint32_t key) {
    kDNode* p = head;
    while (p->next != head && p->next->key < key) p = p->next;
    if (p->next == head || p->next->key != key) return nullptr;
    return p;
}

void insertListNode(kDNode* head, kDNode* node) {
    kDNode* p = head;
    while (p->next != head && p->next->key < node->key) p = p->next;
    // Linked to its successor first; the other order would lose the rest of the list. In an empty
    // list p is the head, so the node closes the circle back to it.
    node->next = p->next;
    p->next = node;
}

void buildTree(kDNode* head) {
    if (head->next == head) return;
    const int axis = axisState;
    if (axis < AXIS_X || axis > AXIS_Z) {
        ShowErrorBoxes({"error in function 'buildTree'\nVariable 'axisState' is invalid"});
        return;
    }

    Extents extents;
    resetExtents(extents);
    findExtent(head, axis, extents);
    // The unused points share one coordinate on this axis, as a lone point does, so no plane can
    // separate them: the first gets the record and the cell has no children.
    if (extents.minimum == extents.maximum) {
        for (const kDNode* p = head->next; p != head; p = p->next)
            if (!p->used) {
                addRecord(*p, axis);
                break;
            }
        return;
    }
    extents.middle = (extents.minimum + extents.maximum) * 0.5f;
    chooseSplitPoint(head, axis, extents);

    kDNode* predecessor = findListPredecessor(head, extents.chosenKey);
    // Also reached when no point was chosen, since the search for KD_HEAD_KEY stops at the head.
    if (!predecessor) {
        cellFailure(axis, "Couldn't find this 3D point in the list",
                    "Could not find this 3D point in the list!");
        return;
    }
    kDNode* chosen = predecessor->next;
    chosen->used = 1;
    if (!addRecord(*chosen, axis)) return;

    const float s = coordinateOn(*chosen, axis);
    // Points on the plane are used up with the chosen one. For 0, 4, 4 and 10 split at 4, the
    // lower cell gets 0 and the upper one 10. Each child is therefore smaller than its parent,
    // which ends the recursion.
    for (kDNode* p = head->next; p != head; p = p->next)
        if (!p->used && coordinateOn(*p, axis) == s) p->used = 1;

    head->left = newListHead();
    if (!head->left) {
        cellFailure(axis, "Could not allocate enough space for 'root->left'",
                    "Could not allocate enough space for 'root->left'!");
        return;
    }
    if (!fillChild(head, head->left, axis, s, true)) return;
    head->right = newListHead();
    if (!head->right) {
        cellFailure(axis, "Could not allocate enough space for 'root->right'",
                    "Could not allocate enough space for 'root->right'!");
        return;
    }
    if (!fillChild(head, head->right, axis, s, false)) return;

    axisState = head->left->axisState;
    buildTree(head->left);
    // Set again because the recursion into the left cell leaves axisState at the axis of some
    // deeper cell.
    axisState = head->right->axisState;
    buildTree(head->right);
}

void insertTreeNode(kDNode* node) {
    if (!root) {
        root = node;
        return;
    }
    kDNode* current = root;
    for (;;) {
        if (axisState < AXIS_X || axisState > AXIS_Z) {
            ShowErrorBoxes(
                {"Error in function 'insertTreeNode'", "Variable 'axisState' is invalid"});
            freeNode(node);
            return;
        }
        // A reference to the link itself, so the node can be hung there directly. Equal
        // coordinates go right.
        kDNode*& link = coordinateOn(*node, axisState) < coordinateOn(*current, axisState)
                            ? current->left
                            : current->right;
        if (!link) {
            link = node;
            return;
        }
        current = link;
        axisState = nextAxis(axisState);
    }
}

void freeTree(kDNode* node, int keepLists) {
    if (!node) return;
    freeTree(node->left, keepLists);
    if (!keepLists) {
        kDNode* p = node->next;
        // A null next ends the walk as well, so a node without a list passes through.
        while (p && p != node) {
            kDNode* following = p->next;
            freeNode(p);
            p = following;
        }
    }
    // Saved before the node is freed, as the recursion still needs it.
    kDNode* right = node->right;
    freeNode(node);
    freeTree(right, keepLists);
}

void freeRoot(int keepLists) {
    if (!root) return;
    freeTree(root, keepLists);
    root = nullptr;
}

void freeOutList() {
    if (!outList) return;
    kDNode* p = outList->next;
    while (p != outList) {
        kDNode* following = p->next;
        freeNode(p);
        p = following;
    }
    freeNode(outList);
    // Cleared so that a second call returns at once.
    outList = nullptr;
}
