// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOutput.h"

#include <cerrno>
#include <iostream>
#include <string_view>

#include "cli/CliTexts.h"
#include "foundation/SafeFile.h"

int SaveCommandOutput(const std::string& path, const QByteArray* bytes) {
  const int err = bytes ? SaveFileSafely(path, std::string_view(bytes->constData(), std::size_t(bytes->size()))) : EIO;
  if (err == 0) return 0;
  std::cerr << path << ": " << Tr(txCliNotWritten) << " (" << FileErrorText(err) << ")\n";
  return 1;
}
