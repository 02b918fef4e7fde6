// SPDX-License-Identifier: GPL-3.0-or-later
// How the program touches files on disk, for every file it writes or reads.
//
// Writing replaces a file whole or not at all: the bytes go into a temporary
// file beside the target, created exclusively under a fresh name (a link
// planted at that name is never followed), with the old file's owner and
// permissions (or the umask's default for a new file); it is flushed to the
// disk and renamed over the target, and the folder is flushed after it. A
// failure at any step removes the temporary file and leaves the old file as it
// was, so a full disk or a power cut leaves the old or the new file, never a
// part of one. Saving through a link replaces the file the link points to.
//
// Reading opens regular files only: a named pipe, a device or a folder is
// refused at once instead of blocking the program or reading nonsense.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// An error number of our own beside the system's: the path names a pipe, a
// device, a socket or a folder where a regular file is needed.
inline constexpr int kErrNotRegularFile = 0x7F000001;

// What an error number means, in the user's language.
std::string FileErrorText(int err);

class TSafeFile {
 public:
  // The varying part of each temporary name: random unless a test chooses.
  using TNameSource = std::function<std::string()>;
  TSafeFile() = default;
  explicit TSafeFile(TNameSource names) : names_(std::move(names)) {}
  ~TSafeFile();  // a file not committed is discarded
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  // Starts replacing `path`: creates the temporary file. False when that is
  // not possible (Errno() says why); the target is untouched either way.
  bool Open(const std::string& path);
  // Appends n bytes. After the first failure every call fails.
  bool Write(const void* data, std::size_t n);
  // Flushes the temporary file to the disk and renames it over the target.
  // False: the temporary file is gone and the target is as it was.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  bool Failed() const { return err_ != 0; }
  int Errno() const { return err_; }
  std::string ErrorText() const { return FileErrorText(err_); }
  // The file that is replaced: the path itself, or where its link points.
  const std::string& Target() const { return target_; }
  const std::string& TempName() const { return tmp_; }

 private:
  bool Fail(int err);
  TNameSource names_;
  int fd_ = -1;
  int err_ = 0;
  std::string target_, tmp_;
};

// Writes `bytes` as the whole new content of `path`. 0 when done, else the
// error number of the first failure (the old file is then unchanged).
int SaveFileSafely(const std::string& path, std::string_view bytes);

// Opens `path` for reading if it is a regular file, without blocking on a
// pipe or a device. Returns the descriptor, or -1 with `err` set
// (kErrNotRegularFile for anything that is not a regular file).
int OpenRegularFile(const std::string& path, int& err);

// Reads the whole regular file into `out`. 0 when done, else the error number.
int ReadRegularFile(const std::string& path, std::string& out);
