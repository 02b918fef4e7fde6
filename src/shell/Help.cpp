// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Help.h"

#include <cstring>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QKeyEvent>

#include "foundation/Geometry.h"
#include "foundation/Help.h"
#include "shell/QtText.h"

namespace {

std::function<void(const QUrl&)>& Opener() {
  static std::function<void(const QUrl&)> open;
  return open;
}

constexpr Text3 txHelp{"&Hilfe", "&Help", "&Aide"};

// The dialogs of the program by class, with their topics.
int ContextOf(const QDialog& d) {
  const QVariant own = d.property("helpContext");
  if (own.isValid()) return own.toInt();
  static const struct {
    const char* Class;
    int Context;
  } table[] = {
      {"PlatinenDlg", hcPlatinenDlg}, {"RasterDlg", hcRasterDlg},        {"TBogenDlg", hcBogenDlg},
      {"BackupDlg", hcBackupDlg},     {"TExportFraesenDlg", hcHpglExport}, {"TSchalttafelDlg", hcSchalttafelDlg},
  };
  for (const auto& e : table)
    if (std::strcmp(d.metaObject()->className(), e.Class) == 0) return e.Context;
  return -1;
}

class DialogHelp : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) return HelpKey(o, e);
    if (e->type() != QEvent::Show) return false;
    auto* d = qobject_cast<QDialog*>(o);
    if (!d || d->property("helpInstalled").toBool()) return false;
    const int context = ContextOf(*d);
    if (context < 0) return false;
    d->setProperty("helpInstalled", true);
    if (auto* box = d->findChild<QDialogButtonBox*>()) {
      QPushButton* help = box->addButton(QTr(txHelp), QDialogButtonBox::HelpRole);
      help->setObjectName("HelpBtn");
      connect(help, &QPushButton::clicked, d, [context] { ShowHelp(context); });
    }
    return false;
  }

 private:
  // F1 in a dialog with a topic opens that topic, before the main window's
  // F1 (the contents) can take the key.
  static bool HelpKey(QObject* o, QEvent* e) {
    auto* k = static_cast<QKeyEvent*>(e);
    auto* widget = qobject_cast<QWidget*>(o);
    if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier || !widget) return false;
    auto* d = qobject_cast<QDialog*>(widget->window());
    if (!d || !d->property("helpInstalled").toBool()) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    // Only the widget the key went to, not each parent it travels through.
    if (widget == QApplication::focusWidget() || widget == d) ShowHelp(ContextOf(*d));
    return true;
  }
};

}  // namespace

QUrl HelpUrl(int context) {
  const std::string page = HelpFilePath(Sprache);
  if (page.empty()) return {};
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(page));
  url.setFragment(QString::fromStdString(HelpAnchor(context)));
  return url;
}

void ShowHelp(int context) {
  const QUrl url = HelpUrl(context);
  if (url.isEmpty()) return;
  if (Opener())
    Opener()(url);
  else
    QDesktopServices::openUrl(url);
}

void SetHelpOpener(std::function<void(const QUrl&)> open) { Opener() = std::move(open); }

void InstallDialogHelp(QApplication& app) { app.installEventFilter(new DialogHelp(&app)); }
