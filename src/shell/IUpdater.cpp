// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/IUpdater.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "document/Commands.h"
#include "foundation/IniFile.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "foundation/SettingsKeys.h"
#include "foundation/Texts.h"
#include "shell/QtText.h"
#include "update/CurlUpdateSource.h"

namespace {

namespace tx {
constexpr Text3 Caption{"Internet-Update", "Internet update", "Mise à jour par Internet"};
constexpr Text3 BoxCaption{"Update", "Update", "Mise à jour"};
constexpr Text3 ProgramDate{"Aktuelle Version vom:", "Current version from:", "Version actuelle du :"};
constexpr Text3 UpdateDate{"Verfügbares Update vom:", "Available update from:", "Mise à jour disponible du :"};
constexpr Text3 FileSize{"Dateigröße:", "Filesize:", "Taille du fichier :"};
constexpr Text3 Recommended{"Aktualisierung empfohlen!", "Update recommended!", "Mise à jour recommandée !"};
constexpr Text3 UpToDate{"+++ aktuell +++", "+++ up-to-date +++", "+++ à jour +++"};
constexpr Text3 AutoInfo{"Au&tomatische Benachrichtigung", "Au&tomatic notification", "Notification au&tomatique"};
constexpr Text3 SearchBtn{"Nach Update &suchen...", "&Search for update...", "&Rechercher une mise à jour..."};
constexpr Text3 UpdateBtn{"&Update starten...", "Start &update...", "Lancer la mise à &jour..."};
constexpr Text3 CancelBtn{"&Abbrechen", "C&ancel", "&Annuler"};
constexpr Text3 CloseBtn{"Schl&ießen", "&Close", "&Fermer"};
constexpr Text3 NoConnection{"Es kann keine Verbindung zum Server aufgebaut werden.", "Can´t connect to the server.",
                             "Impossible de se connecter au serveur."};
constexpr Text3 DownloadFailed{"Das Update konnte nicht geladen werden:\n%1",
                               "The update could not be downloaded:\n%1",
                               "La mise à jour n'a pas pu être téléchargée :\n%1"};
constexpr Text3 BadSignature{
    "Das geladene Update trägt keine gültige Signatur des Herausgebers und wurde gelöscht.",
    "The downloaded update does not carry a valid signature of the publisher and was deleted.",
    "La mise à jour téléchargée ne porte pas de signature valide de l'éditeur ; elle a été supprimée."};
constexpr Text3 WriteFailed{"Das Update kann nicht in %1 gespeichert werden:\n%2",
                            "The update cannot be saved in %1:\n%2",
                            "La mise à jour ne peut pas être enregistrée dans %1 :\n%2"};
constexpr Text3 ExitAndStart{"Programm beenden und Update starten?", "Exit program and start update?",
                             "Quitter le programme et lancer la mise à jour ?"};
constexpr Text3 SavedForPackage{
    "Das Update wurde geprüft und als\n%1\ngespeichert. Das Programm wurde mit der Paketverwaltung installiert; "
    "bitte aktualisieren Sie es dort oder starten Sie das Update von diesem Ordner aus.",
    "The update was verified and saved as\n%1\nThis program was installed by the package manager: update it "
    "there, or start the update from this folder.",
    "La mise à jour a été vérifiée et enregistrée sous\n%1\nCe programme a été installé par le gestionnaire de "
    "paquets : mettez-le à jour par celui-ci, ou lancez la mise à jour depuis ce dossier."};
constexpr Text3 Password{"Kennwort für %1:", "Password for %1:", "Mot de passe pour %1 :"};
constexpr Text3 Command{"&Internet-Update...", "&Internet update...", "Mise à jour par &Internet..."};
}  // namespace tx

// Asked when a configured account needs it; kept for this run only.
std::string& SessionPassword() {
  static std::string password;
  return password;
}

QString DateLabel(std::optional<TCalendarDay> d) { return QString::fromStdString(DateText(d, Sprache)); }

void ShowError(QWidget*, const QString& text) {
  AppPrompts().Message(Tr(tx::BoxCaption), text.toStdString(), TPromptKind::Error);
}

}  // namespace

TUpdaterSetup UpdaterSetupFromSettings() {
  TUpdaterSetup s;
  const IniFile& ini = Settings();
  s.Config.FileName = kUpdateFileName;
  s.Config.Today = Today();
  s.Config.ProgramDay = FileDay(QCoreApplication::applicationFilePath().toStdString()).value_or(s.Config.Today);
  // No usable key means no update is ever taken as verified.
  s.Config.PublicKey = PublicKeyFromHex(ReadSettingString(ini, kProductSection, "UpdateKey")).value_or(TBytes{});
  // A portable install (its settings beside the program) replaces itself; an
  // installed package belongs to the package manager.
  s.Portable = UserDir() == ProgramDir() && QFileInfo(QString::fromStdString(ProgramDir())).isWritable();
  s.Config.DownloadDir = s.Portable ? ProgramDir() : UserFilePath("Updates/");
  s.OpenFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
  TCurlUpdateConfig curl;
  curl.Scheme = ReadSettingString(ini, kProductSection, "UpdateScheme");
  curl.Server = ReadSettingString(ini, kProductSection, "UpdateServer");
  curl.Folder = ReadSettingString(ini, kProductSection, "UpdateFolder");
  curl.User = ReadSettingString(ini, kProductSection, "UpdateUser");
  s.MakeSource = [curl](const std::atomic<bool>* cancel) mutable -> std::unique_ptr<TUpdateSource> {
    curl.Cancel = cancel;
    if (!curl.User.empty() && SessionPassword().empty()) {
      bool ok = false;
      QString pw = QInputDialog::getText(nullptr, QTr(tx::BoxCaption),
                                         QTr(tx::Password).arg(QString::fromStdString(curl.User)),
                                         QLineEdit::Password, {}, &ok);
      if (ok) SessionPassword() = pw.toStdString();
    }
    curl.Password = SessionPassword();
    return std::make_unique<TCurlUpdateSource>(curl);
  };
  return s;
}

TIUpdater::TIUpdater(QWidget* parent, TUpdaterSetup setup, bool updateInfo)
    : QDialog(parent), setup_(std::move(setup)) {
  setObjectName("IUpdater");
  setWindowTitle(QTr(tx::Caption));
  auto* grid = new QGridLayout;
  programDate_ = new QLabel(DateLabel(setup_.Config.ProgramDay));
  updateDate_ = new QLabel("???");
  size_ = new QLabel("???");
  grid->addWidget(new QLabel(QTr(tx::ProgramDate)), 0, 0);
  grid->addWidget(programDate_, 0, 1);
  grid->addWidget(new QLabel(QTr(tx::UpdateDate)), 1, 0);
  grid->addWidget(updateDate_, 1, 1);
  grid->addWidget(new QLabel(QTr(tx::FileSize)), 2, 0);
  grid->addWidget(size_, 2, 1);
  status_ = new QLabel;
  status_->setAlignment(Qt::AlignCenter);
  status_->setMinimumHeight(28);
  status_->setAutoFillBackground(true);
  info_ = new QCheckBox(QTr(tx::AutoInfo));
  info_->setChecked(updateInfo);
  progress_ = new QProgressBar;
  progress_->setRange(0, 1);
  progress_->setValue(0);
  search_ = new QPushButton(QTr(tx::SearchBtn));
  update_ = new QPushButton(QTr(tx::UpdateBtn));
  cancel_ = new QPushButton(QTr(tx::CancelBtn));
  close_ = new QPushButton(QTr(tx::CloseBtn));
  update_->setEnabled(false);
  cancel_->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {search_, update_, cancel_, close_}) buttons->addWidget(b);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addWidget(status_);
  box->addWidget(info_);
  box->addWidget(progress_);
  box->addLayout(buttons);
  connect(search_, &QPushButton::clicked, this, &TIUpdater::Search);
  connect(update_, &QPushButton::clicked, this, &TIUpdater::StartDownload);
  connect(cancel_, &QPushButton::clicked, this, &TIUpdater::CancelDownload);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

TIUpdater::~TIUpdater() {
  cancel_flag_ = true;
  if (worker_.joinable()) worker_.join();
}

bool TIUpdater::UpdateInfo() const { return info_->isChecked(); }

void TIUpdater::Run(std::function<void()> job) {
  if (worker_.joinable()) worker_.join();
  cancel_flag_ = false;
  done_ = false;
  worker_ = std::thread([this, job = std::move(job)] {
    job();
    done_ = true;
  });
}

void TIUpdater::Search() {
  search_->setEnabled(false);
  source_ = setup_.MakeSource(&cancel_flag_);
  Run([this] {
    TSearchResult r = SearchUpdate(*source_, setup_.Config);
    QMetaObject::invokeMethod(this, [this, r] { ShowResult(r); }, Qt::QueuedConnection);
  });
}

void TIUpdater::ShowResult(const TSearchResult& r) {
  search_->setEnabled(true);
  if (!r.Connected) {
    ShowError(this, QTr(tx::NoConnection));
    return;
  }
  found_ = r.Found();
  updateDate_->setText(DateLabel(found_ ? r.Entry->Date : std::nullopt));
  size_->setText(QString::fromStdString(SizeText(found_ ? r.Entry->Size : std::nullopt)));
  expected_ = found_ && r.Entry->Size ? *r.Entry->Size : 0;
  update_->setEnabled(found_);
  QPalette pal = status_->palette();
  if (found_) {
    status_->setText(QTr(r.Newer ? tx::Recommended : tx::UpToDate));
    pal.setColor(QPalette::Window, r.Newer ? QColor(0xFF, 0x80, 0x80) : QColor(0xB3, 0xFF, 0xB3));
  } else {
    status_->clear();
    pal = QPalette();
  }
  status_->setPalette(pal);
}

void TIUpdater::SetBusy(bool busy) {
  search_->setEnabled(!busy);
  update_->setEnabled(!busy && found_);
  close_->setEnabled(!busy);
  cancel_->setEnabled(busy);
}

void TIUpdater::StartDownload() {
  SetBusy(true);
  QDir().mkpath(QString::fromStdString(setup_.Config.DownloadDir));
  // An unknown size gives a busy bar instead of a wrong one.
  progress_->setRange(0, expected_ > 0 ? 1000 : 0);
  progress_->setValue(0);
  Run([this] {
    std::uint64_t shown = 0;
    auto progress = [this, &shown](std::uint64_t bytes) {
      // Every 64 KB is often enough for a bar and spares the event queue.
      if (expected_ == 0 || (bytes - shown < 65536 && bytes < expected_)) return;
      shown = bytes;
      int value = int(std::min<std::uint64_t>(1000, bytes * 1000 / expected_));
      QMetaObject::invokeMethod(this, [this, value] { progress_->setValue(value); }, Qt::QueuedConnection);
    };
    TDownloadResult r = DownloadUpdate(*source_, setup_.Config, progress, cancel_flag_);
    QMetaObject::invokeMethod(this, [this, r] { Finished(r); }, Qt::QueuedConnection);
  });
}

void TIUpdater::CancelDownload() { cancel_flag_ = true; }

void TIUpdater::Finished(const TDownloadResult& r) {
  SetBusy(false);
  const QString dir = QString::fromStdString(setup_.Config.DownloadDir);
  switch (r.Status) {
    case TDownloadStatus::Cancelled:
      progress_->setRange(0, 1);
      progress_->setValue(0);
      break;
    case TDownloadStatus::NoConnection:
      ShowError(this, QTr(tx::NoConnection));
      break;
    case TDownloadStatus::Failed:
      ShowError(this, QTr(tx::DownloadFailed).arg(QString::fromStdString(r.Error)));
      break;
    case TDownloadStatus::BadSignature:
      ShowError(this, QTr(tx::BadSignature));
      break;
    case TDownloadStatus::WriteFailed:
      ShowError(this, QTr(tx::WriteFailed).arg(dir, QString::fromStdString(r.Error)));
      break;
    case TDownloadStatus::Verified:
      progress_->setRange(0, 1);
      progress_->setValue(1);
      if (setup_.Portable) {
        if (AppPrompts().Question(Tr(tx::BoxCaption), Tr(tx::ExitAndStart), false) == TAnswer::Yes)
          emit ExitAndStart(QString::fromStdString(r.Path));
      } else {
        AppPrompts().Message(Tr(tx::BoxCaption), QTr(tx::SavedForPackage).arg(QString::fromStdString(r.Path)).toStdString(),
                             TPromptKind::Information);
        if (setup_.OpenFolder) setup_.OpenFolder(dir);
      }
      break;
  }
  emit DownloadFinished(int(r.Status));
}

namespace {

void RunUpdater(QMainWindow* window, bool& updateInfo, const TSearchResult* result) {
  auto* dlg = new TIUpdater(window, UpdaterSetupFromSettings(), updateInfo);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  QString pending;
  QObject::connect(dlg, &TIUpdater::ExitAndStart, dlg, [dlg, &pending](const QString& path) {
    pending = path;
    dlg->accept();
  });
  if (result) dlg->ShowResult(*result);
  dlg->exec();
  updateInfo = dlg->UpdateInfo();
  if (!pending.isEmpty()) CloseAndStartUpdate(window, pending);
}

}  // namespace

bool CloseAndStartUpdate(QMainWindow* window, const QString& path,
                         const std::function<bool(const QString& program)>& start) {
  if (!window->close()) return false;
  if (start) return start(path);
  return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

void AttachUpdater(QMainWindow* window, TCommandTable& commands, bool& updateInfo) {
  TCommand c;
  c.Name = "actUpdate";
  c.Caption = tx::Command;
  c.Run = [window, &updateInfo] { RunUpdater(window, updateInfo, nullptr); };
  commands.Add(std::move(c));
}

namespace {

// The silent check at start runs beside the window; the window owns it, so
// closing the window stops the search and waits for it.
class TSilentCheck : public QObject {
 public:
  TSilentCheck(QMainWindow* window, bool& updateInfo) : QObject(window), window_(window), updateInfo_(updateInfo) {
    TUpdaterSetup setup = UpdaterSetupFromSettings();
    source_ = setup.MakeSource(&cancel_);
    worker_ = std::thread([this, config = setup.Config] {
      TSearchResult r = SearchUpdate(*source_, config);
      QMetaObject::invokeMethod(this, [this, r] { Done(r); }, Qt::QueuedConnection);
    });
  }
  ~TSilentCheck() override {
    cancel_ = true;
    worker_.join();
  }

 private:
  void Done(const TSearchResult& r) {
    if (!r.Connected)
      ShowError(window_, QTr(tx::NoConnection));
    else if (r.Newer)
      RunUpdater(window_, updateInfo_, &r);
    deleteLater();
  }
  QMainWindow* window_;
  bool& updateInfo_;
  std::atomic<bool> cancel_{false};
  std::unique_ptr<TUpdateSource> source_;
  std::thread worker_;
};

}  // namespace

void StartSilentUpdateCheck(QMainWindow* window, bool& updateInfo) {
  if (updateInfo) new TSilentCheck(window, updateInfo);
}
