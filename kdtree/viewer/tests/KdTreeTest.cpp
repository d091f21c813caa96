/*
 * Exercises the circular key-ordered lists, the insertion into the search tree and the refusal of
 * an invalid axis. The functions work on globals: axisState gives the axis, root the tree and
 * outList the records, so a test sets those it relies on before it calls. Heap blocks are counted
 * around each test, which makes a test free its own lists, while TearDown frees root and outList.
 */
#include "KdTree.h"

#include <heapuse.h>
#include <machine/Machine.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class KdTreeTest : public testing::Test {
protected:
    void SetUp() override {
        // The invalid axis raises message boxes, and nobody is there to answer them.
        standin::machine::Machine::resetForTest().profile().set("automation.unanswered", "default");
        blocksBefore = GetProcessHeapUse().blocks;
    }
    void TearDown() override {
        freeRoot(1);
        freeOutList();
        EXPECT_EQ(GetProcessHeapUse().blocks, blocksBefore) << "every node is given back";
    }

    static kDNode* point(uint32_t key, float x, float y, float z) {
        kDNode* node = newListNode();
        node->key = key;
        node->x = x;
        node->y = y;
        node->z = z;
        return node;
    }
    static std::vector<kDNode*> nodesOf(kDNode* head) {
        std::vector<kDNode*> nodes;
        // The head is part of the ring, so coming back to it ends the walk, and an empty list
        // gives an empty vector.
        for (kDNode* p = head->next; p != head; p = p->next) nodes.push_back(p);
        return nodes;
    }
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& r : standin::machine::Machine::current().log().recordsOf("box")) {
            // The marker " text=" is six characters long, so from is the first character of the
            // text itself.
            const size_t from = r.text.find(" text=") + 6, to = r.text.find(" flags=");
            texts.push_back(r.text.substr(from, to - from));
        }
        return texts;
    }

    SIZE_T blocksBefore = 0;
};

} // namespace

TEST_F(KdTreeTest, ListsStayInKeyOrderAndEveryKeyFindsItsPredecessor) {
    axisState = AXIS_Z;
    kDNode* head = newListHead();
    EXPECT_EQ(head->next, head);
    EXPECT_EQ(head->key, KD_HEAD_KEY);
    EXPECT_EQ(head->axisState, AXIS_X) << "the axis after the current one";

    kDNode* three = point(3, 0, 0, 0);
    kDNode* one = point(1, 0, 0, 0);
    kDNode* two = point(2, 0, 0, 0);
    kDNode* otherThree = point(3, 0, 0, 0);
    for (kDNode* n : {three, one, two, otherThree}) insertListNode(head, n);
    EXPECT_EQ(nodesOf(head), (std::vector<kDNode*>{one, two, otherThree, three}))
        << "an equal key goes in front";

    EXPECT_EQ(findListPredecessor(head, 1), head) << "the first key's predecessor is the head";
    EXPECT_EQ(findListPredecessor(head, 3), two);
    // Keys 0 and 4 would have a place in the order but are not in the list, so they find nothing;
    // neither does the head's own key.
    EXPECT_EQ(findListPredecessor(head, 0), nullptr);
    EXPECT_EQ(findListPredecessor(head, 4), nullptr);
    EXPECT_EQ(findListPredecessor(head, KD_HEAD_KEY), nullptr);
    freeTree(head, 0);
}

TEST_F(KdTreeTest, TheSearchTreeSendsSmallerLeftAndEqualRightCyclingTheAxes) {
    kDNode* first = point(0, 0, 0, 0);
    kDNode* equalX = point(1, 0, 5, 0);
    kDNode* smallerY = point(2, 1, -5, 0);
    kDNode* smallerZ = point(3, 2, 1, -5);
    for (kDNode* n : {first, equalX, smallerY, smallerZ}) {
        // Every insertion starts comparing at the root on x. The last node, (2, 1, -5), goes right
        // of x = 0, left of y = 5, then left of z = 0.
        axisState = AXIS_X;
        insertTreeNode(n);
    }
    EXPECT_EQ(root, first);
    EXPECT_EQ(first->right, equalX);
    EXPECT_EQ(equalX->left, smallerY);
    EXPECT_EQ(smallerY->left, smallerZ) << "compared on z at the third level";
    EXPECT_EQ(smallerY->right, nullptr);
    EXPECT_EQ(first->left, nullptr);
}

TEST_F(KdTreeTest, AnInvalidAxisEndsTheCellOrRefusesTheNodeWithItsBoxes) {
    outList = newListHead();
    kDNode* cell = newListHead();
    insertListNode(cell, point(0, 1, 2, 3));
    axisState = 0;
    buildTree(cell);
    EXPECT_EQ(outList->next, outList) << "no record";
    freeTree(cell, 0);

    root = point(0, 0, 0, 0);
    axisState = 4;
    // The test keeps no pointer to this node, so the heap count in TearDown holds only if the
    // refusal frees it.
    insertTreeNode(point(1, 1, 1, 1));
    EXPECT_EQ(root->left, nullptr);
    EXPECT_EQ(root->right, nullptr);

    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "\"error in function 'buildTree'\\nVariable 'axisState' is invalid\"",
                              "\"Error in function 'insertTreeNode'\"",
                              "\"Variable 'axisState' is invalid\""}));
}
