// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateListing.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

// Finds one named file in a server's folder listing and turns its line into an optional date and
// size, which the text functions format for display. FindInListing cuts the listing into lines and
// hands each to ParseListingLine, which tries the DOS form, then the Unix form, then a bare match
// on the name at the line's end. The parsers work on views into the caller's text, while the entry
// they return holds plain numbers. FileDay and Today give local calendar days to compare with.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A carriage return is dropped only at the end, where lines cut at '\n' keep it from a CR LF
// ending.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

template <class T>
std::optional<T> Number(std::string_view s) {
  T v{};
  if (s.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops quietly at the first character it cannot use, so "12a" would read as 12
  // without the check on `end`.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

bool ValidDay(const TCalendarDay& d) {
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= days[d.Month - 1];
}

std::vector<std::string_view> Fields(std::string_view s, std::size_t count) {
  // The first `count` blank-separated fields; the rest of the line is the last one.
  std::vector<std::string_view> f;
  // Only count - 1 fields are cut at blanks, so a file name with spaces in it stays whole as the
  // last one.
  while (f.size() + 1 < count) {
    s = Trim(s);
    std::size_t end = s.find_first_of(" \t");
    if (s.empty() || end == std::string_view::npos) return {};
    f.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
  s = Trim(s);
  if (s.empty()) return {};
  f.push_back(s);
  return f;
}

// "03-15-08  10:20AM       1234567 name"
std::optional<TListingEntry> DosLine(std::string_view line, std::string_view fileName) {
  if (line.size() < 8 || line[2] != '-' || line[5] != '-') return std::nullopt;
  std::vector<std::string_view> f = Fields(line, 4);
  if (f.size() != 4 || !SameText(f[3], fileName)) return std::nullopt;
  TListingEntry e;
  auto month = Number<int>(line.substr(0, 2)), day = Number<int>(line.substr(3, 2));
  auto year = Number<int>(line.substr(6, 2));
  if (month && day && year) {
    TCalendarDay d{2000 + *year, *month, *day};
    if (ValidDay(d)) e.Date = d;
  }
  // The size stands from column 25 up to the name.
  std::size_t nameAt = static_cast<std::size_t>(f[3].data() - line.data());
  // f[3] is a view into `line`, so the pointer difference is the name's column. In the sample
  // above the size starts at index 24 and the name at 32; the eight characters between trim to
  // "1234567". Text that is no number leaves the size unset.
  if (line.size() > 24 && nameAt > 24) e.Size = Number<std::uint64_t>(Trim(line.substr(24, nameAt - 24)));
  return e;
}

int MonthNumber(std::string_view m) {
  static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int i = 0; i < 12; ++i)
    if (SameText(m, names[i])) return i + 1;
  return 0;
}

// "-rw-r--r--   1 owner group  1234567 Mar 15  2008 name"
std::optional<TListingEntry> UnixLine(std::string_view line, std::string_view fileName, TCalendarDay today) {
  std::vector<std::string_view> f = Fields(line, 9);
  if (f.size() != 9 || f[0].size() != 10 || !SameText(f[8], fileName)) return std::nullopt;
  // Only a plain file is an update.
  if (f[0][0] != '-') return std::nullopt;
  TListingEntry e;
  e.Size = Number<std::uint64_t>(f[4]);
  int month = MonthNumber(f[5]);
  auto day = Number<int>(f[6]);
  std::optional<int> year;
  if (f[7].find(':') != std::string_view::npos) {
    // A time: within the last year; a date after today belongs to the year before.
    year = today.Year;
    // With today 2008-03-15, "Dec 20 10:20" would be 2008-12-20, which is later, so it becomes
    // 2007; "Mar 15" stays in 2008. An unknown month or day counts as 0 here and is turned away
    // below.
    if (TCalendarDay{today.Year, month, day.value_or(0)} > today) year = today.Year - 1;
  } else {
    year = Number<int>(f[7]);
  }
  if (month && day && year) {
    TCalendarDay d{*year, month, *day};
    if (ValidDay(d)) e.Date = d;
  }
  return e;
}

}  // namespace

std::optional<TListingEntry> ParseListingLine(std::string_view line, std::string_view fileName,
                                              TCalendarDay today) {
  if (fileName.empty()) return std::nullopt;
  if (auto e = DosLine(line, fileName)) return e;
  if (auto e = UnixLine(line, fileName, today)) return e;
  // Another form that still names the file: found, but nothing readable.
  std::string_view t = Trim(line);
  // The name must be shorter than the line, so the character before it exists; that character must
  // be a blank, or "oldupdate.exe" would pass for "update.exe".
  if (t.size() > fileName.size() && SameText(t.substr(t.size() - fileName.size()), fileName) &&
      (t[t.size() - fileName.size() - 1] == ' ' || t[t.size() - fileName.size() - 1] == '\t'))
    return TListingEntry{};
  return std::nullopt;
}

std::optional<TListingEntry> FindInListing(std::string_view listing, std::string_view fileName,
                                           TCalendarDay today) {
  while (!listing.empty()) {
    std::size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    if (auto e = ParseListingLine(line, fileName, today)) return e;
    // The last line may lack a newline. Without this break, npos + 1 would wrap to 0, remove
    // nothing and read the same line forever.
    if (end == std::string_view::npos) break;
    listing.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::string SizeText(std::optional<std::uint64_t> size) {
  if (!size) return "???";
  // Rounds to the nearest kB, halves upward: 1536 bytes give 1.5 and show as "2 kB", 511 bytes
  // show as "0 kB".
  return std::to_string(static_cast<std::uint64_t>(std::llround(static_cast<double>(*size) / 1024.0))) + " kB";
}

std::string DateText(std::optional<TCalendarDay> day, int sprache) {
  if (!day) return "???";
  char buf[32];
  if (sprache == 0)
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day->Day, day->Month, day->Year);
  else if (sprache == 2)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day->Day, day->Month, day->Year);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day->Month, day->Day, day->Year);
  return buf;
}

namespace {
TCalendarDay LocalDay(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}
}  // namespace

std::optional<TCalendarDay> FileDay(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return LocalDay(st.st_mtime);
}

TCalendarDay Today() { return LocalDay(std::time(nullptr)); }
