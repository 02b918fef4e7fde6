// SPDX-License-Identifier: GPL-3.0-or-later
// The project's clipboard on the desktop's: a copy offers the transfer
// stream under our own MIME type, so that another running instance pastes
// it, and pictures of the selection (PNG, SVG) for other programs. Objects
// that another instance copied become the project's clipboard content.
#pragma once

#include <functional>

class QMimeData;
class QObject;
class TPlatine;
struct TZwischenablage;

inline constexpr const char* kObjectsMimeType = "application/x-tafelschmiede-objects";

// The data a copy of `p`'s selection puts on the system clipboard.
QMimeData* MakeClipboardData(const TPlatine& p, const TZwischenablage& z);
// Takes over objects another instance put on the system clipboard; true when
// the project's clipboard changed.
bool TakeSystemClipboard(TZwischenablage& z);
// Copies go to the system clipboard; its changes reach `z`, then `changed`.
void ConnectSystemClipboard(QObject* owner, TZwischenablage& z, std::function<void()> changed);
