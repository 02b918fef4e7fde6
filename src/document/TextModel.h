// SPDX-License-Identifier: GPL-3.0-or-later
// The text dialog's rules, free of widgets: what it shows of a text, what OK
// writes, and how a new text is placed. The dialog itself is the shell's; the
// core asks for it through AskText, so the text tool and the properties
// command run headless in tests with a scripted answer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Geometry.h"

class TPlatine;
class TTextLabel;

// The edit field takes at most this many characters.
inline constexpr std::size_t TextEditLength = 200;
inline constexpr int TextDlgHelpTopic = 2000;

// Captions of the dialog in the current language.
std::string TextDlgCaption();
std::string TextDlgLabelCaption();
std::string TextDlgCancelCaption();

// What the edit field shows of `t`: its text, cut to the field's length.
// Notes the height and width the frame is rescaled from after OK.
std::string TextDialogEntry(TTextLabel& t);
// OK for a text of the panel: one undo step (none when the text is the same);
// the frame keeps its height and follows the new width. True when it changed.
bool ApplyTextDialog(TPlatine& p, TTextLabel& t, const std::string& entry);

// Shows the text dialog with `text` in its edit field; true on OK, with the
// edited text in `text`. The shell installs its dialog; without one (tests,
// batch runs) every dialog is cancelled.
using TTextDialogFn = std::function<bool(std::string& text)>;
void SetTextDialog(TTextDialogFn fn);
bool AskText(std::string& text);

// The properties command of a text: the dialog, then ApplyTextDialog on OK.
// True on OK.
bool EditTextProperties(TPlatine& p, TTextLabel& t);

// A new text whose frame starts at `at`, with the panel's font set and the
// outline look `outline`; not yet on the panel.
std::unique_ptr<TTextLabel> NewTextAt(TPlatine& p, TWorldPoint at, bool outline = false);
// OK of a new text: its frame fitted to `entry`, added as one undo step,
// selected and reported (OnNeuesBauteil). Returns the text on the panel.
TTextLabel* AddNewText(TPlatine& p, std::unique_ptr<TTextLabel> t, const std::string& entry);
// The whole placement of the text tool: a new text at `at`, the dialog, and
// on OK the text added (AddNewText); null when the dialog was cancelled.
TTextLabel* PlaceText(TPlatine& p, TWorldPoint at, bool outline = false);
