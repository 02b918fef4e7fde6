// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap dialog (TBMP_Dlg): the picture over a lettered background so
// its transparent parts show, a click on it picks the transparent colour.
// The rules are TBmpDialogModel's (objects/bt_Bitmap.h).
#pragma once

#include <QDialog>
#include <QImage>

#include "objects/bt_Bitmap.h"

class ColourButton;
class QCheckBox;
class QFrame;
class QLabel;

class TBMP_Dlg : public QDialog {
  Q_OBJECT
 public:
  TBMP_Dlg(const TBtmap& picture, QWidget* parent = nullptr);
  ~TBMP_Dlg() override;
  const TBmpDialogModel& Model() const { return model_; }
  // A click at a point of the paint box: the colour shown there becomes transparent.
  void PickAt(QPoint boxPoint);

  QFrame* Panel1 = nullptr;
  QWidget* PaintBox1 = nullptr;
  QCheckBox* cb_Transparent = nullptr;
  ColourButton* Color_Shape = nullptr;
  QLabel* Memo1 = nullptr;

 private:
  void ShowModel();
  // The paint box as shown: background letters, then the picture in its place.
  QImage Render() const;
  TBmpDialogModel model_;
  QImage picture_;
};

// The dialog for a bitmap on the panel (its EditProperties); OK applies the model.
bool RunBmpDialog(QWidget* parent, TBtmap& b);
