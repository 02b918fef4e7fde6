// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/IniFile.h"

namespace {

// Runs IniFile against real files, with a fresh temporary folder for each test that is removed
// afterwards. Put lays down the exact starting bytes, an IniFile then reads or changes them, and
// Get returns the bytes on disk for comparison. Line ends, encoding and comments are thus checked
// along with the values. Where a test opens a second IniFile on path_, it does so to see what was
// really stored and not what the first object remembers.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tafel_ini_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // This only names the file. A test that skips Put starts without one.
    path_ = dir_ + "/Designer.INI";
  }
  void TearDown() override {
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // caller goes on.
  void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Get() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir_, path_;
};

TEST_F(IniFileTest, ReadsWithWindowsRules) {
  Put("; settings\r\n"
      "[Tafelschmiede]\r\n"
      "  LibColour = 12632256  \r\n"
      "Editfile=\"/home/u/a b.fpl\"\r\n"
      "Treeview=0\r\n"
      "UpdateInfo=7\r\n"
      "Empty=\r\n"
      "BohrDM=1,5\r\n"
      "Hex=$FF\r\n"
      "Neg=-0x10\r\n"
      "AllBits=$FFFFFFFF\r\n"
      "TooBig=3000000000\r\n"
      "Bad=12abc\r\n"
      "BadFloat=1.5.3\r\n"
      "libcolour=1\r\n"
      "[ Sprache ]\r\n"
      "Sprache=2\r\n");
  IniFile ini(path_);
  // Section and key match without regard to case, and the blanks around name and value are
  // trimmed.
  EXPECT_EQ(ini.ReadInteger("TAFELSCHMIEDE", "libcolour", 0), 12632256);  // first of two wins
  EXPECT_EQ(ini.ReadString("Tafelschmiede", "Editfile", ""), "/home/u/a b.fpl");
  EXPECT_FALSE(ini.ReadBool("Tafelschmiede", "Treeview", true));
  EXPECT_TRUE(ini.ReadBool("Tafelschmiede", "UpdateInfo", false));
  // A key that is present but empty counts as a string and hides the default; as a number it is
  // unreadable, so the next line gets its default.
  EXPECT_EQ(ini.ReadString("Tafelschmiede", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "Empty", 5), 5);
  // The decimal comma is accepted here too.
  EXPECT_EQ(ini.ReadFloat("Tafelschmiede", "BohrDM", 150), 1.5L);
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "Hex", 0), 255);
  // Hex may start with $ or 0x, and a sign may precede it.
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "Neg", 0), -16);
  // Hex may use all 32 bits and is taken as a bit pattern, so $FFFFFFFF is -1. Decimal 3000000000
  // exceeds the int range and yields the default.
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "AllBits", 0), -1);
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "TooBig", 4), 4);
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "Bad", 3), 3);
  EXPECT_TRUE(ini.ReadBool("Tafelschmiede", "Bad", true));
  // The whole text must be a number here, whereas ParseNumber would stop at the second point and
  // return 1.5.
  EXPECT_EQ(ini.ReadFloat("Tafelschmiede", "BadFloat", 9), 9);
  EXPECT_EQ(ini.ReadInteger("sprache", "SPRACHE", 0), 2);
  EXPECT_EQ(ini.ReadString("Missing", "x", "dflt"), "dflt");
  EXPECT_TRUE(ini.SectionExists("SPRACHE"));
  EXPECT_TRUE(ini.ValueExists("tafelschmiede", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("Sprache", "LibColour"));
  // Keys come in file order with their spelling in the file, and the repeated libcolour is left
  // out.
  EXPECT_EQ(ini.ReadSection("Tafelschmiede"),
            (std::vector<std::string>{"LibColour", "Editfile", "Treeview", "UpdateInfo", "Empty",
                                      "BohrDM", "Hex", "Neg", "AllBits", "TooBig", "Bad", "BadFloat"}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Tafelschmiede", "Sprache"}));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndNotCreatedByReading) {
  IniFile ini(path_);
  EXPECT_FALSE(ini.SectionExists("Tafelschmiede"));
  EXPECT_EQ(ini.ReadInteger("Tafelschmiede", "LibColour", 12632256), 12632256);
  // Neither opening nor reading may leave a file behind.
  EXPECT_NE(access(path_.c_str(), F_OK), 0);
}

TEST_F(IniFileTest, WritesReachTheDiskAtOnceKeepingLayout) {
  Put("; comment\r\n[A]\r\nOne=1\r\n; inner\r\n\r\n[B]\r\nX=y\r\n");
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteInteger("a", "ONE", 11));   // existing key keeps its spelling
  ASSERT_TRUE(ini.WriteString("A", "Two", "zwei"));  // new key after the last entry
  ASSERT_TRUE(ini.WriteBool("C", "Flag", true));      // new section at the end
  ASSERT_TRUE(ini.WriteFloat("C", "F", 0.1L));
  // Two lands straight after One, ahead of the inner comment and the blank line, so the layout
  // that follows stays put.
  EXPECT_EQ(Get(), "; comment\r\n[A]\r\nOne=11\r\nTwo=zwei\r\n; inner\r\n\r\n[B]\r\nX=y\r\n"
                   "[C]\r\nFlag=1\r\nF=0.1\r\n");
  IniFile again(path_);
  // Exact equality: the short text 0.1 must read back as the same Extended that was written.
  EXPECT_EQ(again.ReadFloat("C", "F", 0), 0.1L);
  EXPECT_TRUE(again.ReadBool("c", "flag", false));

  ASSERT_TRUE(ini.EraseSection("a"));
  ASSERT_TRUE(ini.DeleteKey("B", "x"));
  // Erasing a section takes its comment and blank line with it, while deleting the last key leaves
  // the bare [B] header.
  EXPECT_EQ(Get(), "; comment\r\n[B]\r\n[C]\r\nFlag=1\r\nF=0.1\r\n");
}

TEST_F(IniFileTest, NewFilesAreUtf8AndLfFilesStayLf) {
  {
    IniFile ini(path_);
    ASSERT_TRUE(ini.WriteString("Fonts", "Name", "K\xC3\xA4stchen"));
    // A new file gets CRLF line ends and no byte order mark.
    EXPECT_EQ(Get(), "[Fonts]\r\nName=K\xC3\xA4stchen\r\n");
  }
  Put("\xEF\xBB\xBF[S]\nK=\xE2\x82\xAC\n");
  IniFile ini(path_);
  // The byte order mark must not hide the section header right behind it, and the write below has
  // to keep it.
  EXPECT_EQ(ini.ReadString("S", "K", ""), "\xE2\x82\xAC");
  ASSERT_TRUE(ini.WriteString("S", "L", "2"));
  EXPECT_EQ(Get(), "\xEF\xBB\xBF[S]\nK=\xE2\x82\xAC\nL=2\n");
  // A stray carriage return before a line end is no part of the value, so
  // writing another key (with the file's LF line ends) changes nothing there.
  Put("[S]\nA=1\r\r\nB=2\n");
  IniFile stray(path_);
  EXPECT_EQ(stray.ReadString("S", "A", ""), "1");
  ASSERT_TRUE(stray.WriteString("S", "B", "3"));
  EXPECT_EQ(IniFile(path_).ReadString("S", "A", ""), "1");
}

TEST_F(IniFileTest, Cp1252FilesAreReadAndWrittenAsCp1252) {
  Put("[Stifte]\r\nName=Gr\xFCn \x80\r\n");
  IniFile ini(path_);
  // A lone 0xFC is not valid UTF-8, so the file is taken as 1252, where 0xFC is u umlaut and 0x80
  // the euro sign. Callers get UTF-8 either way.
  EXPECT_EQ(ini.ReadString("Stifte", "Name", ""), "Gr\xC3\xBCn \xE2\x82\xAC");
  ASSERT_TRUE(ini.WriteString("Stifte", "Name2", "\xC3\xA4"));
  EXPECT_EQ(Get(), "[Stifte]\r\nName=Gr\xFCn \x80\r\nName2=\xE4\r\n");
  // A character 1252 cannot hold turns the file into UTF-8 instead of a '?'.
  ASSERT_TRUE(ini.WriteString("Stifte", "Name3", "\xE6\x97\xA5"));
  IniFile again(path_);
  EXPECT_EQ(again.ReadString("Stifte", "Name", ""), "Gr\xC3\xBCn \xE2\x82\xAC");
  EXPECT_EQ(again.ReadString("Stifte", "Name3", ""), "\xE6\x97\xA5");
  // So do single bytes that would read back as UTF-8 ("\xC3\xA4" once the "\xFC" is
  // gone): no other value may change its characters.
  Put("[S]\r\nA=\xC3\xA4\r\nB=\xFC\r\n");
  IniFile mixed(path_);
  ASSERT_TRUE(mixed.WriteString("S", "B", "x"));
  // In 1252 the bytes C3 A4 are two characters, and each takes two bytes in UTF-8, hence four
  // here. A result of just C3 A4 would mean they had merged into one letter.
  EXPECT_EQ(IniFile(path_).ReadString("S", "A", ""), "\xC3\x83\xC2\xA4");
}

TEST_F(IniFileTest, HeldWritesReachTheDiskOnceAtTheEnd) {
  Put("[A]\r\nOne=1\r\n");
  IniFile ini(path_);
  ini.BeginUpdate();
  ASSERT_TRUE(ini.WriteInteger("A", "One", 2));
  ASSERT_TRUE(ini.WriteString("B", "Two", "zwei"));
  // While held, the disk keeps the old text, yet reads through the same object already see the new
  // value.
  EXPECT_EQ(Get(), "[A]\r\nOne=1\r\n");
  EXPECT_EQ(ini.ReadInteger("A", "One", 0), 2);
  ASSERT_TRUE(ini.EndUpdate());
  EXPECT_EQ(Get(), "[A]\r\nOne=2\r\n[B]\r\nTwo=zwei\r\n");

  // A write refused while held makes the end report failure, once.
  ini.BeginUpdate();
  EXPECT_FALSE(ini.WriteString("A", "a=b", "1"));
  // A later good write does not clear the failure, but it still reaches the disk when the update
  // ends.
  ASSERT_TRUE(ini.WriteInteger("A", "One", 3));
  EXPECT_FALSE(ini.EndUpdate());
  EXPECT_EQ(Get(), "[A]\r\nOne=3\r\n[B]\r\nTwo=zwei\r\n");
  ini.BeginUpdate();
  // The failure belongs to the previous round only; a new one starts without it.
  EXPECT_TRUE(ini.EndUpdate());
}

TEST_F(IniFileTest, UnstorableInputCannotBreakTheFile) {
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("S", "K", "a\r\n[Evil]\r\nX=1"));
  // The write itself succeeds, but a line break inside a value must not become one in the file, or
  // the text after it would read as a section of its own.
  EXPECT_FALSE(IniFile(path_).SectionExists("Evil"));
  // These names could not be read back as written: = ends a key, ] ends a section name, and an
  // empty key names nothing.
  EXPECT_FALSE(ini.WriteString("S", "a=b", "1"));
  EXPECT_FALSE(ini.WriteString("S]", "k", "1"));
  EXPECT_FALSE(ini.WriteString("S", "", "1"));
}

TEST_F(IniFileTest, UnwritableFileReportsFailureButKeepsTheValue) {
  // A folder where the file should be cannot be replaced, not even by root.
  ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);
  IniFile ini(path_);
  EXPECT_FALSE(ini.WriteInteger("A", "K", 2));
  // The value stays usable in memory for this run although it could not be stored.
  EXPECT_EQ(ini.ReadInteger("A", "K", 0), 2);
  struct stat st{};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The listing leaves out the folder that stands in for the file; anything else in dir_ would be
  // a leftover and make the test fail.
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir_ + "' | grep -v Designer.INI)\"").c_str()), 0)
      << "temporary file left behind";
}

TEST_F(IniFileTest, PipeAtTheNameIsNeitherWaitedForNorReplaced) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
  IniFile ini(path_);  // no writer on the pipe: a blocking open would never return
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(ini.WriteInteger("A", "K", 2));
  struct stat st{};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // Unlike a folder, a pipe could be replaced by renaming a file over it, so its type is checked
  // and not just the return value.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniFileTest, MissingFolderReportsFailure) {
  // IniFile does not create the missing folder. The read below returns the remembered false and
  // not its default true.
  IniFile ini(dir_ + "/Settings/Designer.INI");
  EXPECT_FALSE(ini.WriteBool("Tafelschmiede", "Treeview", false));
  EXPECT_FALSE(ini.ReadBool("Tafelschmiede", "Treeview", true));
}

}  // namespace
