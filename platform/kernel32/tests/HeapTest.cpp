/*
 * Checks that the process heap zeroes and counts its blocks, fails on request and is the only heap
 * accepted. Each test resets the machine first, and use is compared with a reading taken before
 * the allocation, so blocks already live do not matter.
 */
#include <heapuse.h>
#include <machine/Machine.h>
#include <windows.h>

#include <gtest/gtest.h>

using standin::machine::Machine;

TEST(Heap, BlocksComeZeroFilledAndAreCountedUntilFreed) {
    Machine::resetForTest();
    const HEAPUSE before = GetProcessHeapUse();
    auto* block = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, 100));
    ASSERT_NE(block, nullptr);
    // The flags are 0, so zero filling must not depend on HEAP_ZERO_MEMORY.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0) << i;
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), 100u);
    EXPECT_EQ(GetProcessHeapUse().blocks, before.blocks + 1);
    EXPECT_EQ(GetProcessHeapUse().bytes, before.bytes + 100);

    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
    EXPECT_EQ(GetProcessHeapUse().blocks, before.blocks);
    EXPECT_EQ(GetProcessHeapUse().bytes, before.bytes);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, nullptr));
}

TEST(Heap, AnInjectedFailureHitsExactlyTheNthAllocation) {
    Machine& m = Machine::resetForTest();
    m.faults().failNth("alloc", 3, E_OUTOFMEMORY);
    void* blocks[4];
    for (void*& b : blocks) b = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 16);
    EXPECT_NE(blocks[0], nullptr);
    EXPECT_NE(blocks[1], nullptr);
    EXPECT_EQ(blocks[2], nullptr);
    EXPECT_NE(blocks[3], nullptr) << "the fault is consumed";
    // blocks[2] is null here, which HeapFree accepts for the process heap.
    for (void* b : blocks) HeapFree(GetProcessHeap(), 0, b);

    const auto faults = m.log().recordsOf("fault");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].text.find("alloc"), std::string::npos) << faults[0].text;
}

TEST(Heap, OnlyTheProcessHeapExists) {
    Machine::resetForTest();
    int other;
    EXPECT_EQ(HeapAlloc(&other, 0, 8), nullptr);
    // Freeing null succeeds on the process heap, so this failure is due to the handle.
    EXPECT_FALSE(HeapFree(&other, 0, nullptr));
}
