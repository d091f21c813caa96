// In a process of its own: whether any device was reported is remembered for the process.
#include "D3DEnum.h"
#include "EnumMachine.h"

#include <gtest/gtest.h>

TEST(EnumerationOfNullDevicesOnly, FailsWithoutAnyDevice) {
    StartMachine({{"d3d.devices", "null"}});
    EXPECT_EQ(D3DEnum_EnumerateDevices(nullptr), ENUMERR_FAILED);
    EXPECT_EQ(D3DEnum_FirstDriver(), nullptr);
    EXPECT_TRUE(BoxTexts().empty());
}
