// SPDX-License-Identifier: GPL-3.0-or-later
// The colour dialogs' custom colours file: its lines, what is passed over, and
// the round trip through the disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "foundation/CustomColours.h"

TEST(CustomColours, LinesAreSlotsWithRedFirst) {
  TCustomColours c;
  c[0] = TColor(0x0000FF);   // red
  c[2] = TColor(0x123456);   // blue 12, green 34, red 56
  c[15] = TColor(0xFFFFFF);
  EXPECT_EQ(FormatCustomColours(c), "ColorA=FF0000\nColorC=563412\nColorP=FFFFFF\n");
  const TCustomColours back = ParseCustomColours(FormatCustomColours(c));
  EXPECT_EQ(back, c);
}

TEST(CustomColours, ForeignAndBrokenLinesArePassedOver) {
  const TCustomColours c = ParseCustomColours(
      "ColorB=00ff00\r\n"      // lower case hex, CR LF
      "colorD = 0000FF \n"     // key case and blanks
      "ColorQ=FFFFFF\n"        // no such slot
      "ColorE=12345\n"         // too short
      "ColorF=GG0000\n"        // no hex
      "Colour=FF0000\n"        // another key
      "garbage\n"
      "ColorA=808080");        // last line without a line end
  EXPECT_EQ(c[1], TColor(0x00FF00));
  EXPECT_EQ(c[3], TColor(0xFF0000));
  EXPECT_EQ(c[0], TColor(0x808080));
  for (int i : {2, 4, 5, 6, 15}) EXPECT_FALSE(c[std::size_t(i)].has_value()) << i;
}

TEST(CustomColours, FileRoundTripAndMissingFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("colours_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Colors.dat").string();
  std::filesystem::remove(path);
  EXPECT_EQ(LoadCustomColours(path), TCustomColours{});
  TCustomColours c;
  c[7] = TColor(0xABCDEF);
  ASSERT_TRUE(SaveCustomColours(path, c));
  EXPECT_EQ(LoadCustomColours(path), c);
  EXPECT_FALSE(SaveCustomColours((dir / "no such folder" / "Colors.dat").string(), c));
  std::filesystem::remove_all(dir);
}
