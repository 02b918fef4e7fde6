// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so the bytes come back unchanged. A missing file gives an empty string, the
// same as an empty file, so tests that care check for existence separately.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// before the next line of a test runs.
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Follows links, so it reports the mode of the file behind one. The mask keeps the permission bits
// with setuid, setgid and sticky; 0 also stands for a file that can't be examined.
mode_t ModeOf(const fs::path& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Gives each test its own new folder and deletes it afterwards, so Names() sees nothing but what
// that test and the code under test put there.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tafel_safe_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    chmod(dir_.c_str(), 0755);
  }
  void TearDown() override {
    // A test may have taken away write permission on the folder, and without it an ordinary user
    // couldn't delete the entries inside.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // Every name in the folder: a temporary file left behind shows up here.
  std::vector<std::string> Names() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir_)) v.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting makes the list comparable with a fixed
    // one.
    std::sort(v.begin(), v.end());
    return v;
  }
  fs::path dir_;
};

TEST_F(SafeFileTest, ReplacesTheWholeFileWithTheOldPermissionsOrTheUmaskDefault) {
  struct Case { int oldMode; mode_t umask; mode_t expected; };
  const Case cases[] = {
      {0640, 077, 0640},  // an old file's mode wins over the umask
      {0755, 022, 0755},
      {0604, 000, 0604},
      {-1, 027, 0640},  // a new file gets what the umask leaves of 0666
      {-1, 022, 0644},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / "panel.fpl";
    fs::remove(file);
    if (c.oldMode >= 0) {
      // Much longer than the new content, so a save that overwrote without shortening the file
      // would leave a visible tail.
      Put(file, std::string(5000, 'o'));
      chmod(file.c_str(), mode_t(c.oldMode));
    }
    // The umask belongs to the whole process, so it is changed just around the save and restored
    // before any check runs.
    const mode_t saved = umask(c.umask);
    const int err = SaveFileSafely(file.string(), "new");
    umask(saved);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_EQ(ModeOf(file), c.expected) << std::oct << "old " << c.oldMode << " umask " << c.umask;
    EXPECT_EQ(Names(), std::vector<std::string>{"panel.fpl"});
  }
}

TEST_F(SafeFileTest, ThroughALinkTheFileItPointsToIsReplaced) {
  fs::create_directories(dir_ / "real");
  const fs::path real = dir_ / "real" / "a.fpl", link = dir_ / "a.fpl";
  Put(real, "old");
  chmod(real.c_str(), 0600);
  fs::create_symlink(real, link);
  ASSERT_EQ(SaveFileSafely(link.string(), "new"), 0);
  // Renaming the new file over the link's own path would have put a regular file here and left the
  // real one old.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(real), "new");
  EXPECT_EQ(ModeOf(real), 0600u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.fpl", "real"}));
  EXPECT_EQ(fs::directory_iterator(dir_ / "real")->path().filename(), "a.fpl");
}

TEST_F(SafeFileTest, LinkPlantedAtATemporaryNameIsNeverFollowed) {
  // The names come from the test: the first one has a link waiting at it.
  const fs::path victim = dir_ / "victim", target = dir_ / "out.fpl";
  // With no victim the planted link dangles; opening through it would create the file it names, so
  // both cases are needed.
  for (const bool victimExists : {true, false}) {
    fs::remove(victim);
    fs::remove(target);
    if (victimExists) Put(victim, "precious");
    const fs::path planted = dir_ / ".out.fpl.planted.tmp~";
    fs::remove(planted);
    fs::create_symlink(victim, planted);
    std::vector<std::string> names{"planted", "fresh"};
    // Supplies one name per call: "planted" is already taken, so Open has to ask again and gets
    // "fresh". A third call would find the list empty.
    TSafeFile f([&] {
      std::string n = names.front();
      names.erase(names.begin());
      return n;
    });
    ASSERT_TRUE(f.Open(target.string())) << f.ErrorText();
    EXPECT_EQ(f.TempName(), (dir_ / ".out.fpl.fresh.tmp~").string());
    ASSERT_TRUE(f.Write("new", 3));
    ASSERT_TRUE(f.Commit()) << f.ErrorText();
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(planted));  // not ours to remove
    if (victimExists) EXPECT_EQ(Slurp(victim), "precious");
    else EXPECT_FALSE(fs::exists(victim));
  }
}

TEST_F(SafeFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  // The disk fills up after 4096 bytes of the 20000 being saved.
  const std::string big(20000, 'n');
  for (const bool oldExists : {true, false}) {
    const fs::path file = dir_ / "machine.PLT";
    fs::remove(file);
    if (oldExists) Put(file, "old and complete");
    // The limit applies in the child process, so the test's own files aren't affected; the
    // lambda's result comes back as the code.
    const int code = RunInChild([&] { return SaveFileSafely(file.string(), big); }, {.FileSize = 4096});
    EXPECT_EQ(code, EFBIG);
    if (oldExists) {
      EXPECT_EQ(Slurp(file), "old and complete");
      EXPECT_EQ(Names(), std::vector<std::string>{"machine.PLT"});
    } else {
      EXPECT_TRUE(Names().empty());
    }
  }
}

TEST_F(SafeFileTest, ReadOnlyFolderChangesNothing) {
  const fs::path file = dir_ / "a.fpl";
  Put(file, "old");
  chmod(dir_.c_str(), 0555);
  // As an ordinary user: root would write into the folder regardless.
  const int code = RunInChild([&] { return SaveFileSafely(file.string(), "new"); }, {.Unprivileged = true});
  EXPECT_EQ(code, EACCES);
  EXPECT_EQ(Slurp(file), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.fpl"});
}

TEST_F(SafeFileTest, OnlyRegularFilesAreReplacedOrRead) {
  const fs::path regular = dir_ / "r.fpl", fifo = dir_ / "pipe.fpl", folder = dir_ / "sub",
                 toFifo = dir_ / "link.fpl";
  Put(regular, "bytes");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directories(folder);
  fs::create_symlink(fifo, toFifo);
  struct Case { fs::path path; int err; };
  const Case cases[] = {
      {regular, 0},
      {fifo, kErrNotRegularFile},  // no writer: a blocking open would wait for ever
      {toFifo, kErrNotRegularFile},
      {"/dev/null", kErrNotRegularFile},
      {folder, EISDIR},
      {dir_ / "missing.fpl", ENOENT},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so success must actively set it to 0.
    int err = -1;
    const int fd = OpenRegularFile(c.path.string(), err);
    EXPECT_EQ(err, c.err) << c.path;
    EXPECT_EQ(fd >= 0, c.err == 0) << c.path;
    if (fd >= 0) close(fd);
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(c.path.string(), bytes), c.err) << c.path;
    EXPECT_EQ(bytes, c.err == 0 ? "bytes" : "") << c.path;
    // Saving to a missing path would create the file and upset the list of names checked at the
    // end.
    if (c.err == ENOENT) continue;
    // Saving over anything but a regular file is refused and leaves it be.
    if (c.err != 0) {
      EXPECT_EQ(SaveFileSafely(c.path.string(), "new"), c.err) << c.path;
    }
  }
  // The refused saves must not have put a regular file in place of the pipe, the link, the device
  // or the folder.
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(toFifo));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.fpl", "pipe.fpl", "r.fpl", "sub"}));
}

}  // namespace
