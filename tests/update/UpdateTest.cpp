// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "UpdateTestUtil.h"
#include "update/Updater.h"

namespace {

const std::string kName = "Tafelschmiede30-Update-x86_64.AppImage";
const TCalendarDay kToday{2026, 12, 21};

TEST(UpdateListing, ReadsTheColumnsOfBothListingForms) {
  struct Case {
    std::string line;
    std::optional<TCalendarDay> date;
    std::optional<std::uint64_t> size;
  } cases[] = {
      {"03-15-08  10:20AM              1234567 " + kName, TCalendarDay{2008, 3, 15}, 1234567},
      {"03-15-08  10:20AM              1234567 " + kName + "\r", TCalendarDay{2008, 3, 15}, 1234567},
      {"-rw-r--r--   1 ftp      ftp       1234567 Mar 15  2008 " + kName, TCalendarDay{2008, 3, 15}, 1234567},
      // A time instead of the year: within the last twelve months.
      {"-rw-r--r--   1 ftp ftp 99 Dec 01 10:20 " + kName, TCalendarDay{2026, 12, 1}, 99},
      {"-rw-r--r--   1 ftp ftp 99 Dec 30 10:20 " + kName, TCalendarDay{2025, 12, 30}, 99},
      // Found, but unreadable: "???" instead of an exception.
      {"13-45-08  10:20AM              12x4567 " + kName, std::nullopt, std::nullopt},
      {"-rw-r--r--   1 ftp ftp 18446744073709551616 Foo 15 2008 " + kName, std::nullopt, std::nullopt},
      {"modified=20080315;size=1234567; " + kName, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto e = ParseListingLine(c.line, kName, kToday);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Date, c.date);
    EXPECT_EQ(e->Size, c.size);
  }
  EXPECT_EQ(SizeText(1234567), "1206 kB");
  EXPECT_EQ(SizeText(std::nullopt), "???");
  EXPECT_EQ(DateText(TCalendarDay{2008, 3, 15}, 0), "15.03.2008");
  EXPECT_EQ(DateText(std::nullopt, 1), "???");
}

TEST(UpdateListing, TakesOnlyALineThatNamesTheFileExactly) {
  const std::string listing =
      "03-15-08  10:20AM                  10 evil-" + kName + "\r\n" +
      "03-15-08  10:20AM                  11 " + kName + ".old\r\n" +
      "03-16-08  10:20AM       <DIR>          UPDATE\r\n" +
      "short\r\n" +
      "\r\n" +
      "03-17-08  10:20AM                  12 " + "TAFELSCHMIEDE30-update-X86_64.appimage" + "\r\n";
  auto e = FindInListing(listing, kName, kToday);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->Size, 12u);
  EXPECT_EQ(e->Date, (TCalendarDay{2008, 3, 17}));
  EXPECT_FALSE(FindInListing("03-15-08  10:20AM  10 other.bin\n", kName, kToday).has_value());
}

TEST(UpdateListing, TheSameDayIsUpToDate) {
  EXPECT_FALSE(UpdateIsNewer({2008, 3, 15}, {2008, 3, 15}));
  EXPECT_TRUE(UpdateIsNewer({2008, 3, 15}, {2008, 3, 16}));
  EXPECT_TRUE(UpdateIsNewer({2008, 12, 31}, {2009, 1, 1}));
  EXPECT_FALSE(UpdateIsNewer({2009, 1, 1}, {2008, 12, 31}));
}

TEST(UpdateSignature, HoldsOnlyForTheSignedBytesAndTheRightKey) {
  TTestKey key, other;
  TBytes data = BytesOf("the update program");
  TBytes sig = key.Sign(data);
  EXPECT_TRUE(VerifySignature(data, sig, key.Public()));
  TBytes tampered = data;
  tampered[3] ^= 1;
  EXPECT_FALSE(VerifySignature(tampered, sig, key.Public()));
  EXPECT_FALSE(VerifySignature(TBytes(data.begin(), data.end() - 1), sig, key.Public()));
  EXPECT_FALSE(VerifySignature(data, TBytes(sig.begin(), sig.end() - 1), key.Public()));
  EXPECT_FALSE(VerifySignature(data, sig, other.Public()));
  EXPECT_FALSE(VerifySignature(data, TBytes(64, 0), key.Public()));
  EXPECT_EQ(PublicKeyFromHex("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF")->at(31), 0xFF);
  EXPECT_FALSE(PublicKeyFromHex("0011").has_value());
  EXPECT_FALSE(PublicKeyFromHex(std::string(63, '0') + "g").has_value());
}

class UpdateDownload : public ::testing::Test {
 protected:
  TTestKey key;
  TTempDir dir;
  TFakeSource source;
  TUpdateConfig config;
  std::atomic<bool> cancel{false};
  const std::string program = std::string("#!/bin/sh\necho new version\n") + std::string(100, 'x');

  void SetUp() override {
    config.FileName = kName;
    config.ProgramDay = {2008, 3, 14};
    config.Today = kToday;
    config.PublicKey = key.Public();
    config.DownloadDir = dir.Path();
    source.Listing = "03-15-08  10:20AM                 128 " + kName + "\r\n";
    source.Files[kName] = program;
    TBytes sig = key.Sign(BytesOf(program));
    source.Files[kName + ".sig"] = std::string(sig.begin(), sig.end());
  }
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename());
    return names;
  }
};

TEST_F(UpdateDownload, SearchFindsTheNewerUpdateOrSaysWhyNot) {
  TSearchResult r = SearchUpdate(source, config);
  EXPECT_TRUE(r.Connected);
  ASSERT_TRUE(r.Found());
  EXPECT_TRUE(r.Newer);
  config.ProgramDay = {2008, 3, 15};
  EXPECT_FALSE(SearchUpdate(source, config).Newer);
  source.Listing = "03-15-08  10:20AM  128 not-the-update\r\n";
  EXPECT_FALSE(SearchUpdate(source, config).Found());
  source.Reachable = false;
  r = SearchUpdate(source, config);
  EXPECT_FALSE(r.Connected);
  EXPECT_EQ(r.Error, "no route to host");
}

TEST_F(UpdateDownload, AVerifiedFileIsMovedIntoPlaceAndOnlyItsOwnerMayUseIt) {
  std::uint64_t last = 0;
  TDownloadResult r = DownloadUpdate(source, config, [&](std::uint64_t b) { last = b; }, cancel);
  ASSERT_EQ(r.Status, TDownloadStatus::Verified) << r.Error;
  EXPECT_EQ(r.Path, dir.Path() + kName);
  EXPECT_EQ(last, program.size());
  std::ifstream in(r.Path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), program);
  struct stat st {};
  ASSERT_EQ(::stat(r.Path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{kName});
}

TEST_F(UpdateDownload, NothingUnverifiedIsLeftBehind) {
  struct Case {
    const char* what;
    std::function<void(TFakeSource&, TUpdateConfig&)> spoil;
    TDownloadStatus status;
  } cases[] = {
      {"tampered", [](TFakeSource& s, TUpdateConfig&) { s.Files[kName][5] ^= 1; }, TDownloadStatus::BadSignature},
      {"truncated", [](TFakeSource& s, TUpdateConfig&) { s.Files[kName].pop_back(); }, TDownloadStatus::BadSignature},
      {"no signature", [](TFakeSource& s, TUpdateConfig&) { s.Files.erase(kName + ".sig"); },
       TDownloadStatus::BadSignature},
      {"wrong key", [](TFakeSource&, TUpdateConfig& c) { c.PublicKey = TTestKey().Public(); },
       TDownloadStatus::BadSignature},
      {"too large", [](TFakeSource&, TUpdateConfig& c) { c.MaxBytes = 50; }, TDownloadStatus::Failed},
      {"missing", [](TFakeSource& s, TUpdateConfig&) { s.Files.erase(kName); }, TDownloadStatus::Failed},
      {"offline", [](TFakeSource& s, TUpdateConfig&) { s.Reachable = false; }, TDownloadStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.spoil(source, config);
    TDownloadResult r = DownloadUpdate(source, config, nullptr, cancel);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_TRUE(r.Path.empty());
    EXPECT_TRUE(FilesInDir().empty());
  }
}

TEST_F(UpdateDownload, CancelStopsTheTransferAndKeepsNothing) {
  // An older copy of the update stays as it was.
  std::ofstream(dir.Path() + kName) << "old";
  TDownloadResult r = DownloadUpdate(source, config, [&](std::uint64_t b) { cancel = b >= 20; }, cancel);
  EXPECT_EQ(r.Status, TDownloadStatus::Cancelled);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{kName});
  std::ifstream in(dir.Path() + kName);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(UpdateDownload, AFolderThatCannotBeWrittenIsAWriteFailure) {
  config.DownloadDir = dir.Path() + "missing/";
  EXPECT_EQ(DownloadUpdate(source, config, nullptr, cancel).Status, TDownloadStatus::WriteFailed);
}

}  // namespace
