/*
 * Checks file lookup and the settings store against real files in temporary folders. The file
 * tests put different content under one relative path in several folders and see which is read,
 * and change the disk directly to tell a remembered answer from a fresh one. The store tests open
 * a second store on the same path to see what has reached the disk, apart from what the first
 * holds in memory. Damage and failed writes are reported through takeProblem, which gives each
 * problem out once.
 */
#include <filesystem>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/file_io.h"
#include "base/temp_dir.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "support/base/log_capture.h"

namespace kingdom {
namespace {

using ProblemKind = KeyValueStore::Problem::Kind;

TEST(Files, ADownloadWinsOverAnAddedFolderAndThatOverThePackage) {
    const TempDir dir;
    Files files(dir.path("user"), dir.path("package"));
    dir.write("package/art/hero.json", "packaged");
    dir.write("patch/art/hero.json", "patched");
    EXPECT_EQ(files.read("art/hero.json", FileKind::Animation), "packaged");

    // The path has already been found in the package, so adding a folder must also replace an
    // answer that is remembered.
    files.addSearchPath(dir.path("patch"));
    EXPECT_EQ(files.read("art/hero.json", FileKind::Animation), "patched");

    ASSERT_TRUE(files.write("art/hero.json", "downloaded"));
    EXPECT_EQ(files.read("art/hero.json", FileKind::Animation), "downloaded");
    // A folder is not a file, though this one exists in all three places.
    EXPECT_FALSE(files.exists("art"));
}

TEST(Files, WhatTheFoldersHoldIsAskedOnceAndAStoredFileIsSeenAtOnce) {
    const TempDir dir;
    Files files(dir.path("user"), dir.path("package"));
    EXPECT_FALSE(files.exists("art/late.png"));

    // Nothing in the game puts a file there but `write`, so the disk is not asked again.
    dir.write("user/art/late.png", "behind its back");
    // That the file was absent is remembered as well, so a file written directly to the disk stays
    // unseen until write is called for its path.
    EXPECT_FALSE(files.exists("art/late.png"));

    ASSERT_TRUE(files.write("art/late.png", "downloaded"));
    EXPECT_EQ(files.read("art/late.png", FileKind::Picture), "downloaded");
    // Nor is a file found asked for again, not even for its size, when all that is asked is whether it is there.
    std::filesystem::remove(dir.path("user/art/late.png"));
    EXPECT_TRUE(files.exists("art/late.png"));
    EXPECT_TRUE(files.fullPath("art/late.png"));

    // Paths come from data too: past the bound, what was remembered is forgotten and asked again.
    EXPECT_FALSE(files.exists("art/other.png"));
    dir.write("user/art/other.png", "behind its back");
    // Asks for as many new paths as can be remembered, which pushes out the answer that other.png
    // is absent.
    for (std::size_t index = 0; index < Files::kMostPathsKnown; ++index) files.exists(fmt::format("art/{}.png", index));
    EXPECT_TRUE(files.exists("art/other.png"));
}

TEST(Files, NoPathLeavesTheSearchedFolders) {
    const TempDir dir;
    const LogCapture log;
    const Files files(dir.path("user"), dir.path("package"));
    // Lies beside the two searched folders. The loop tries its full path, one step up from a
    // folder, and a way up hidden behind a subfolder.
    const std::string secret = dir.write("secret", "kept");
    dir.write("package/art/a..b", "");

    for (const std::string& path : {secret, std::string("../secret"), std::string("art/../../secret")}) {
        EXPECT_FALSE(files.exists(path)) << path;
        EXPECT_FALSE(files.write(path, "lost")) << path;
    }
    EXPECT_EQ(readFile(secret), "kept");
    // Two dots inside a name do not lead upwards, so refusing every path that contains them would
    // be wrong.
    EXPECT_TRUE(files.exists("art/a..b"));
}

TEST(KeyValueStore, ValuesOutliveTheRunAndConvertBetweenTextAndNumber) {
    const TempDir dir;
    KeyValueStore first(dir.path("new/store.json"));
    first.setBool("isShake", false);
    // Too large for 32 bits, so a narrower type anywhere on the way through the file would change
    // it.
    first.setInteger("stamp", 1'767'780'000'123);
    first.setString("bought", "1767780000");
    first.setString("gone", "soon");
    first.remove("gone");

    // The first store is still alive here, so each change has to be on the disk when its call
    // returns and not only when the store is destroyed. The folder did not exist before either.
    KeyValueStore second(dir.path("new/store.json"));
    // The fallback is the opposite of the stored value, so false can only come from the file.
    EXPECT_FALSE(second.getBool("isShake", true));
    EXPECT_EQ(second.getString("stamp"), "1767780000123");
    EXPECT_EQ(second.getInteger("bought"), 1'767'780'000);
    EXPECT_EQ(second.getString("gone", "absent"), "absent");
    EXPECT_FALSE(second.takeProblem());
}

TEST(KeyValueStore, ADamagedFileIsSetAsideAndReportedOnceWithTheDeviceAccountKeptWhereItCanBeRead) {
    // AccountLost means that an account may have been there but cannot be read: the text is empty
    // or breaks off before a whole one, or its value is not a string. Damaged means that the
    // account was rescued, or that the text is complete and has none at its top level; one nested
    // under "x" does not count.
    const struct {
        const char* content;
        ProblemKind kind;
        const char* account;  ///< what the store holds after the damage
    } cases[] = {
        {"", ProblemKind::AccountLost, ""},
        {R"({"a": tr)", ProblemKind::AccountLost, ""},
        {"[1]", ProblemKind::Damaged, ""},
        {R"({"a": true, "b": {}})", ProblemKind::Damaged, ""},
        {R"({"x": {"deviceAccount": "d1ce"}})", ProblemKind::Damaged, ""},
        {R"({"a": true, "deviceAccount": "d1ce", "b": tr)", ProblemKind::Damaged, "d1ce"},
        {R"({"b": {}, "deviceAccount": "d1ce"})", ProblemKind::Damaged, "d1ce"},
        {R"({"deviceAccount": "d1c)", ProblemKind::AccountLost, ""},
        {R"({"deviceAccount": 7})", ProblemKind::AccountLost, ""},
        {R"({"deviceAccount": ["d1ce"]})", ProblemKind::AccountLost, ""},
    };
    for (const auto& [content, kind, account] : cases) {
        SCOPED_TRACE(content);
        const TempDir dir;
        const LogCapture log;
        const std::string path = dir.write("store.json", content);
        KeyValueStore store(path);
        // Nothing but the account is rescued, even where "a" itself could be read.
        EXPECT_FALSE(store.contains("a"));
        EXPECT_EQ(store.getString("deviceAccount"), account);
        // Opened before anything is set, so the rescue itself must have written the account back.
        EXPECT_EQ(KeyValueStore(path).getString("deviceAccount"), account) << "at once on the disk";
        EXPECT_TRUE(store.setBool("fresh", true));

        const auto problem = store.takeProblem();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, kind);
        // The set-aside file keeps the damaged text unchanged, even after the store has written
        // new settings to its own path.
        EXPECT_EQ(readFile(problem->path), content);
        EXPECT_FALSE(store.takeProblem());
    }
}

TEST(KeyValueStore, AFileJustOverItsLimitKeepsItsAccountWhereverTheKeysPutIt) {
    // Keys by account begin with a digit and so stand ahead of the device's account in a file as the store writes
    // it: the settings of many players on one device push it past the first mebibyte.
    const TempDir dir;
    const LogCapture log;
    KeyValueStore written(dir.path("store.json"));
    ASSERT_TRUE(written.setString("deviceAccount", "d1ce"));
    // Starts from what the store itself writes, so the account has the form and place it has in a
    // real file.
    std::string content = readFile(dir.path("store.json")).value();
    std::string keys;
    // Stops with the first key that passes the limit. The account then begins beyond it, and
    // reading only the permitted number of bytes would miss it.
    for (int uid = 100000; keys.size() <= limitOf(FileKind::Settings).mostBytes; ++uid) {
        keys += fmt::format(R"("{}servant.lvupState":true,)", uid);
    }
    // Goes in right after the opening brace. Each key ends with a comma and the account follows,
    // so the text stays valid JSON and only its size is wrong.
    content.insert(1, keys);
    const std::string path = dir.write("store.json", content);

    KeyValueStore store(path);
    EXPECT_EQ(store.getString("deviceAccount"), "d1ce");
    const auto problem = store.takeProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ProblemKind::Damaged);
}

TEST(KeyValueStore, AFailedWriteIsReportedAndMadeGoodByTheNext) {
    const TempDir dir;
    const LogCapture log;
    const std::string path = dir.write("store.json", R"({"level": 1})");
    KeyValueStore store(path);
    // The store writes to a neighbouring ".new" file first. On Linux every write to /dev/full
    // fails for lack of space, so this write fails while the real file stays whole.
    std::filesystem::create_symlink("/dev/full", path + ".new");

    EXPECT_FALSE(store.setInteger("level", 2));
    // The new value counts for this run although the disk still has the old one.
    EXPECT_EQ(store.getInteger("level"), 2);
    EXPECT_EQ(KeyValueStore(path).getInteger("level"), 1);
    EXPECT_EQ(store.takeProblem().value().kind, ProblemKind::NotWritten);

    // The same value as in memory, yet it must be written: skipping it as unchanged would leave 1
    // on the disk. The link that made the last write fail must not stop this one.
    EXPECT_TRUE(store.setInteger("level", 2));
    EXPECT_EQ(KeyValueStore(path).getInteger("level"), 2);
}

}  // namespace
}  // namespace kingdom
