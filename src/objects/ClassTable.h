// SPDX-License-Identifier: GPL-3.0-or-later
// Stored class names back to objects: the sixteen classes a record may name.
#pragma once

#include <memory>
#include <string>

class TBauteil;

// True for every name of the table, built or not.
bool IsKnownClassName(const std::string& name);
// A new empty object of that class, or null when the class is unknown or not built.
std::unique_ptr<TBauteil> CreateBauteil(const std::string& className);
