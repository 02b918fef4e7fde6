// SPDX-License-Identifier: GPL-3.0-or-later
// The update dialog: the program's date against the update on the server,
// download with progress and cancel, and the start of a verified update
// after the main window's normal close.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "update/Updater.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TCommandTable;
class QMainWindow;

// The update file of this platform in the server's folder.
inline constexpr const char* kUpdateFileName = "Tafelschmiede30-Update-x86_64.AppImage";

// What the dialog needs from its surroundings; tests give their own source.
struct TUpdaterSetup {
  TUpdateConfig Config;
  // The source polls `cancel` while it connects and transfers.
  std::function<std::unique_ptr<TUpdateSource>(const std::atomic<bool>* cancel)> MakeSource;
  // A portable install replaces itself; an installed package only reports.
  bool Portable = false;
  // Shows the folder of a saved update (the desktop's file manager).
  std::function<void(const QString& folder)> OpenFolder;
};
// The setup from the settings file and the running program.
TUpdaterSetup UpdaterSetupFromSettings();

class TIUpdater : public QDialog {
  Q_OBJECT
 public:
  TIUpdater(QWidget* parent, TUpdaterSetup setup, bool updateInfo);
  ~TIUpdater() override;

  void Search();
  void StartDownload();
  void CancelDownload();
  // Shows a finished search (the silent check at start hands its result over).
  void ShowResult(const TSearchResult& r);
  bool UpdateInfo() const;
  bool Busy() const { return worker_.joinable() && !done_; }

  QPushButton* SearchButton() const { return search_; }
  QPushButton* UpdateButton() const { return update_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* CloseButton() const { return close_; }
  QLabel* StatusLine() const { return status_; }
  QLabel* UpdateDateLabel() const { return updateDate_; }
  QLabel* SizeLabel() const { return size_; }
  QProgressBar* Progress() const { return progress_; }

 signals:
  // A verified update waits at `path`: the window closes normally and starts it.
  void ExitAndStart(const QString& path);
  void DownloadFinished(int status);

 private:
  void Run(std::function<void()> job);
  void Finished(const TDownloadResult& r);
  void SetBusy(bool busy);

  TUpdaterSetup setup_;
  std::unique_ptr<TUpdateSource> source_;
  std::thread worker_;
  std::atomic<bool> cancel_flag_{false};
  std::atomic<bool> done_{true};
  bool found_ = false;
  std::uint64_t expected_ = 0;  // the listed size, 0 when unknown
  QLabel* programDate_;
  QLabel* updateDate_;
  QLabel* size_;
  QLabel* status_;
  QCheckBox* info_;
  QProgressBar* progress_;
  QPushButton* search_;
  QPushButton* update_;
  QPushButton* cancel_;
  QPushButton* close_;
};

// Help → internet update, and the silent check at start when "UpdateInfo" is
// on: it shows the dialog only when a newer update exists, and a connection
// error once. `updateInfo` is the window's copy of the setting.
void AttachUpdater(QMainWindow* window, TCommandTable& commands, bool& updateInfo);
void StartSilentUpdateCheck(QMainWindow* window, bool& updateInfo);
// Closes `window` the normal way (save prompt, settings); only when that goes
// through is the update at `path` started, with an argument list and no shell.
// Returns whether it was started.
bool CloseAndStartUpdate(QMainWindow* window, const QString& path,
                         const std::function<bool(const QString& program)>& start = {});
