/*
 * Builds kd trees from small scenes in a fake model buffer and compares the records in outList,
 * the nodes under root, the .kd file, the message boxes and the reveal variables with expected
 * values. The fixture gives each test its own working folder, because the file is written under a
 * relative name, and a reset machine whose log holds the boxes and whose faults make a chosen
 * allocation or file call fail. The tree, the list and the reveal variables are globals, so a
 * build starts from what the previous one left. A successful build starts a reveal that blocks the
 * next build, so tests that build again must end it first.
 */
#include "BuildKdTree.h"

#include <testing/CubeKdFile.h>
#include "FakeModelBuffer.h"
#include "Document.h"
#include "KdFile.h"
#include "KdTree.h"
#include "Model.h"
#include "Reveal.h"

#include <RefusingD3D.h>
#include <heapuse.h>
#include <machine/Machine.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The positions of the default cube's 36 vertices.
const std::vector<Point> kDefaultCube = {
    {-100, 100, -100},  {-100, 100, 100},   {100, 100, 100},    {-100, 100, -100},
    {100, 100, 100},    {100, 100, -100},   {100, -100, 100},   {-100, -100, 100},
    {-100, -100, -100}, {100, -100, -100},  {100, -100, 100},   {-100, -100, -100},
    {-100, 100, -100},  {-100, -100, 100},  {-100, 100, 100},   {-100, 100, -100},
    {-100, -100, -100}, {-100, -100, 100},  {100, 100, 100},    {100, -100, 100},
    {100, 100, -100},   {100, 100, -100},   {100, -100, 100},   {100, -100, -100},
    {-100, 100, -100},  {100, 100, -100},   {-100, -100, -100}, {100, 100, -100},
    {100, -100, -100},  {-100, -100, -100}, {-100, 100, 100},   {-100, -100, 100},
    {100, 100, 100},    {100, 100, 100},    {-100, -100, 100},  {100, -100, 100},
};

// Three points in a row along x with duplicates between them: keys 0, 1, 2.
const std::vector<Point> kThreeInARow = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 2, 2}};

// A record as the tests compare it.
struct Record {
    // Distinct positions are numbered in order of first appearance. In the default cube vertices 3
    // and 4 repeat earlier ones, so vertex 5 gets key 3 and vertex 9, at (100, -100, -100), gets
    // key 7.
    uint32_t key;
    int32_t axis;
    Point point;
    std::array<float, 6> cell; // minX, minY, minZ, maxX, maxY, maxZ
    // Floats are compared exactly, so expected cells must be values that the build reaches without
    // rounding, such as the small whole numbers used here.
    bool operator==(const Record&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Record;
// without it a failed comparison would print raw bytes.
void PrintTo(const Record& r, std::ostream* os) {
    *os << "{key " << r.key << ", axis " << r.axis << ", (" << r.point[0] << ", " << r.point[1]
        << ", " << r.point[2] << "), cell (" << r.cell[0] << ", " << r.cell[1] << ", " << r.cell[2]
        << ") to (" << r.cell[3] << ", " << r.cell[4] << ", " << r.cell[5] << ")}";
}

// The list is circular and outList is a head without a record, so the walk starts behind it and
// stops on coming back to it. outList must not be null.
std::vector<Record> records() {
    std::vector<Record> list;
    for (const kDNode* r = outList->next; r != outList; r = r->next)
        list.push_back({r->key,
                        r->axisState,
                        {r->x, r->y, r->z},
                        {r->minX, r->minY, r->minZ, r->maxX, r->maxY, r->maxZ}});
    return list;
}

// List order is kept, so comparing these keys also checks that the records are sorted by key.
std::vector<uint32_t> recordKeys() {
    std::vector<uint32_t> keys;
    for (const Record& r : records()) keys.push_back(r.key);
    return keys;
}

// What the event log shows of a box: owner, caption, text and flags.
std::string box(const char* text, const char* caption = "Error", UINT flags = MB_ICONERROR) {
    // The null owner goes through %p because its spelling belongs to the C library; glibc writes
    // "(nil)". MB_ICONERROR gives the flag text "0x10".
    char owner[32], flagText[16];
    std::snprintf(owner, sizeof owner, "%p", static_cast<void*>(nullptr));
    std::snprintf(flagText, sizeof flagText, "0x%X", flags);
    return std::string("owner=") + owner + " caption=" + standin::machine::quoted(caption) +
           " text=" + standin::machine::quoted(text) + " flags=" + flagText;
}

// A failure that ends the whole command is reported by three boxes in this order, the specific
// cause last.
std::vector<std::string> commandBoxes(const char* cause) {
    return {box("error in WinProc"), box("Error in IDM_BUILDKDTREE"), box(cause)};
}

// A failure inside one cell shows two boxes and none from the command, which carries on.
std::vector<std::string> cellBoxes(const char* cause) {
    return {box("error in function 'buildTree'"), box(cause)};
}

class BuildKdTreeTest : public testing::Test {
protected:
    // The machine is reset before the heap blocks are counted, so the count is the level that
    // TearDown must find again. Boxes without a scripted answer get their default one, or a test
    // would wait for a person.
    void SetUp() override {
        standin::machine::Machine::resetForTest().profile().set("automation.unanswered", "default");
        blocksBefore = GetProcessHeapUse().blocks;
        // mkdtemp needs the six X at the end and overwrites them in place, hence a modifiable
        // string.
        std::string pattern = testing::TempDir() + "kdtree-build-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);

        model.setPositions(kDefaultCube);
        g_ModelBuffer = &model;
        // The build derives the name of its output from this title: "cube.3d" gives "cube.kd".
        std::strcpy(g_FileTitle, "cube.3d");
        g_RevealActive = 0;
        g_RevealRemaining = 0;
        g_RevealedVertices = 0;
        g_RevealFirstFrame = 1;
    }

    // The tree and the list outlive a build, so both are freed before the blocks are compared. The
    // old working folder is restored before the temporary one is deleted, so that the process does
    // not stay in a removed folder.
    void TearDown() override {
        EXPECT_FALSE(model.locked) << "the model buffer is unlocked again";
        freeRoot(1);
        freeOutList();
        EXPECT_EQ(GetProcessHeapUse().blocks, blocksBefore) << "every node is given back";
        g_ModelBuffer = nullptr;
        g_FileTitle[0] = '\0';
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // The answer at the end of a log entry is cut off to match what box() composes. The log
    // reaches back to the last machine reset, so a test with several cases must reset it or skip
    // the earlier entries.
    static std::vector<std::string> boxes() {
        std::vector<std::string> shown;
        for (const auto& r : standin::machine::Machine::current().log().recordsOf("box"))
            shown.push_back(r.text.substr(0, r.text.find(" answer=")));
        return shown;
    }

    // A file that cannot be opened gives an empty vector, not an error.
    static std::vector<uint8_t> fileBytes(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The reveal ends as the renderer ends it, so that the next build may run.
    static void endReveal() {
        // g_RevealRemaining is left as it is: a build still runs with a count left over, since the
        // new one replaces it.
        g_RevealActive = 0;
        g_RevealedVertices = 0;
        g_RevealFirstFrame = 1;
    }

    // nth counts from 1, so 1 hits the head of root. The numbers used by the tests depend on the
    // order of allocations listed below and move if the build allocates differently.
    static void failAllocation(int nth) {
        standin::machine::Machine::current().faults().failNth("alloc", nth, E_OUTOFMEMORY);
    }

    FakeModelBuffer model;
    SIZE_T blocksBefore = 0;
    std::filesystem::path folder, previousFolder;
};

// Allocations of a build of the default cube, in order: the heads of root and outList (1, 2),
// one node for each of the 36 vertices (3 to 38), the cells' records, heads and point copies
// (39 to 55), and the four nodes of the search tree (56 to 59).

} // namespace

TEST_F(BuildKdTreeTest, TheDefaultCubeGivesFourRecordsAndItsFile) {
    EXPECT_EQ(BuildKdTree(), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    // The root cell is the bounding box widened by 10 on each side. Key 0 cuts at x = -100, and
    // the four points on that plane drop out, leaving 2, 3, 4 and 7 with minX = -100. Key 2 cuts
    // at y = 100, which also removes 3 and sets maxY = 100; key 4 cuts at z = 100 and leaves 7
    // with maxZ = 100. So eight corners give four records.
    EXPECT_EQ(records(), (std::vector<Record>{
                             {0, AXIS_X, {-100, 100, -100}, {-110, -110, -110, 110, 110, 110}},
                             {2, AXIS_Y, {100, 100, 100}, {-100, -110, -110, 110, 110, 110}},
                             {4, AXIS_Z, {100, -100, 100}, {-100, -110, -110, 110, 100, 110}},
                             {7, AXIS_X, {100, -100, -100}, {-100, -110, -110, 110, 100, 100}},
                         }));
    EXPECT_EQ(fileBytes("cube.kd"), std::vector<uint8_t>(std::begin(kCubeKd), std::end(kCubeKd)));

    // The search tree: key 0 at the root; 2 right of it on x; 4 left of 2 on y; 7 left of 4 on z.
    ASSERT_NE(root, nullptr);
    // Each pointer is asserted before it is followed, since a null one would crash the run. The
    // sides follow from the coordinates: x 100 > -100 goes right, then y -100 < 100 and z -100 <
    // 100 go left.
    EXPECT_EQ(root->key, 0u);
    ASSERT_NE(root->right, nullptr);
    EXPECT_EQ(root->right->key, 2u);
    ASSERT_NE(root->right->left, nullptr);
    EXPECT_EQ(root->right->left->key, 4u);
    ASSERT_NE(root->right->left->left, nullptr);
    EXPECT_EQ(root->right->left->left->key, 7u);

    EXPECT_EQ(g_RevealActive, 1);
    EXPECT_EQ(g_RevealRemaining, 4);
}

// In the first scene x runs from -20 to 20 after widening, both points are 10 from the middle, and
// key 0 wins; key 1 then gets the lower cell with maxX = 10. In the third, key 1 cuts first at x =
// 1, giving key 0 maxX = 1 and key 2 minX = 1, yet the list is still in key order.
TEST_F(BuildKdTreeTest, SmallScenesSplitAsTheRulesSay) {
    struct Case {
        const char* name;
        std::vector<Point> scene;
        std::vector<Record> expected;
    };
    const Case cases[] = {
        {"at equal distance the lowest key wins, here the upper point",
         {{10, 0, 0}, {-10, 0, 0}},
         {{0, AXIS_X, {10, 0, 0}, {-20, -10, -10, 20, 10, 10}},
          {1, AXIS_Y, {-10, 0, 0}, {-20, -10, -10, 10, 10, 10}}}},
        {"points sharing one x give one record",
         {{5, 0, 0}, {5, 1, 2}, {5, 3, -1}},
         {{0, AXIS_X, {5, 0, 0}, {-5, -10, -11, 15, 13, 12}}}},
        {"identical positions count once",
         kThreeInARow,
         {{0, AXIS_Y, {0, 0, 0}, {-10, -10, -10, 1, 12, 12}},
          {1, AXIS_X, {1, 1, 1}, {-10, -10, -10, 12, 12, 12}},
          {2, AXIS_Y, {2, 2, 2}, {1, -10, -10, 12, 12, 12}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The build of the previous case left its reveal pending, which would make this one return
        // 0.
        endReveal();
        model.setPositions(c.scene);
        EXPECT_EQ(BuildKdTree(), 1);
        EXPECT_EQ(records(), c.expected);
        // A record takes 64 bytes and the file has nothing else, so its size shows the number of
        // records.
        EXPECT_EQ(fileBytes("cube.kd").size(), 64 * c.expected.size());
    }
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

// 5 and 7 share no factor with 36, so i * 5 % 36 and i * 7 % 36 take each value from 0 to 35 once.
// No two points share a coordinate on an axis, so no cut passes through a second point and none
// drops out.
TEST_F(BuildKdTreeTest, ThirtySixPointsInGeneralPositionGiveThirtySixRecordsInsideTheirCells) {
    std::vector<Point> scene;
    for (int i = 0; i < 36; ++i)
        scene.push_back({i * 10.0f - 175, (i * 5 % 36) * 10.0f - 175.5f, (i * 7 % 36) * 3.0f});
    model.setPositions(scene);
    // The name is cut at the first dot, not the last, so this title gives "a.kd".
    std::strcpy(g_FileTitle, "a.b.3d");

    EXPECT_EQ(BuildKdTree(), 1);
    const std::vector<Record> list = records();
    ASSERT_EQ(list.size(), 36u);
    for (uint32_t key = 0; key < 36; ++key) {
        const Record& r = list[key];
        EXPECT_EQ(r.key, key);
        for (int axis = 0; axis < 3; ++axis) {
            // Strict comparison is right here: a cell is bounded by planes through other points or
            // by the box widened by 10, so a point never lies on its own cell's border.
            EXPECT_LT(r.cell[axis], r.point[axis]) << "key " << key << " axis " << axis;
            EXPECT_LT(r.point[axis], r.cell[axis + 3]) << "key " << key << " axis " << axis;
        }
    }
    EXPECT_EQ(fileBytes("a.kd").size(), 2304u);
    EXPECT_EQ(g_RevealRemaining, 36);
}

TEST_F(BuildKdTreeTest, ANewBuildSetsTheRevealAfreshAndWritesTheSameFile) {
    ASSERT_EQ(BuildKdTree(), 1);
    const std::vector<uint8_t> first = fileBytes("cube.kd");
    // Timer ticks went on while no frame was drawn.
    endReveal();
    // Values that no fresh start has, so the checks below can pass only if the build sets the
    // count and clears the other two itself.
    g_RevealRemaining = -3;
    g_RevealedVertices = 40;
    g_RevealFirstFrame = 0;

    ASSERT_EQ(BuildKdTree(), 1);
    EXPECT_EQ(fileBytes("cube.kd"), first);
    EXPECT_EQ(g_RevealActive, 1);
    EXPECT_EQ(g_RevealRemaining, 4);
    EXPECT_EQ(g_RevealedVertices, 0);
    EXPECT_EQ(g_RevealFirstFrame, 1);
}

TEST_F(BuildKdTreeTest, WhileARevealIsPendingOrWithoutATitleNothingChanges) {
    ASSERT_EQ(BuildKdTree(), 1);
    // Addresses are kept as well as keys, because a rebuild from the same scene would give equal
    // keys.
    const kDNode* builtRecords = outList;
    const kDNode* builtTree = root;
    // With the first file gone, a file found at the end could only come from a refused build.
    std::filesystem::remove("cube.kd");

    EXPECT_EQ(BuildKdTree(), 0) << "the reveal of the first build has not run yet";
    EXPECT_EQ(boxes(), std::vector<std::string>{});

    g_FileTitle[0] = '\0';
    // The pending reveal is lifted so that the missing title is what stops the build. The count of
    // 2 is there to show that a refusal leaves it alone.
    g_RevealActive = 0;
    g_RevealRemaining = 2;
    EXPECT_EQ(BuildKdTree(), 0);
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{box("Save this document first before building a kD tree!",
                                            "build kD tree", MB_ICONWARNING)}));

    EXPECT_EQ(outList, builtRecords);
    EXPECT_EQ(root, builtTree);
    EXPECT_EQ(recordKeys(), (std::vector<uint32_t>{0, 2, 4, 7}));
    EXPECT_FALSE(std::filesystem::exists("cube.kd"));
    EXPECT_EQ(g_RevealActive, 0);
    EXPECT_EQ(g_RevealRemaining, 2);
}

TEST_F(BuildKdTreeTest, AnUnreadableOrUnusableSceneIsRefusedBeforeAnythingIsFreed) {
    ASSERT_EQ(BuildKdTree(), 1);
    const kDNode* builtRecords = outList;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        bool failLock;
        Point badVertex;
        const char* cause;
    };
    // The limits themselves are refused: a coordinate must lie strictly between -4e9 and 4e9. The
    // lock case uses a harmless vertex, so only the lock can cause its failure.
    const Case cases[] = {
        {"the lock fails", true, {0, 0, 0}, "Couldn't lock the model buffer"},
        {"not a number", false, {0, nan, 0}, "Scene coordinates out of range"},
        {"infinite", false, {0, 0, -infinity}, "Scene coordinates out of range"},
        {"at the upper limit", false, {4e9f, 0, 0}, "Scene coordinates out of range"},
        {"at the lower limit", false, {0, -4e9f, 0}, "Scene coordinates out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endReveal();
        // The machine is not reset between these cases, so the boxes of earlier ones are skipped
        // by their number.
        const size_t boxesBefore = boxes().size();
        // Restores the vertex that the previous case spoiled, so that only one is bad at a time.
        model.setPositions(kDefaultCube);
        model.vertices[20] = {c.badVertex[0], c.badVertex[1], c.badVertex[2], 0, 0, 0, 0, 0};
        model.failLock = c.failLock;

        EXPECT_EQ(BuildKdTree(), 0);
        const std::vector<std::string> shown = boxes();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + boxesBefore, shown.end()),
                  commandBoxes(c.cause));
        EXPECT_EQ(outList, builtRecords);
        EXPECT_EQ(recordKeys(), (std::vector<uint32_t>{0, 2, 4, 7}));
        EXPECT_EQ(g_RevealActive, 0);
    }
    model.failLock = false;
}

TEST_F(BuildKdTreeTest, AFailedAllocationEndsTheCommandAndKeepsWhatWasBuilt) {
    struct Case {
        int nth;
        const char* cause;
        bool rootKept;
        int recordCount; // -1: no outList
    };
    // 20 falls among the vertex nodes, when outList has only its head. 56 is the first node of the
    // search tree, so root stays null beside four finished records; 58 is the third, so a partial
    // tree remains. A case starts from what the one before left: the second from no root and no
    // outList, the third from a root alone.
    const Case cases[] = {
        {1, "Couldn't initialize 'root'", false, -1},
        {2, "Couldn't initialize 'outList'", true, -1},
        {3, "Couldn't allocate enough space for 'g_NewListNode'", false, 0},
        {20, "Couldn't allocate enough space for 'g_NewListNode'", false, 0},
        {56, "Couldn't allocate enough space for 'newkDNode'", false, 4},
        {58, "Couldn't allocate enough space for 'newkDNode'", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nth);
        standin::machine::Machine::resetForTest().profile().set("automation.unanswered", "default");
        failAllocation(c.nth);

        EXPECT_EQ(BuildKdTree(), 0);
        EXPECT_EQ(boxes(), commandBoxes(c.cause));
        EXPECT_EQ(root != nullptr, c.rootKept);
        if (c.recordCount < 0) {
            EXPECT_EQ(outList, nullptr);
        } else {
            ASSERT_NE(outList, nullptr);
            EXPECT_EQ(records().size(), size_t(c.recordCount));
        }
        EXPECT_FALSE(std::filesystem::exists("cube.kd"));
        EXPECT_EQ(g_RevealActive, 0);
        // The early exits must unlock the buffer too.
        EXPECT_FALSE(model.locked);
    }
}

TEST_F(BuildKdTreeTest, AFailureInACellEndsThatCellOnlyAndTheFileIsStillWritten) {
    struct Case {
        std::vector<Point> scene;
        int nth;
        std::vector<std::string> boxes;
        std::vector<uint32_t> keys;
    };
    // For the cube, 39 is the record of key 0, 40 and 41 are the heads for its two sides, 42 to 45
    // copy the four remaining points and 46 is the record of key 2, so a failure at 47 leaves 0
    // and 2. For the three points, 39 is the record of key 1, 42 and 43 copy the others, and 44 is
    // the record of key 0.
    const Case cases[] = {
        {kDefaultCube, 40, cellBoxes("Could not allocate enough space for 'root->left'"), {0}},
        {kDefaultCube, 41, cellBoxes("Could not allocate enough space for 'root->right'"), {0}},
        {kDefaultCube, 42, cellBoxes("Could not allocate enough space for 'tempPtr2'"), {0}},
        {kDefaultCube, 47, cellBoxes("Could not allocate enough space for 'root->left'"), {0, 2}},
        {kDefaultCube,
         51,
         cellBoxes("Could not allocate enough space for a record of 'outList'!"),
         {0, 2}},
        {kDefaultCube,
         52,
         cellBoxes("Could not allocate enough space for 'root->left'!"),
         {0, 2, 4}},
        {kDefaultCube, 53, cellBoxes("Could not allocate enough space for 'tempPtr2'!"), {0, 2, 4}},
        // The lower cell's record fails; the upper cell is still built.
        {kThreeInARow,
         44,
         cellBoxes("Could not allocate enough space for a record of 'outList'"),
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nth);
        standin::machine::Machine::resetForTest().profile().set("automation.unanswered", "default");
        endReveal();
        model.setPositions(c.scene);
        failAllocation(c.nth);

        // The command counts as successful although a box was shown; the file and the reveal then
        // cover just the records that exist.
        EXPECT_EQ(BuildKdTree(), 1);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(recordKeys(), c.keys);
        EXPECT_EQ(fileBytes("cube.kd").size(), 64 * c.keys.size());
        EXPECT_EQ(g_RevealRemaining, int32_t(c.keys.size()));
    }
}

TEST_F(BuildKdTreeTest, AFileThatCannotBeOpenedOrWrittenStartsNoReveal) {
    struct Case {
        const char* name;
        void (*prepare)();
        const char* cause;
    };
    // /dev/full can be opened but refuses writes for lack of space, which separates a write error
    // from an open error. The lambdas capture nothing, so they convert to plain function pointers.
    const Case cases[] = {
        {"a folder has the file's name", [] { std::filesystem::create_directory("cube.kd"); },
         "Couldn't open .kD file"},
        {"the disk is full", [] { std::filesystem::create_symlink("/dev/full", "cube.kd"); },
         "Couldn't write .kD file"},
        {"the platform refuses the open",
         [] { standin::machine::Machine::current().faults().failNext("fopen", 5, 1, "cube.kd"); },
         "Couldn't open .kD file"},
        {"the platform's write fails",
         [] { standin::machine::Machine::current().faults().failNext("fwrite", 28, 1, "cube.kd"); },
         "Couldn't write .kD file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::machine::Machine::resetForTest().profile().set("automation.unanswered", "default");
        // The previous case may have left a folder or a link under this name. remove_all deletes a
        // link itself, not its target.
        std::filesystem::remove_all("cube.kd");
        c.prepare();
        g_RevealRemaining = 0;

        EXPECT_EQ(BuildKdTree(), 0);
        EXPECT_EQ(boxes(), commandBoxes(c.cause));
        EXPECT_EQ(g_RevealActive, 0);
        EXPECT_EQ(g_RevealRemaining, 0);
        // The records are complete before the file is opened, so a file error does not cost them.
        EXPECT_EQ(recordKeys(), (std::vector<uint32_t>{0, 2, 4, 7})) << "the records stay";
    }
    std::filesystem::remove_all("cube.kd");
}
