#include "model/text_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "text_file_hook.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tw {
namespace {

namespace fs = std::filesystem;

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::UnitTest& test = *::testing::UnitTest::GetInstance();
    dir_ = fs::temp_directory_path() /
           ("tw-text-file-" + std::to_string(test.random_seed()) + "-" + test.current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
  }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr ReadLimit kTenBytes{10, "a test file"};

TEST_F(TextFile, ReadsAFileUpToItsLimitAndRefusesOneByteMore) {
  std::string text = "old";
  std::string error;
  ASSERT_TRUE(ReadWholeFile(Write("ten", "0123456789"), text, kTenBytes, &error)) << error;
  EXPECT_EQ(text, "0123456789");

  text = "old";
  const fs::path eleven = Write("eleven", "0123456789x");
  EXPECT_FALSE(ReadWholeFile(eleven, text, kTenBytes, &error));
  EXPECT_EQ(error, eleven.string() + " is larger than 10 bytes, the most a test file can be");
  EXPECT_EQ(text, "old");
}

#ifndef _WIN32
TEST_F(TextFile, AnEndlessDeviceIsRefusedWhileReading) {
  // /dev/zero has no size to ask for; only reading finds out that it never ends.
  std::string text;
  std::string error;
  EXPECT_FALSE(ReadWholeFile("/dev/zero", text, {1 << 20, "a position file"}, &error));
  EXPECT_EQ(error, "/dev/zero is larger than 1 MB, the most a position file can be");
  EXPECT_TRUE(text.empty());
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST_F(TextFile, TheTemporaryFileHasTheTargetsPermissionsFromItsCreation) {
  struct Case {
    const char* name;
    bool exists;
    mode_t mode;  // of the existing file; for a new one, what 0666 less the umask gives
    mode_t umask;
  };
  const Case cases[] = {
      {"a private file", true, 0600, 022},
      {"a group-readable file under a strict umask", true, 0640, 077},
      {"a new file", false, 0644, 022},
      {"a new file under a strict umask", false, 0600, 077},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / "list.txt";
    fs::remove(file);
    if (c.exists) {
      Write("list.txt", "old\n");
      ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    }
    mode_t seen = 0;
    std::uintmax_t sizeSeen = 1;
    const auto look = [&](const fs::path& temporary) {
      seen = ModeOf(temporary);
      sizeSeen = fs::file_size(temporary);
    };
    const mode_t oldUmask = umask(c.umask);
    std::string error;
    const bool saved = ReplaceFileContentsWatched(file, "new\n", &error, WriteMode::Text, look);
    umask(oldUmask);
    ASSERT_TRUE(saved) << c.name << ": " << error;
    EXPECT_EQ(seen, c.mode) << c.name << ": the temporary file, still empty";
    EXPECT_EQ(sizeSeen, 0u) << c.name;
    EXPECT_EQ(ModeOf(file), c.mode) << c.name;
    EXPECT_EQ(ReadBytes(file), "new\n") << c.name;
    EXPECT_EQ(Entries(), std::set<std::string>{"list.txt"}) << c.name;
  }
}

TEST_F(TextFile, ASaveRemovesTheTemporaryFilesThatInterruptedSavesLeft) {
  const fs::path file = Write("list.txt", "old\n");
  Write("list.txt.tilewright-save-123456", "left by a killed save");
  Write("list.txt.tilewright-save-000042", "left by another");
  // Names like ours that a save never writes, and our pattern where a save never leaves a file.
  Write("list.txt.tilewright-save-12345", "kept");
  Write("list.txt.tilewright-save-1234567", "kept");
  Write("list.txt.tilewright-save-12345a", "kept");
  Write("list.txt.tilewright-save-123456.bak", "kept");
  Write(".tilewright-save-123456", "kept");
  // The user's own files that merely look like a temporary file of some program.
  Write("export.csv.tmp-123456", "the user's");
  Write("list.txt.tmp-123456", "the user's");
  // What a killed save of another file left: cleaned up by this save in the same folder.
  Write("other.txt.tilewright-save-123456", "left by a killed save of another file");
  Write("xlist.txt.tilewright-save-123456", "left by a killed save of another file");
  fs::create_directory(dir_ / "list.txt.tilewright-save-222222");
  const fs::path outside = fs::path(dir_.string() + "-outside");
  std::ofstream(outside) << "kept";
  fs::create_symlink(outside, dir_ / "list.txt.tilewright-save-333333");
  // Everything above is an hour old; a temporary file written just now may be another instance's
  // save in progress.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (!entry.is_symlink()) fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  Write("list.txt.tilewright-save-999999", "another instance's save in progress");

  std::string error;
  ASSERT_TRUE(ReplaceFileContents(file, "new\n", &error)) << error;
  EXPECT_EQ(ReadBytes(file), "new\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{
                           "list.txt", "list.txt.tilewright-save-999999", "list.txt.tilewright-save-12345",
                           "list.txt.tilewright-save-1234567", "list.txt.tilewright-save-12345a",
                           "list.txt.tilewright-save-123456.bak", ".tilewright-save-123456",
                           "list.txt.tilewright-save-222222", "list.txt.tilewright-save-333333",
                           "export.csv.tmp-123456", "list.txt.tmp-123456"}));
  EXPECT_EQ(ReadBytes(outside), "kept");
  fs::remove(outside);
}

TEST_F(TextFile, ASaveRefusesFilesThatCannotBeWrittenInPlace) {
  // Decided by the file's kind and permission bits, so that it holds for the superuser too.
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const fs::path readOnly = Write("read-only.tsb", "001,001,a\n");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  fs::create_symlink(fifo, dir_ / "link-to-pipe");
  fs::create_symlink(readOnly, dir_ / "link-to-read-only");
  // A device of our own: replacing it by mistake harms nothing. Making one needs privileges.
  const fs::path device = dir_ / "null";
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

  struct Case {
    const char* name;
    fs::path path;
    const char* why;
  };
  std::vector<Case> cases = {
      {"a read-only file", readOnly, "Permission denied"},
      {"a link to a read-only file", dir_ / "link-to-read-only", "Permission denied"},
      {"a FIFO", fifo, "not a regular file"},
      {"a link to a FIFO", dir_ / "link-to-pipe", "not a regular file"},
  };
  if (haveDevice) cases.push_back({"a character device", device, "not a regular file"});
  const std::set<std::string> before = Entries();
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(c.path, "002,002,b\n", &error)) << c.name;
    EXPECT_NE(error.find("cannot write "), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
  EXPECT_EQ(ReadBytes(readOnly), "001,001,a\n");
  EXPECT_EQ(ModeOf(readOnly), 0444u);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "link-to-pipe")));
  if (haveDevice) {
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
  }
  EXPECT_EQ(Entries(), before) << "nothing created, nothing replaced";
}

// A folder open to all lets anyone replace a file in it; a save still refuses a file of another
// user that this user may not write, as writing it in place would be refused.
TEST_F(TextFile, ASaveRefusesAnotherUsersFileInAFolderOpenToAll) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser, to save as another user";
  const fs::path file = Write("theirs.txt", "theirs\n");
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    std::string error;
    const bool saved = ReplaceFileContents(file, "mine\n", &error);
    _exit(saved ? 1 : error.find("Permission denied") != std::string::npos ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was replaced; 2: refused without saying why; 3: no such user";
  EXPECT_EQ(ReadBytes(file), "theirs\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"theirs.txt"});
}

TEST_F(TextFile, ASaveThroughALinkReplacesWhatItPointsTo) {
  const fs::path file = Write("list.txt", "old\n");
  const fs::path link = dir_ / "link.txt";
  fs::create_symlink(file, link);
  std::string error;
  ASSERT_TRUE(ReplaceFileContents(link, "new\n", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(ReadBytes(file), "new\n");
}

// A link another user planted where the user saves (a recording, a report into /tmp) is never
// followed: the save takes the link's place, and the file it pointed at stays as it was.
TEST_F(TextFile, ASaveNeverFollowsALinkAnotherUserMade) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs the superuser";
  const fs::path victim = Write("victim.txt", "mine\n");
  const fs::path planted = dir_ / "rec.json";
  fs::create_symlink(victim, planted);
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  std::string error;
  ASSERT_TRUE(ReplaceFileContents(planted, "new\n", &error)) << error;
  EXPECT_EQ(ReadBytes(victim), "mine\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(planted)));
  EXPECT_EQ(ReadBytes(planted), "new\n");
}
#endif

}  // namespace
}  // namespace tw
