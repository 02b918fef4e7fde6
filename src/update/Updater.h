// SPDX-License-Identifier: GPL-3.0-or-later
// The update check over an abstract update source: search the server's
// listing for the update file, download it and its signature into a private
// temporary file, and move it into place only once the signature holds.
// Nothing here starts a program; the window does that after its normal close.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "update/UpdateListing.h"
#include "update/UpdateSignature.h"

// Where the update comes from (the network client, or a test's fake).
class TUpdateSource {
 public:
  enum class TFetch { Ok, Failed, Cancelled };
  using TWrite = std::function<bool(const void* data, std::size_t size)>;  // false stops
  using TProgress = std::function<bool(std::uint64_t bytes)>;              // false cancels
  virtual ~TUpdateSource() = default;
  // The update folder's listing; false when the server cannot be reached.
  virtual bool List(std::string& listing, std::string& error) = 0;
  virtual TFetch Fetch(const std::string& name, const TWrite& write, const TProgress& progress,
                       std::string& error) = 0;
};

struct TUpdateConfig {
  std::string FileName;  // the update file in the server's folder
  TCalendarDay ProgramDay;
  TCalendarDay Today;
  TBytes PublicKey;         // 32 bytes, Ed25519
  std::string DownloadDir;  // where the verified file is put, ends in '/'
  std::uint64_t MaxBytes = std::uint64_t(1) << 30;
};

struct TSearchResult {
  bool Connected = false;
  std::string Error;
  std::optional<TListingEntry> Entry;  // set when the listing names the file
  bool Found() const { return Entry.has_value(); }
  // Found with a readable date later than the program's.
  bool Newer = false;
};

enum class TDownloadStatus { Verified, Cancelled, NoConnection, Failed, BadSignature, WriteFailed };
struct TDownloadResult {
  TDownloadStatus Status = TDownloadStatus::Failed;
  std::string Path;  // the verified file, when Verified
  std::string Error;
};

TSearchResult SearchUpdate(TUpdateSource& source, const TUpdateConfig& config);
// `progress` gets the byte count; `cancel` is polled during the transfer.
TDownloadResult DownloadUpdate(TUpdateSource& source, const TUpdateConfig& config,
                               const std::function<void(std::uint64_t)>& progress,
                               const std::atomic<bool>& cancel);

// The signature file that belongs to an update file.
inline std::string SignatureName(const std::string& fileName) { return fileName + ".sig"; }
