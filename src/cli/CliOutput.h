// SPDX-License-Identifier: GPL-3.0-or-later
// The output file of a command that builds its bytes in memory (a picture, a PDF).
#pragma once

#include <QByteArray>
#include <string>

// Saves `bytes` to `path` whole or not at all; nullptr means making them failed.
// A failure is reported on standard error. Returns the command's exit code.
int SaveCommandOutput(const std::string& path, const QByteArray* bytes);
