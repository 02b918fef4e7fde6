// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SideBoxLink.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include "document/CurrentSets.h"
#include "document/Frontplatte.h"
#include "shell/Fontbox.h"
#include "shell/MainWindow.h"
#include "shell/PanelView.h"
#include "shell/SidePanel.h"

namespace {
class SideBoxLink : public QObject {
 public:
  SideBoxLink(MainWindow& w, QObject* box, std::function<void()> show,
              std::function<void(const TBauteil&, TCurrentSets&)> take)
      : QObject(box), w_(w), show_(std::move(show)), take_(std::move(take)) {
    projekt_ = w.Projekt().CurrentChanged.Subscribe([this](int) { Follow(); });
    sets_ = w.CurrentSets().OnChanged.Subscribe([this] { show_(); });
    Follow();
  }

 private:
  void Follow() {
    TPlatine* p = w_.CurrentPanel();
    selection_ = p ? p->OnBtMarkieren.Subscribe([this](TPlatine& sender) { SelectionChanged(sender); })
                   : TConnection();
    show_();
  }
  void SelectionChanged(TPlatine& p) {
    if (!p.AktBauteil) return;
    take_(*p.AktBauteil, w_.CurrentSets());
    w_.CurrentSets().CopyTo(p);
    KeepFontboxPenFill(w_);
    show_();
  }
  MainWindow& w_;
  std::function<void()> show_;
  std::function<void(const TBauteil&, TCurrentSets&)> take_;
  TConnection projekt_, selection_, sets_;
};
}  // namespace

void LinkSideBox(MainWindow& w, QObject* box, std::function<void()> show,
                 std::function<void(const TBauteil&, TCurrentSets&)> take) {
  new SideBoxLink(w, box, std::move(show), std::move(take));
}

void AssignBoxChange(MainWindow& w, const std::function<void(TCurrentSets&, TPlatine&)>& apply,
                     const std::function<void(TCurrentSets&)>& store) {
  TPlatine* p = w.CurrentPanel();
  if (!p) {
    store(w.CurrentSets());
    return;
  }
  apply(w.CurrentSets(), *p);
  KeepFontboxPenFill(w);
  w.View()->Refresh();
  w.UpdateCommands();
}

void KeepFontboxPenFill(MainWindow& w) {
  if (auto* font = qobject_cast<TFontbox*>(w.Side()->Box(TSideBox::Font))) {
    font->Model().AktFont.Stift = w.CurrentSets().Stift;
    font->Model().AktFont.Fuellung = w.CurrentSets().Fuellung;
  }
}

void MakeSettingsFolder(const std::string& path) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
}
