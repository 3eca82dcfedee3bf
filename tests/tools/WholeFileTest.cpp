// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "io/WholeFile.h"
#include "tests/tools/TestFolder.h"

namespace {

namespace fs = std::filesystem;

class WholeFile : public TTestFolder {
 protected:
  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

  // Everything in the folder but the files the test made itself: the
  // temporary files a write left behind.
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder)) {
      const std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) found.push_back(name);
    }
    return found;
  }
};

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Bytes(std::size_t count, char first) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + static_cast<char>(i % 53));
  return bytes;
}

// A disk that fills after 4 KB: the first calls write, then ENOSPC.
ssize_t FullAfter4K(int file, const void* bytes, std::size_t count) {
  struct stat status {};
  ::fstat(file, &status);
  const auto written = static_cast<std::size_t>(status.st_size);
  if (written >= 4096) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(file, bytes, std::min<std::size_t>(count, 4096 - written));
}

// A write that takes nothing and sets no error.
ssize_t TakesNothing(int, const void*, std::size_t) { return 0; }

// A write interrupted by a signal before it starts, every other call.
ssize_t Interrupted(int file, const void* bytes, std::size_t count) {
  thread_local bool interrupt = true;
  interrupt = !interrupt;
  if (!interrupt) {
    errno = EINTR;
    return -1;
  }
  return ::write(file, bytes, std::min<std::size_t>(count, 1000));
}

// A disk that cannot keep what it was given.
int FailingSync(int) {
  errno = EIO;
  return -1;
}

// What a flush was called on: the file or folder, and its size then.
struct TSynced {
  ino_t Inode = 0;
  bool Folder = false;
  off_t Size = 0;
  bool operator==(const TSynced&) const = default;
};

std::vector<TSynced>& SyncedSoFar() {
  thread_local std::vector<TSynced> synced;
  return synced;
}

// Flushes as fsync does, and notes what it flushed.
int RecordingSync(int file) {
  struct stat status {};
  ::fstat(file, &status);
  SyncedSoFar().push_back({status.st_ino, S_ISDIR(status.st_mode), S_ISDIR(status.st_mode) ? 0 : status.st_size});
  return ::fsync(file);
}

TSynced SyncedFile(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return {status.st_ino, S_ISDIR(status.st_mode), S_ISDIR(status.st_mode) ? 0 : status.st_size};
}

// Each failure of the writer or of the disk leaves the old file as it was,
// no temporary file, and says which file and why.
TEST_F(WholeFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  struct TCase {
    const char* Name;
    TWriteCall Write;
    TSyncCall Sync;
    int Reason;
  };
  const TCase cases[] = {
      {"disk full", &FullAfter4K, &::fsync, ENOSPC},
      {"write takes nothing", &TakesNothing, &::fsync, ENOSPC},
      {"flush fails", &::write, &FailingSync, EIO},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    const std::string path = PathOf("picture.png");
    Put(path, "the old picture");
    const std::string problem = WriteWholeFile(path, Bytes(20000, 'a'), item.Write, item.Sync);
    EXPECT_EQ(problem, "cannot write " + path + ": " + std::strerror(item.Reason));
    EXPECT_EQ(Contents(path), "the old picture");
    EXPECT_EQ(Leftovers({"picture.png"}), std::vector<std::string>());
  }
}

// The new file is on the disk, all of it, before it takes the old one's
// name, and the folder after: the file that became the target, then its
// folder, each flushed once.
TEST_F(WholeFile, FlushesTheWholeNewFileAndThenItsFolder) {
  const std::string path = PathOf("picture.png");
  Put(path, "the old picture");
  const std::string bytes = Bytes(20000, 'g');
  SyncedSoFar().clear();
  EXPECT_EQ(WriteWholeFile(path, bytes, &::write, &RecordingSync), "");
  EXPECT_EQ(Contents(path), bytes);
  EXPECT_EQ(SyncedSoFar(), (std::vector<TSynced>{SyncedFile(path), SyncedFile(Folder.string())}));
  EXPECT_EQ(SyncedSoFar().front().Size, 20000);
}

TEST_F(WholeFile, WritesThroughInterruptionsAndPartialWrites) {
  const std::string path = PathOf("picture.png");
  const std::string bytes = Bytes(20000, 'b');
  EXPECT_EQ(WriteWholeFile(path, bytes, &Interrupted), "");
  EXPECT_EQ(Contents(path), bytes);
}

TEST_F(WholeFile, ReplacesOrCreatesTheFileAndKeepsItsPermissions) {
  const std::string path = PathOf("picture.png");
  EXPECT_EQ(WriteWholeFile(path, "new"), "");
  EXPECT_EQ(Contents(path), "new");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(WriteWholeFile(path, "newer"), "");
  EXPECT_EQ(Contents(path), "newer");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(WriteWholeFile(path, ""), "");
  EXPECT_EQ(Contents(path), "");
  EXPECT_EQ(Leftovers({"picture.png"}), std::vector<std::string>());
}

// The file a link points to is replaced; the link stays a link, whether it
// is relative, absolute, a chain, or points to a file not yet there.
TEST_F(WholeFile, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directories(Folder / "pictures");
  Put(PathOf("pictures/real.png"), "old");
  fs::create_symlink("pictures/real.png", Folder / "relative.png");
  fs::create_symlink(Folder / "pictures/real.png", Folder / "absolute.png");
  fs::create_symlink("relative.png", Folder / "chain.png");
  fs::create_symlink("pictures/later.png", Folder / "dangling.png");
  for (const char* link : {"relative.png", "absolute.png", "chain.png"}) {
    SCOPED_TRACE(link);
    const std::string text = std::string("through ") + link;
    EXPECT_EQ(WriteWholeFile(PathOf(link), text), "");
    EXPECT_TRUE(fs::is_symlink(Folder / link));
    EXPECT_EQ(Contents(PathOf("pictures/real.png")), text);
  }
  EXPECT_EQ(WriteWholeFile(PathOf("dangling.png"), "made"), "");
  EXPECT_TRUE(fs::is_symlink(Folder / "dangling.png"));
  EXPECT_EQ(Contents(PathOf("pictures/later.png")), "made");
  EXPECT_EQ(Leftovers({"pictures", "relative.png", "absolute.png", "chain.png", "dangling.png"}),
            std::vector<std::string>());

  fs::create_symlink("loop_b.png", Folder / "loop_a.png");
  fs::create_symlink("loop_a.png", Folder / "loop_b.png");
  EXPECT_EQ(WriteWholeFile(PathOf("loop_a.png"), "x"),
            "cannot write " + PathOf("loop_a.png") + ": " + std::strerror(ELOOP));
}

TEST_F(WholeFile, NamesTheFileAndTheReasonWhenItCannotBeMade) {
  struct TCase {
    std::string Path;
    int Reason;
  };
  fs::create_directories(Folder / "a_folder");
  Put(PathOf("a_file"), "");
  const TCase cases[] = {
      {PathOf("missing/picture.png"), ENOENT},
      {PathOf("a_folder"), EISDIR},
      {PathOf("a_file/picture.png"), ENOTDIR},
      {"", ENOENT},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Path);
    EXPECT_EQ(WriteWholeFile(item.Path, "bytes"), "cannot write " + item.Path + ": " + std::strerror(item.Reason));
  }
  EXPECT_EQ(Leftovers({"a_folder", "a_file"}), std::vector<std::string>());
  EXPECT_TRUE(fs::is_empty(Folder / "a_folder"));
}

// A device is written into, not replaced.
TEST_F(WholeFile, WritesIntoADevice) {
  EXPECT_EQ(WriteWholeFile("/dev/null", "bytes"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(WriteWholeFile("/dev/full", "bytes"), std::string("cannot write /dev/full: ") + std::strerror(ENOSPC));
}

// The limit on file size of `ulimit -f`: the system refuses the write with
// EFBIG once the signal it also sends is ignored, as the programs do.
TEST_F(WholeFile, AFileSizeLimitLeavesTheOldFile) {
  const std::string path = PathOf("picture.png");
  Put(path, "the old picture");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string problem = WriteWholeFile(path, Bytes(50000, 'c'));
    ::_exit(problem == "cannot write " + path + ": " + std::strerror(EFBIG) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Contents(path), "the old picture");
  EXPECT_EQ(Leftovers({"picture.png"}), std::vector<std::string>());
}

// A real full disk: a 12 KB tmpfs, where the system lets this process mount
// one (as root); elsewhere the injected writer above stands for it.
TEST_F(WholeFile, AFullDiskLeavesTheOldFile) {
  const fs::path disk = Folder / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=12k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const std::string path = (disk / "picture.png").string();
  Put(path, "the old picture");
  const std::string problem = WriteWholeFile(path, Bytes(40000, 'd'));
  const std::string kept = Contents(path);
  const bool onlyTheFile = std::distance(fs::directory_iterator(disk), fs::directory_iterator()) == 1;
  ::umount(disk.c_str());
  EXPECT_EQ(problem, "cannot write " + path + ": " + std::strerror(ENOSPC));
  EXPECT_EQ(kept, "the old picture");
  EXPECT_TRUE(onlyTheFile);
}

// Writers racing on one path: the file is always one of the two whole.
TEST_F(WholeFile, ConcurrentWritersLeaveOneWholeFile) {
  const std::string path = PathOf("picture.png");
  const std::string first = Bytes(300000, 'e');
  const std::string second = Bytes(100000, 'f');
  for (int round = 0; round < 20; ++round) {
    std::string problems[2];
    std::thread one([&] { problems[0] = WriteWholeFile(path, first); });
    std::thread two([&] { problems[1] = WriteWholeFile(path, second); });
    one.join();
    two.join();
    EXPECT_EQ(problems[0], "");
    EXPECT_EQ(problems[1], "");
    const std::string written = Contents(path);
    EXPECT_TRUE(written == first || written == second) << "round " << round << ": " << written.size() << " bytes";
  }
  EXPECT_EQ(Leftovers({"picture.png"}), std::vector<std::string>());
}

}  // namespace
