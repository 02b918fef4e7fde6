// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ObjectDialogs.h"

#include "document/TextModel.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Text.h"
#include "shell/BemassungDlg.h"
#include "shell/BmpDlg.h"
#include "shell/BogenDlg.h"
#include "shell/ModeBar.h"

bool EditObjectDialog(QWidget* parent, TPlatine* panel, TBauteil& b) {
  if (auto* arc = dynamic_cast<TBogen*>(&b)) return RunBogenDialog(parent, *arc);
  if (auto* dim = dynamic_cast<TBemassung*>(&b)) return RunBemassungDlg(parent, *dim);
  if (auto* bmp = dynamic_cast<TBtmap*>(&b)) return RunBmpDialog(parent, *bmp);
  if (auto* text = dynamic_cast<TTextLabel*>(&b)) return panel && EditTextProperties(*panel, *text);
  return EditNewObject(parent, b);
}
