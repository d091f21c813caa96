/*
 * Boots a machine with three drives and checks that GetDriveTypeA takes a letter in either case,
 * with or without a backslash, but no longer path.
 */
#include <testing/MachineBoot.h>
#include <winbase.h>

#include <gtest/gtest.h>

TEST(Drives, TypesComeFromTheProfilesDriveList) {
    bootMachine({{"drives", "C:fixed:/;d:cdrom:;E:removable:/mnt"}});
    EXPECT_EQ(GetDriveTypeA("C:"), UINT(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("D:\\"), UINT(DRIVE_CDROM));
    EXPECT_EQ(GetDriveTypeA("e:"), UINT(DRIVE_REMOVABLE));
    for (const char* none : {"F:", "C", "", "C:\\dir"})
        EXPECT_EQ(GetDriveTypeA(none), UINT(DRIVE_NO_ROOT_DIR)) << none;
    EXPECT_EQ(GetDriveTypeA(nullptr), UINT(DRIVE_FIXED)) << "the current directory's drive";
}
