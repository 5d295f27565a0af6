#include "base/file_io.h"

#include <filesystem>

#include <gmock/gmock.h>

#include "base/temp_dir.h"
#include "support/base/log_capture.h"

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
