// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ShellTestApp.h"
#include <fstream>

#include "foundation/Geometry.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "shell/IUpdater.h"
#include "update/UpdateTestUtil.h"

namespace {

class IUpdaterTest : public ::testing::Test {
 protected:
  TTestKey key;
  TTempDir dir;
  ScriptedPrompts prompts;
  TFakeSource* source = nullptr;  // owned by the dialog once made
  std::string program = "#!/bin/sh\necho updated\n";
  std::vector<QString> opened;
  int oldSprache = Sprache;

  void SetUp() override {
    ShellTestApp();
    SetAppPrompts(&prompts);
    Sprache = 1;
  }
  void TearDown() override {
    SetAppPrompts(nullptr);
    Sprache = oldSprache;
  }
  TUpdaterSetup Setup(bool portable, const std::string& listingDay = "03-15-08") {
    TUpdaterSetup s;
    s.Config.FileName = kUpdateFileName;
    s.Config.ProgramDay = {2008, 3, 14};
    s.Config.Today = {2026, 12, 21};
    s.Config.PublicKey = key.Public();
    s.Config.DownloadDir = dir.Path();
    s.Portable = portable;
    s.OpenFolder = [this](const QString& f) { opened.push_back(f); };
    std::string listing = listingDay + "  10:20AM             1234567 " + kUpdateFileName + "\r\n";
    TBytes sig = key.Sign(BytesOf(program));
    std::map<std::string, std::string> files{{kUpdateFileName, program},
                                             {std::string(kUpdateFileName) + ".sig", std::string(sig.begin(), sig.end())}};
    s.MakeSource = [this, listing, files](const std::atomic<bool>*) {
      auto f = std::make_unique<TFakeSource>();
      f->Listing = listing;
      f->Files = files;
      source = f.get();
      return f;
    };
    return s;
  }
  static void SearchAndWait(TIUpdater& d) {
    d.Search();
    EXPECT_FALSE(d.SearchButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.SearchButton()->isEnabled(); }, 5000));
  }
};

TEST_F(IUpdaterTest, ANewerUpdateIsRecommendedAndStartedOnlyThroughTheWindowsClose) {
  TIUpdater d(nullptr, Setup(true), true);
  EXPECT_FALSE(d.UpdateButton()->isEnabled());
  SearchAndWait(d);
  EXPECT_EQ(d.StatusLine()->text(), "Update recommended!");
  EXPECT_EQ(d.StatusLine()->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
  EXPECT_EQ(d.UpdateDateLabel()->text(), "03/15/2008");
  EXPECT_EQ(d.SizeLabel()->text(), "1206 kB");
  ASSERT_TRUE(d.UpdateButton()->isEnabled());
  EXPECT_TRUE(d.UpdateInfo());

  prompts.answers = {TAnswer::Yes};
  QSignalSpy start(&d, &TIUpdater::ExitAndStart), done(&d, &TIUpdater::DownloadFinished);
  d.StartDownload();
  // While it runs only Cancel is offered.
  EXPECT_TRUE(d.CancelButton()->isEnabled());
  EXPECT_FALSE(d.SearchButton()->isEnabled() || d.UpdateButton()->isEnabled() || d.CloseButton()->isEnabled());
  ASSERT_TRUE(done.wait(5000));
  ASSERT_EQ(start.count(), 1);
  EXPECT_EQ(start[0][0].toString().toStdString(), dir.Path() + kUpdateFileName);
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].text, "Exit program and start update?");
  EXPECT_TRUE(d.CloseButton()->isEnabled());
  EXPECT_FALSE(d.CancelButton()->isEnabled());
}

TEST_F(IUpdaterTest, AnUpdateOfTheProgramsOwnDayIsUpToDate) {
  TIUpdater d(nullptr, Setup(true, "03-14-08"), false);
  SearchAndWait(d);
  EXPECT_EQ(d.StatusLine()->text(), "+++ up-to-date +++");
  EXPECT_EQ(d.StatusLine()->palette().color(QPalette::Window), QColor(0xB3, 0xFF, 0xB3));
}

TEST_F(IUpdaterTest, ATamperedDownloadIsReportedAndNothingIsStarted) {
  TIUpdater d(nullptr, Setup(true), true);
  SearchAndWait(d);
  source->Files[kUpdateFileName][3] ^= 1;
  QSignalSpy start(&d, &TIUpdater::ExitAndStart), done(&d, &TIUpdater::DownloadFinished);
  d.StartDownload();
  ASSERT_TRUE(done.wait(5000));
  EXPECT_EQ(start.count(), 0);
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Error);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(IUpdaterTest, AnInstalledPackageOnlyReportsTheSavedUpdate) {
  TIUpdater d(nullptr, Setup(false), true);
  SearchAndWait(d);
  QSignalSpy start(&d, &TIUpdater::ExitAndStart), done(&d, &TIUpdater::DownloadFinished);
  d.StartDownload();
  ASSERT_TRUE(done.wait(5000));
  EXPECT_EQ(start.count(), 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toStdString(), dir.Path());
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + kUpdateFileName));
}

TEST_F(IUpdaterTest, NoServerShowsTheConnectionErrorOnce) {
  TUpdaterSetup s = Setup(true);
  auto make = s.MakeSource;
  s.MakeSource = [make](const std::atomic<bool>* c) {
    auto src = make(c);
    static_cast<TFakeSource*>(src.get())->Reachable = false;
    return src;
  };
  TIUpdater d(nullptr, s, true);
  SearchAndWait(d);
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].text, "Can´t connect to the server.");
  EXPECT_FALSE(d.UpdateButton()->isEnabled());
  EXPECT_EQ(d.SizeLabel()->text(), "???");
}

class TClosingWindow : public QMainWindow {
 public:
  bool keepOpen = false;
  void closeEvent(QCloseEvent* e) override {
    if (keepOpen) e->ignore();
    else e->accept();
  }
};

TEST(IUpdaterClose, ACancelledCloseStartsNothing) {
  ShellTestApp();
  TClosingWindow w;
  w.show();
  std::vector<QString> started;
  auto start = [&](const QString& p) {
    started.push_back(p);
    return true;
  };
  w.keepOpen = true;
  EXPECT_FALSE(CloseAndStartUpdate(&w, "/x/update", start));
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(w.isVisible());
  w.keepOpen = false;
  EXPECT_TRUE(CloseAndStartUpdate(&w, "/x/update", start));
  EXPECT_EQ(started, std::vector<QString>{"/x/update"});
}

}  // namespace

namespace {

TEST(IUpdaterStart, WithNoServerTheStartShowsTheConnectionErrorOnce) {
  ShellTestApp();
  TTempDir user;
  std::filesystem::create_directories(user.Path() + "Settings");
  std::ofstream(user.Path() + "Settings/Designer.INI") << "[Tafelschmiede]\nUpdateServer=127.0.0.1:1\n";
  SetUserDirForTests(user.Path());
  ScriptedPrompts prompts;
  SetAppPrompts(&prompts);
  QMainWindow w;
  bool off = false, on = true;
  StartSilentUpdateCheck(&w, off);
  StartSilentUpdateCheck(&w, on);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.log.empty(); }, 20000));
  QTest::qWait(200);
  ASSERT_EQ(prompts.log.size(), 1u);
  EXPECT_EQ(prompts.log[0].kind, TPromptKind::Error);
  SetAppPrompts(nullptr);
  SetUserDirForTests("");
}

}  // namespace
