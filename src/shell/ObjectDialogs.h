// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of single objects as the editor asks for them (its
// EditProperties): the arc's style, the drill hole's diameter, the text,
// a dimension's length, a bitmap's transparent colour.
#pragma once

class QWidget;
class TBauteil;
class TPlatine;

// True for OK; an object without a dialog of its own is taken as it is.
bool EditObjectDialog(QWidget* parent, TPlatine* panel, TBauteil& b);
