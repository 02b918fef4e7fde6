// SPDX-License-Identifier: GPL-3.0-or-later
// TColorPanel: the colour swatch of the pen and fill boxes. It shows Farbe as
// its background; a click opens the colour dialog on it, and a new colour is
// stored and reported through OnChange. Setting Farbe with `notify` false
// (the boxes showing a set) reports nothing.
#pragma once

#include <optional>

#include <QFrame>

#include "foundation/Geometry.h"

// The colour dialog on `start` with the user's custom colours
// ("Settings/Colors.dat") read before and written after it; the colour chosen,
// nothing on Cancel.
std::optional<TColor> ChooseColour(QWidget* parent, TColor start, const QString& title = {});

class TColorPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TColorPanel(QWidget* parent = nullptr);
  TColor Farbe() const { return farbe_; }
  void SetFarbe(TColor c, bool notify = true);
  // The colour dialog on Farbe, with the user's custom colours around it;
  // OK sets Farbe (and reports it).
  void Choose();
  QString DialogTitle;

 signals:
  void OnChange(TColor farbe);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  TColor farbe_ = clBlack;
};
