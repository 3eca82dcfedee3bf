// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// The most links followed before giving up, as the kernel does (ELOOP).
constexpr int MostLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at, which need not exist yet.
// Returns false with errno set when a link cannot be read or the chain is
// too long.
bool FollowLinks(std::string& path) {
  for (int hop = 0; hop < MostLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return false;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

// Creates a new file of a unique name beside `target`, as mkstemp would, but
// with the mode a plain new file gets (0666 less the umask), so that the
// result looks as if the file had been written in place.
int CreateTemporary(const std::string& target, std::string& temporary) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::string prefix = FolderOf(target) + "/." + NameOf(target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = prefix;
    for (int i = 0; i < 8; ++i) temporary += Letters[random() % (sizeof Letters - 1)];
    temporary += ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0 || errno != EEXIST) return file;
  }
  return -1;
}

bool WriteAll(int file, std::string_view bytes, TWriteCall write) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    // A write that takes nothing and gives no reason is a full disk.
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// An existing target keeps its permissions.
bool KeepMode(int file, const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return true;
  return ::fchmod(file, status.st_mode & 07777) == 0;
}

// The rename is on the disk only once the folder is; a folder that cannot be
// opened or flushed (some file systems refuse) does not undo the write.
void FlushFolder(const std::string& folder, TSyncCall sync) {
  const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  sync(handle);
  ::close(handle);
}

// A device or a pipe (/dev/stdout, a terminal) cannot be replaced, only
// written into.
bool IsStream(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool WriteIntoStream(const std::string& path, std::string_view bytes, TWriteCall write) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool written = WriteAll(file, bytes, write);
  const int writeError = errno;
  const bool closed = ::close(file) == 0;
  if (!written) errno = writeError;
  return written && closed;
}

}  // namespace

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  return WriteWholeFile(path, bytes, &::write);
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes, TWriteCall write) {
  return WriteWholeFile(path, bytes, write, &::fsync);
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes, TWriteCall write, TSyncCall sync) {
  const auto failure = [&path](int error) { return "cannot write " + path + ": " + std::strerror(error); };
  if (path.empty()) return failure(ENOENT);
  if (IsStream(path)) return WriteIntoStream(path, bytes, write) ? std::string() : failure(errno);
  std::string target = path;
  if (!FollowLinks(target)) return failure(errno);

  std::string temporary;
  const int file = CreateTemporary(target, temporary);
  if (file < 0) return failure(errno);
  const bool written = WriteAll(file, bytes, write) && KeepMode(file, target) && sync(file) == 0;
  const int writeError = errno;
  const bool closed = ::close(file) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    return failure(!written ? writeError : closeError);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return failure(renameError);
  }
  FlushFolder(FolderOf(target), sync);
  return {};
}
