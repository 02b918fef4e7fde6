// SPDX-License-Identifier: GPL-3.0-or-later
// A button that shows a colour and lets the user pick another.
#pragma once

#include <QPushButton>

#include "foundation/Geometry.h"

class ColourButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ColourButton(QWidget* parent = nullptr);
  TColor Colour() const { return colour_; }
  void SetColour(TColor c);

 private:
  TColor colour_ = clSilver;
};
