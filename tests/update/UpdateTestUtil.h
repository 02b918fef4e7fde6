// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away Ed25519 key pair and signing for the update tests.
#pragma once

#include <openssl/evp.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "update/Updater.h"

// Gives update tests a signing key, a scratch folder and an in-memory update source. A test can
// sign bytes with the generated key and hand the matching public key to the verifying side. The
// source serves its public fields, so a test sets these before List or Fetch runs.
class TTestKey {
 public:
  TTestKey() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key_);
    EVP_PKEY_CTX_free(ctx);
  }
  ~TTestKey() { EVP_PKEY_free(key_); }
  TBytes Public() const {
    TBytes out(32);
    std::size_t n = out.size();
    EVP_PKEY_get_raw_public_key(key_, out.data(), &n);
    return out;
  }
  TBytes Sign(const TBytes& data) const {
    TBytes sig(64);
    std::size_t n = sig.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest stays null because Ed25519 does its own hashing; it also needs the one-shot
    // EVP_DigestSign rather than piecewise updates.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(ctx, sig.data(), &n, data.data(), data.size());
    EVP_MD_CTX_free(ctx);
    return sig;
  }

 private:
  EVP_PKEY* key_ = nullptr;
};

inline TBytes BytesOf(const std::string& s) { return TBytes(s.begin(), s.end()); }

// A fresh folder under the system's temporary folder, removed at the end.
class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tafel-update-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer.
    path_ = ::mkdtemp(pattern.data());
    path_ += "/";
  }
  ~TTempDir() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Files by name; a name that is missing fails; a listing or nothing.
class TFakeSource : public TUpdateSource {
 public:
  bool Reachable = true;
  std::string Listing;
  std::map<std::string, std::string> Files;
  // Must stay above zero, or Fetch would never advance through a non-empty file.
  std::size_t ChunkSize = 7;
  bool List(std::string& listing, std::string& error) override {
    if (!Reachable) error = "no route to host";
    listing = Listing;
    return Reachable;
  }
  TFetch Fetch(const std::string& name, const TWrite& write, const TProgress& progress, std::string& error) override {
    auto it = Files.find(name);
    if (!Reachable || it == Files.end()) return TFetch::Failed;
    const std::string& s = it->second;
    // With chunks of 7, a 17-byte file is written as 7, 7 and 3 bytes, with progress totals 7, 14
    // and 17. An empty file returns Ok without calling either callback.
    for (std::size_t at = 0; at < s.size(); at += ChunkSize) {
      if (!write(s.data() + at, std::min(ChunkSize, s.size() - at))) return TFetch::Failed;
      if (!progress(std::min(at + ChunkSize, s.size()))) return TFetch::Cancelled;
    }
    return TFetch::Ok;
  }
};

