// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/Updater.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// Searches a source for the update and downloads it so that only a file with a valid signature
// reaches its final name. DownloadUpdate streams the file into a TPrivateTemp, closes it, fetches
// the signature into memory, verifies the bytes read back from disk and then renames. An early
// return lets the temporary's destructor delete the file.
TSearchResult SearchUpdate(TUpdateSource& source, const TUpdateConfig& config) {
  TSearchResult r;
  std::string listing;
  r.Connected = source.List(listing, r.Error);
  if (!r.Connected) return r;
  r.Entry = FindInListing(listing, config.FileName, config.Today);
  r.Newer = r.Entry && r.Entry->Date && UpdateIsNewer(config.ProgramDay, *r.Entry->Date);
  return r;
}

namespace {

// A file only this user can read, created new under a name nobody could
// have prepared (mkstemp: O_CREAT | O_EXCL, mode 0600).
class TPrivateTemp {
 public:
  explicit TPrivateTemp(const std::string& dir) {
    std::string pattern = dir + ".tafelschmiede-update-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated copy
    // of the pattern.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) path_ = name.data();
  }
  ~TPrivateTemp() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  bool Ok() const { return fd_ >= 0; }
  bool Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      ssize_t n = ::write(fd_, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  // Errors the system held back can surface at fsync or close, so both count. Clearing fd_ keeps
  // the destructor from closing it twice, while path_ stays set so that the file is still deleted
  // if a later step fails.
  bool Finish() {
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    return ok;
  }
  const std::string& Path() const { return path_; }
  // Moves the file to `target` and keeps it.
  bool MoveTo(const std::string& target) {
    if (::chmod(path_.c_str(), 0700) != 0 || std::rename(path_.c_str(), target.c_str()) != 0) return false;
    // An empty path tells the destructor to leave the file alone, now that it bears its final
    // name.
    path_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace

TDownloadResult DownloadUpdate(TUpdateSource& source, const TUpdateConfig& config,
                               const std::function<void(std::uint64_t)>& progress,
                               const std::atomic<bool>& cancel) {
  TDownloadResult r;
  // The temporary sits in the target folder, so the later rename stays within one file system and
  // replaces an older download in one step.
  TPrivateTemp temp(config.DownloadDir);
  if (!temp.Ok()) {
    r.Status = TDownloadStatus::WriteFailed;
    r.Error = std::strerror(errno);
    return r;
  }
  std::uint64_t written = 0;
  bool writeFailed = false, tooLarge = false;
  auto write = [&](const void* data, std::size_t size) {
    // The limit is tested before writing, so the file on disk never exceeds MaxBytes. The
    // assignment yields true, and its negation returns false to stop the fetch.
    if (written + size > config.MaxBytes) return !(tooLarge = true);
    if (!temp.Write(data, size)) return !(writeFailed = true);
    written += size;
    return true;
  };
  auto onProgress = [&](std::uint64_t bytes) {
    if (progress) progress(bytes);
    return !cancel.load();
  };
  TUpdateSource::TFetch f = source.Fetch(config.FileName, write, onProgress, r.Error);
  if (f == TUpdateSource::TFetch::Cancelled || cancel.load()) {
    r.Status = TDownloadStatus::Cancelled;
    return r;
  }
  // The source cannot tell why a write was refused, so the flag is asked before the general
  // failure below.
  if (writeFailed) {
    r.Status = TDownloadStatus::WriteFailed;
    return r;
  }
  if (f != TUpdateSource::TFetch::Ok || tooLarge) {
    r.Status = TDownloadStatus::Failed;
    return r;
  }
  if (!temp.Finish()) {
    r.Status = TDownloadStatus::WriteFailed;
    return r;
  }

  TBytes signature;
  auto sigWrite = [&](const void* data, std::size_t size) {
    // Caps what a server can make us hold in memory; the exact length of 64 is checked by
    // VerifySignature.
    if (signature.size() + size > 1024) return false;
    const auto* p = static_cast<const std::uint8_t*>(data);
    signature.insert(signature.end(), p, p + size);
    return true;
  };
  auto never = [&](std::uint64_t) { return !cancel.load(); };
  std::string sigError;
  TUpdateSource::TFetch sf = source.Fetch(SignatureName(config.FileName), sigWrite, never, sigError);
  if (sf == TUpdateSource::TFetch::Cancelled || cancel.load()) {
    r.Status = TDownloadStatus::Cancelled;
    return r;
  }
  // A missing or unreadable signature is as bad as a wrong one: nothing unsigned is kept.
  std::optional<TBytes> data = ReadWholeFile(temp.Path(), config.MaxBytes);
  if (sf != TUpdateSource::TFetch::Ok || !data || !VerifySignature(*data, signature, config.PublicKey)) {
    r.Status = TDownloadStatus::BadSignature;
    return r;
  }
  std::string target = config.DownloadDir + config.FileName;
  if (!temp.MoveTo(target)) {
    r.Status = TDownloadStatus::WriteFailed;
    r.Error = std::strerror(errno);
    return r;
  }
  r.Status = TDownloadStatus::Verified;
  r.Path = target;
  return r;
}
