// SPDX-License-Identifier: GPL-3.0-or-later
// TBackupStream: the memory stream of an undo snapshot. Its kind is what tells
// the panel reader that it reads a snapshot (trailer read, name ignored,
// objects not selected).
#pragma once

#include "foundation/Stream.h"

class TBackupStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  TStreamKind Kind() const override { return TStreamKind::Snapshot; }
};
