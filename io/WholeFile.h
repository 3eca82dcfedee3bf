// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// Writes a file whole or not at all: the bytes go to a new file of a unique
// name in the target's folder, are flushed to the disk and then renamed over
// the target, so that a reader (or a second writer) sees the old file or the
// new one, never a part. Where the target is a symbolic link, the file it
// points to is replaced and the link stays a link. On any failure the new
// file is removed and the old one stays as it was.
//
// Returns empty on success, otherwise the file and the reason in the form
// "cannot write PATH: REASON" (the reason is the system's own text).
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// The same with the call that writes into the temporary file put in, so that
// a test can make it fail as a full disk would. It behaves as write(2):
// returns the bytes written, or -1 with errno set.
using TWriteCall = ssize_t (*)(int fileDescriptor, const void* bytes, std::size_t count);
std::string WriteWholeFile(const std::string& path, std::string_view bytes, TWriteCall write);

// The same with the call that flushes the temporary file and then the
// folder to the disk put in too, so that a test can see both flushed and
// make them fail as a failing disk would. It behaves as fsync(2): returns 0,
// or -1 with errno set.
using TSyncCall = int (*)(int fileDescriptor);
std::string WriteWholeFile(const std::string& path, std::string_view bytes, TWriteCall write, TSyncCall sync);
