// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColourButton.h"

#include "shell/ColorPanel.h"
#include "shell/canvas/QtCanvas.h"

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
  SetColour(colour_);
  connect(this, &QPushButton::clicked, this, [this] {
    if (const auto chosen = ChooseColour(this, colour_)) SetColour(*chosen);
  });
}

void ColourButton::SetColour(TColor c) {
  colour_ = c;
  setStyleSheet(QString("background-color: %1").arg(ToQColor(c).name()));
}
