// SPDX-License-Identifier: GPL-3.0-or-later
// The update server's folder listing, read without trusting it: every column
// is bounds-checked, numbers are read without exceptions, and a line counts
// only when its file name is the update's name exactly (letter case aside).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TCalendarDay {
  int Year = 0, Month = 0, Day = 0;
  friend auto operator<=>(const TCalendarDay&, const TCalendarDay&) = default;
};

struct TListingEntry {
  // Unset when the line names the file but its date or size cannot be read:
  // the dialog shows "???" for it.
  std::optional<TCalendarDay> Date;
  std::optional<std::uint64_t> Size;
};

// One line of a listing. Two forms are read: the MS-DOS form of Windows
// servers ("03-15-08  10:20AM   1234567 name": month, day and two-digit year
// in columns 1-8, the size from column 25 up to the name) and the "ls -l"
// form of Unix servers ("-rw-r--r-- 1 o g 1234567 Mar 15  2008 name"; a time
// instead of the year means the last twelve months, counted back from
// `today`). nullopt when the line does not name `fileName`.
std::optional<TListingEntry> ParseListingLine(std::string_view line, std::string_view fileName,
                                              TCalendarDay today);
// The first line of `listing` that names the file.
std::optional<TListingEntry> FindInListing(std::string_view listing, std::string_view fileName,
                                           TCalendarDay today);

// The size as the dialog shows it: Round(size / 1024) + " kB", "???" when unknown.
std::string SizeText(std::optional<std::uint64_t> size);
// Short date "15.03.2008" (German) or "03/15/2008"; "???" when unknown.
std::string DateText(std::optional<TCalendarDay> day, int sprache);

// An update dated the same day as the program counts as up to date.
inline bool UpdateIsNewer(TCalendarDay program, TCalendarDay update) { return update > program; }

// The local calendar day of a file's modification time; nullopt when it cannot be read.
std::optional<TCalendarDay> FileDay(const std::string& path);
TCalendarDay Today();
