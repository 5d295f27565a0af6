#include "base/file_io.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <vector>

#include <gmock/gmock.h>

#include "base/temp_dir.h"
#include "support/base/log_capture.h"

namespace {

/// The folders that have been synced to the disk, by their inode.
std::vector<ino_t> syncedFolders;
/// A size that a plain file is said to have when it is asked, as if it grew after it had been measured.
std::optional<off_t> measuredSize;
/// What has been read from files since `measuredSize` was set.
std::size_t bytesRead = 0;

}  // namespace

// Stands in for the C library's, so that a test sees what reaches the disk.
extern "C" int fsync(int file) {
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) syncedFolders.push_back(status.st_ino);
    static auto* const real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(file);
}

extern "C" int fstat(int file, struct stat* status) {
    static auto* const real = reinterpret_cast<int (*)(int, struct stat*)>(dlsym(RTLD_NEXT, "fstat"));
    const int result = real(file, status);
    if (result == 0 && measuredSize && S_ISREG(status->st_mode)) status->st_size = *measuredSize;
    return result;
}

extern "C" ssize_t read(int file, void* buffer, size_t count) {
    static auto* const real = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    const ssize_t result = real(file, buffer, count);
    if (measuredSize && result > 0) bytesRead += static_cast<std::size_t>(result);
    return result;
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

/// A file of `bytes` zeros that takes no room on the disk.
std::string sparseFile(const TempDir& dir, std::string_view name, std::uintmax_t bytes) {
    const std::string path = dir.write(name, "");
    std::filesystem::resize_file(path, bytes);
    return path;
}

TEST(FileIo, AFileLargerThanItsKindMayBeIsRefusedBeforeItIsRead) {
    const TempDir dir;
    for (const FileLimit& limit : kFileLimits) {
        SCOPED_TRACE(limit.name);
        const FileContent read = readFile(sparseFile(dir, "file", limit.mostBytes + 1), limit.kind);
        EXPECT_FALSE(read.content);
        EXPECT_EQ(read.fault, fmt::format("it holds {} bytes, more than the {} that {} may hold", limit.mostBytes + 1,
                                          limit.mostBytes, limit.name));
    }
    // However large: the size alone decides, so this costs no more than the others.
    EXPECT_THAT(readFile(sparseFile(dir, "save.json", 3ull << 30), FileKind::Save).fault,
                HasSubstr("3221225472 bytes"));

    const std::string full = sparseFile(dir, "store.json", limitOf(FileKind::Settings).mostBytes);
    EXPECT_EQ(readFile(full, FileKind::Settings).content, readFile(full)) << "a file at its limit is read whole";
}

TEST(FileIo, AFileThatGrowsWhileItIsReadIsReadNoFurtherThanItsLimit) {
    const TempDir dir;
    const FileLimit& limit = limitOf(FileKind::Settings);
    const std::string grown = sparseFile(dir, "store.json", 3 * limit.mostBytes);
    measuredSize = 10;  // what it held when it was measured
    bytesRead = 0;
    const FileContent read = readFile(grown, FileKind::Settings);
    measuredSize.reset();

    EXPECT_FALSE(read.content);
    EXPECT_THAT(read.fault, HasSubstr(fmt::format("grew past the {} bytes", limit.mostBytes)));
    EXPECT_EQ(bytesRead, limit.mostBytes + 1);
}

TEST(FileIo, WhatIsNoPlainFileCannotBeRead) {
    const TempDir dir;
    const std::string pipe = dir.path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), S_IRUSR | S_IWUSR), 0);
    // A pipe without a writer would hold a plain read up for ever.
    for (const std::string& path : {pipe, dir.path(), dir.path("absent")}) {
        EXPECT_EQ(readFile(path, FileKind::Save).fault, "it cannot be read") << path;
    }
}

}  // namespace
}  // namespace kingdom
