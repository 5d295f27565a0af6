#include "base/file_io.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include <gmock/gmock.h>

#include "base/temp_dir.h"
#include "support/base/log_capture.h"

namespace {

/// The folders that have been synced to the disk, by their inode.
std::vector<ino_t> syncedFolders;

}  // namespace

// Stands in for the C library's, so that a test sees what reaches the disk.
extern "C" int fsync(int file) {
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) syncedFolders.push_back(status.st_ino);
    static auto* const real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(file);
}

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(FileIo, AFailedWriteKeepsTheOldContentAndSaysWhy) {
    const TempDir dir;
    const LogCapture log;
    const std::string save = dir.write("saves/save.json", "old");
    std::filesystem::create_symlink("/dev/full", save + ".new");

    EXPECT_FALSE(writeFileAtomically(save, "new"));
    EXPECT_EQ(readFile(save), "old");
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("No space left")));
}

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

TEST(FileIo, AWriteEndsWithItsFoldersOnTheDisk) {
    // Until then a power cut can undo the rename, or the making of the folder that it is in.
    const TempDir dir;
    syncedFolders.clear();
    ASSERT_TRUE(writeFileAtomically(dir.path("saves/save.json"), "new"));
    EXPECT_THAT(syncedFolders, ElementsAre(inodeOf(dir.path()), inodeOf(dir.path("saves"))));

    syncedFolders.clear();
    ASSERT_TRUE(writeFileAtomically(dir.path("saves/save.json"), "newer"));
    EXPECT_THAT(syncedFolders, ElementsAre(inodeOf(dir.path("saves"))));
}

TEST(FileIo, SettingAsideNeverOverwritesAnEarlierCopy) {
    const TempDir dir;
    const LogCapture log;
    const auto first = setAside(dir.write("save.json", "first"), "cut short");
    const auto second = setAside(dir.write("save.json", "second"), "cut short");

    ASSERT_TRUE(first && second);
    EXPECT_EQ(readFile(*first), "first");
    EXPECT_EQ(readFile(*second), "second");
    EXPECT_FALSE(isFile(dir.path("save.json")));
}

}  // namespace
}  // namespace kingdom
