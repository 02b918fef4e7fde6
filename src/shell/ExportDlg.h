// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Export -> Graphics: the options dialog (format, resolution, what is
// included, the size lines) and the command around it. Every rule is the
// core's (output/PictureExport.h); this maps widgets to it.
#pragma once

#include <QDialog>

#include <string>

#include "output/PictureExport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class Prompts;
class TPlatine;

class TExportDlg : public QDialog {
  Q_OBJECT
 public:
  TExportDlg(QWidget* parent, const TPlatine& panel, Prompts& prompts);

  void SetOptions(const TExportOptions& o);
  TExportOptions Options() const;
  // The size lines for the current choice.
  void RefreshInfo();
  // OK: a resolution that is no number is refused (the previous one comes
  // back); a large bitmap asks first.
  void accept() override;

  QComboBox *cb_Format, *cb_DPI;
  QRadioButton *rb_Auswahl, *rb_alles;
  QCheckBox* cb_Hintergrund;
  QLabel *lb_Original, *lb_Resolution, *lb_Pixels, *lb_Memory;
  QLabel *lb_ResolutionCaption, *lb_PixelsCaption, *lb_MemoryCaption;

 private:
  // The resolution typed into the list, or the last valid one with a message.
  bool ReadDpi();
  const TPlatine& panel_;
  Prompts& prompts_;
  double dpi_ = 150;
};

// The export command: the dialog with the stored format and resolution, the
// save dialog with the proposed folder and name, the file, the folder shown
// on the desktop and stored. Returns the written file, empty otherwise.
std::string RunExportDialog(QWidget* parent, TPlatine& panel, const std::string& projectPath);
