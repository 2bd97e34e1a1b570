// Reading the mount table: fields, escaped names and each mount's kind.

#include "MountTable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

TEST(MountTable, ReadsEachMountsDevicePointTypeAndSource)
{
    // The fields between the mount options and the lone "-" vary in number: one on the first line,
    // two on the /run line, none on the /mnt line. Type and source therefore have to be found from
    // the dash, not from a fixed column.
    const MountTable table = MountTable::parse(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=100k\n"
        "24 22 0:25 / /run rw master:3 shared:4 - tmpfs tmpfs rw\n"
        "25 22 0:44 / /mnt/My\\040Disk\\011tab\\134x rw - vfat /dev/sdb1 rw\n"
        "26 22 0:45 / /srv/nfs rw - nfs4 server:/export rw\n"
        "27 22 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
        "28 22 0:4 / /proc rw - proc proc rw\n");
    const auto& mounts = table.mounts();
    ASSERT_EQ(mounts.size(), 7u);
    EXPECT_EQ(mounts[0].device, makedev(8, 1));
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].type, "ext4");
    EXPECT_EQ(mounts[0].source, "/dev/sda1");
    // Each escape is a backslash and three octal digits: \040 is 32, a space, \011 is 9, a tab,
    // and \134 is 92, a backslash.
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/My Disk\ttab\\x");
    EXPECT_EQ(mounts[4].source, "server:/export");

    using Kind = MountTable::Kind;
    // In the order of the lines above, so a new line needs its kind at the same index. The tmpfs
    // on /run counts as Local, while devtmpfs is Pseudo.
    const Kind kinds[] = {Kind::Local,     Kind::Pseudo,  Kind::Local, Kind::Removable,
                          Kind::Network,   Kind::Optical, Kind::Pseudo};
    for (std::size_t i = 0; i < mounts.size(); ++i)
        EXPECT_EQ(mounts[i].kind, kinds[i]) << mounts[i].mountPoint;
}

TEST(MountTable, LeavesOutLinesItCannotRead)
{
    const MountTable table = MountTable::parse("garbage\n"
                                               "22 1 8:1 / / rw - ext4\n"          // no source
                                               "22 1 8x1 / / rw - ext4 /dev/a rw\n" // no device
                                               "\n"
                                               "30 1 0:9 / /a\\ rw - xfs /dev/b rw"); // last line, no newline
    // Only the last line is kept. The assertion ends the test on an empty table, before element 0
    // is read.
    ASSERT_EQ(table.mounts().size(), 1u);
    EXPECT_EQ(table.mounts()[0].mountPoint, "/a\\"); // a backslash without three octal digits stays
    EXPECT_EQ(table.mounts()[0].kind, MountTable::Kind::Local);
}

TEST(MountTable, ThisProcessesTableHoldsTheRootFolder)
{
    struct stat root {};
    ASSERT_EQ(::stat("/", &root), 0);
    bool found = false;
    const MountTable table = MountTable::read();
    // Several mounts can share the point "/", one over another, so one entry with the device stat
    // reported is enough.
    for (const MountTable::Mount& mount : table.mounts())
        found = found || (mount.mountPoint == "/" && mount.device == root.st_dev);
    EXPECT_TRUE(found);
}
