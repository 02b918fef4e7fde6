// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of number options. CLI11's own NonNegativeNumber and PositiveNumber
// print their open end as a 300-digit double; these say what is wrong instead.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "foundation/Texts.h"

inline constexpr Text3 txCliNotNumber{"ist keine Zahl", "is not a number", "n'est pas un nombre"};
inline constexpr Text3 txCliNegative{"darf nicht negativ sein", "must not be negative", "ne doit pas être négatif"};
inline constexpr Text3 txCliNotPositive{"muss größer als 0 sein", "must be greater than 0", "doit être supérieur à 0"};

// At least 0 (allowZero) or greater than 0 (otherwise).
inline CLI::Validator CliNumberFrom0(bool allowZero) {
  return CLI::Validator(
      [allowZero](std::string& input) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(input, v)) return input + " " + Tr(txCliNotNumber);
        if (allowZero ? v < 0 : v <= 0) return input + " " + Tr(allowZero ? txCliNegative : txCliNotPositive);
        return {};
      },
      allowZero ? "NONNEGATIVE" : "POSITIVE");
}
inline CLI::Validator CliNonNegative() { return CliNumberFrom0(true); }
inline CLI::Validator CliPositive() { return CliNumberFrom0(false); }
