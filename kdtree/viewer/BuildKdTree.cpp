/*
 * Carries out the build command: it turns the model's vertices into a kD tree, writes the records
 * to a file and starts the reveal. Distinct points go into root's circular list, buildTree turns
 * that list into records in outList, and root is then filled again as a search tree made from
 * those records. The steps share the globals root, outList and axisState, so their order matters.
 * BuildKdTree returns 1 when the reveal has been started and 0 otherwise.
 */
#include "BuildKdTree.h"

#include "Document.h"
#include "ErrorBoxes.h"
#include "KdFile.h"
#include "KdTree.h"
#include "Model.h"
#include "Reveal.h"

#include <windows.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using Positions = std::array<D3DVECTOR, MODEL_VERTEX_COUNT>;

// The root cell reaches this far beyond the outermost points.
constexpr float kRootMargin = 10.0f;

void commandFailure(const char* cause) {
    ShowErrorBoxes({"error in WinProc", "Error in IDM_BUILDKDTREE", cause});
}

bool readModelPositions(Positions& positions) {
    if (!g_ModelBuffer) return false;
    LPVOID data = nullptr;
    DWORD size = 0;
    if (FAILED(g_ModelBuffer->Lock(DDLOCK_WAIT, &data, &size))) return false;
    // A buffer shorter than the model is refused before the copy could read past its end; the lock
    // is given back on this path as well.
    if (!data || size < sizeof(D3DVERTEX) * positions.size()) {
        g_ModelBuffer->Unlock();
        return false;
    }
    g_ModelVertices = static_cast<D3DVERTEX*>(data);
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = {g_ModelVertices[i].x, g_ModelVertices[i].y, g_ModelVertices[i].z};
    g_ModelBuffer->Unlock();
    return true;
}

bool inRange(float c) {
    // Both limits are exclusive, and NaN and infinities are rejected.
    return std::isfinite(c) && c > -KD_COORDINATE_LIMIT && c < KD_COORDINATE_LIMIT;
}

bool allInRange(const Positions& positions) {
    for (const D3DVECTOR& p : positions)
        if (!inRange(p.x) || !inRange(p.y) || !inRange(p.z)) return false;
    return true;
}

bool samePosition(const kDNode& node, const D3DVECTOR& p) {
    // Exact comparison: points that differ in the last bit stay separate, while 0.0 and -0.0 count
    // as the same.
    return node.x == p.x && node.y == p.y && node.z == p.z;
}

bool inPointList(const D3DVECTOR& p) {
    // root is the list's head and not a point, so the walk starts after it and ends on returning
    // to it.
    for (const kDNode* n = root->next; n != root; n = n->next)
        if (samePosition(*n, p)) return true;
    return false;
}

// One node for each distinct position in root's list, keyed in the order of first vertices.
bool makePointList(const Positions& positions) {
    uint32_t key = 0;
    for (const D3DVECTOR& p : positions) {
        kDNode* node = newListNode();
        if (!node) return false;
        node->key = key++;
        node->x = p.x;
        node->y = p.y;
        node->z = p.z;
        if (inPointList(p)) {
            HeapFree(GetProcessHeap(), 0, node);
            // A duplicate gives its key back, which keeps the keys consecutive: positions A, B, A,
            // C get 0, 1 and 2.
            --key;
            continue;
        }
        insertListNode(root, node);
    }
    return true;
}

// Gives every point the root cell: the points' bounding box widened by the margin.
void setRootCell() {
    Extents onX, onY, onZ;
    resetExtents(onX);
    resetExtents(onY);
    resetExtents(onZ);
    findExtent(root, AXIS_X, onX);
    findExtent(root, AXIS_Y, onY);
    findExtent(root, AXIS_Z, onZ);
    for (kDNode* n = root->next; n != root; n = n->next) {
        // If x runs from -5 to 20, the cell reaches from -15 to 30, so no point lies on its
        // border.
        n->minX = onX.minimum - kRootMargin;
        n->minY = onY.minimum - kRootMargin;
        n->minZ = onZ.minimum - kRootMargin;
        n->maxX = onX.maximum + kRootMargin;
        n->maxY = onY.maximum + kRootMargin;
        n->maxZ = onZ.maximum + kRootMargin;
    }
}

// The search tree of the records, in key order, into root.
bool makeSearchTree() {
    for (const kDNode* r = outList->next; r != outList; r = r->next) {
        kDNode* node = newListNode();
        if (!node) return false;
        copyPointAndBounds(*node, *r);
        // insertTreeNode is given no axis, so the global has to be set back to X before each
        // insertion.
        axisState = AXIS_X;
        insertTreeNode(node);
    }
    return true;
}

} // namespace

LRESULT BuildKdTree() {
    // A running reveal blocks the command, so the tree and records are not replaced under it.
    if (g_RevealActive) return 0;
    const std::string title(g_FileTitle, strnlen(g_FileTitle, sizeof g_FileTitle));
    if (title.empty()) {
        MessageBoxA(nullptr, "Save this document first before building a kD tree!", "build kD tree",
                    MB_ICONWARNING);
        return 0;
    }
    Positions positions;
    if (!readModelPositions(positions)) {
        commandFailure("Couldn't lock the model buffer");
        return 0;
    }
    if (!allInRange(positions)) {
        commandFailure("Scene coordinates out of range");
        return 0;
    }

    // The checks above come first so that a refused command leaves the previous tree and records
    // in place.
    freeRoot(1);
    freeOutList();
    root = newListHead();
    if (!root) {
        commandFailure("Couldn't initialize 'root'");
        return 0;
    }
    root->axisState = AXIS_X;
    outList = newListHead();
    if (!outList) {
        commandFailure("Couldn't initialize 'outList'");
        return 0;
    }
    if (!makePointList(positions)) {
        freeRoot(0);
        commandFailure("Couldn't allocate enough space for 'g_NewListNode'");
        return 0;
    }

    setRootCell();
    axisState = AXIS_X;
    buildTree(root);
    // The records are in outList by now, so the point list can go before root takes the search
    // tree.
    freeRoot(0);

    if (!makeSearchTree()) {
        commandFailure("Couldn't allocate enough space for 'newkDNode'");
        return 0;
    }

    int32_t recordsWritten = 0;
    switch (writeKdFile(kdFileName(title), outList, recordsWritten)) {
    case KdFileResult::NotOpened:
        commandFailure("Couldn't open .kD file");
        return 0;
    case KdFileResult::NotWritten:
        commandFailure("Couldn't write .kD file");
        return 0;
    case KdFileResult::Written:
        break;
    }
    // The reveal is set up only after the file has been written, with the count that writeKdFile
    // reported; the active flag is set last.
    g_RevealRemaining = recordsWritten;
    g_RevealedVertices = 0;
    g_RevealFirstFrame = 1;
    g_RevealActive = 1;
    return 1;
}
