// The executable links the upper library before the lower one; the lower still starts first,
// and neither starts again with the next machine.
#include "StartsSeen.h"

#include <machine/Machine.h>

#include <gtest/gtest.h>

TEST(Startups, EachLibraryStartsOnceAfterTheLibrariesItLinks) {
    EXPECT_TRUE(startup_test::startsSeen().empty()) << "started before the first machine";
    standin::machine::Machine::resetForTest();
    standin::machine::Machine::resetForTest();
    EXPECT_EQ(startup_test::startsSeen(), (std::vector<std::string>{"low", "high"}));
}
