// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files written for the export command: what a failure leaves behind.
#include "shell/canvas/PictureWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <filesystem>

#include "document/Frontplatte.h"
#include "objects/Bt_Rechteck.h"

namespace fs = std::filesystem;

namespace {
class PictureWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Sprache, Sprache = 1;
    fs::remove_all(dir_), fs::create_directories(dir_);
    p_.SetPanelSize(30000, 30000);  // 600 x 600 mm
    auto r = std::make_unique<TRechteck>();
    for (TWorldPoint q : {TWorldPoint{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}) r->AddNode(q);
    rect_ = p_.AddObject(std::move(r));
  }
  void TearDown() override {
    Sprache = saved_;
    fs::remove_all(dir_);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_ = fs::temp_directory_path() /
                  ("picwriter_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TPlatine p_;
  TBauteil* rect_ = nullptr;
  int saved_ = 0;
};
}  // namespace

TEST_F(PictureWriter, BitmapTooLargeForMemoryIsAMessage) {
  // Far more pixels than any memory holds: the allocation fails and is reported.
  for (TExportFormat f : {efBMP, efJPG}) {
    const std::string file = File("huge." + ExportExtension(f));
    const std::string err = WritePicture(p_, {f, 200000, false, true}, file);
    EXPECT_NE(err.find("Not enough memory"), std::string::npos) << err;
    EXPECT_NE(err.find("4724409 x 4724409"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(file));
  }
}

TEST_F(PictureWriter, FailuresWriteNothing) {
  // A folder that does not exist, for every format.
  for (int f = 0; f < kExportFormats; ++f) {
    SCOPED_TRACE(f);
    const std::string file = File("missing/x." + ExportExtension(TExportFormat(f)));
    EXPECT_FALSE(WritePicture(p_, {TExportFormat(f), 20, false, true}, file).empty());
    EXPECT_FALSE(fs::exists(file));
  }
  // Only the selection, with nothing selected.
  EXPECT_EQ(WritePicture(p_, {efBMP, 20, true, true}, File("sel.BMP")), NothingToExportText());
  EXPECT_FALSE(fs::exists(File("sel.BMP")));
}

TEST_F(PictureWriter, SelectionPictureCoversTheSelection) {
  p_.SetSelected(rect_, true);
  ASSERT_EQ(WritePicture(p_, {efBMP, 254, true, true}, File("sel.BMP")), "");
  QImage img(QString::fromStdString(File("sel.BMP")));
  // The selection's bounds (the rectangle and its margin) at 10 pixels a millimetre.
  const TWorldRect b = p_.SelectionBounds(true);
  EXPECT_GE(b.Right - b.Left, 1000);
  EXPECT_EQ(img.width(), Round((b.Right - b.Left) / 5));
  EXPECT_EQ(img.height(), Round((b.Bottom - b.Top) / 5));
  EXPECT_EQ(img.dotsPerMeterX(), 10000);
}
