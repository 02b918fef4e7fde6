// SPDX-License-Identifier: GPL-3.0-or-later
// The tiles dialog of printing: how many copies of the panel across and down
// (1 ... 20) and the gap between them in mm.
#pragma once

#include <QDialog>

#include "output/Print.h"

class QLineEdit;
class QSpinBox;

class TKachel_Dlg : public QDialog {
  Q_OBJECT
 public:
  TKachel_Dlg(QWidget* parent, const TKachelFields& f);
  TKachelFields Fields() const;

  QSpinBox* KachelX = nullptr;
  QSpinBox* KachelY = nullptr;
  QLineEdit* AbstandXEdit = nullptr;
  QLineEdit* AbstandYEdit = nullptr;
};
