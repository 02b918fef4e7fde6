// SPDX-License-Identifier: GPL-3.0-or-later
// tafelschmiede-cli end to end: files written by the core go through the real
// program; its output, files and exit codes are checked.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QImage>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/Projekt.h"
#include "fonts/SHXFont.h"
#include "objects/Bt_Bemassung.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Skale.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Rechteck.h"
#include "foundation/BmpCodec.h"
#include "objects/EmfPlayer.h"
#include "objects/EmfTestUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the command line program in a shell and compares what it prints, writes and returns with
// what the core library or an independent reader says about the same data. Each test works in its
// own scratch folder: it puts input files there, passes their paths to Run, and inspects the
// RunResult and the files left behind. Throughout, exit code 0 stands for success, 1 for input
// that cannot be used and 2 for wrong arguments. Checks that need an external tool are left out
// where that tool is not installed.
struct RunResult {
  int code = -1;
  std::string out, err;
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fixture shared by the tests. It owns the scratch folder and, once WriteSample has run, the
// project that was saved, so that a test can compare the program's answers with the objects in
// memory.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs of several work trees out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("tafel_cli_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was aborted may have left a folder under the same process id and test name. Its
    // files would break the checks that some output does not exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `prefix` goes before the program, e.g. another language or a timeout.
  RunResult Run(const std::string& args, const std::string& prefix = "") {
    // popen delivers only the standard output, so the error output takes the way through a file in
    // the scratch folder.
    const fs::path err = dir_ / "stderr.txt";
    // The shell applies assignments from left to right, so a prefix such as "LC_ALL=de_DE.UTF-8 "
    // overrides the LC_ALL=C before it, and a prefix such as "timeout 60 " becomes the command
    // that starts the program. The arguments are parsed by the shell too: a caller has to quote
    // whatever the shell would split or interpret.
    const std::string cmd = "LC_ALL=C LANG=C " + prefix + std::string(TAFEL_BINARY_DIR) + "/tafelschmiede-cli " +
                            args + " 2>" + err.string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // The output has been read to its end before this. Closing the pipe earlier would cut it short
    // and could end the program with SIGPIPE.
    const int status = pclose(p);
    // Only a normal end carries an exit code. Anything else is reported as -1, which matches none
    // of the codes the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command, when the error file is complete.
    r.err = Slurp(err);
    return r;
  }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Two panels: lines, a rectangle and a group on the first; a view on each.
  fs::path WriteSample(const std::string& name = "sample.fpl") {
    TProjektInhalt p;
    auto a = NewPanel();
    a->Plattenname = "Vorne";
    // World units are 50 to the millimetre, so this panel is 160 x 80 mm, the size the dump and
    // render tests calculate with.
    a->SetPanelSize(8000, 4000);
    a->SetFrontplattenFarbe(0x00C0FF);
    auto line = std::make_unique<TLinie>();
    line->AddNode({500, 500});
    line->AddNode({1500, 2500});
    a->AddObject(std::move(line));
    auto rect = std::make_unique<TRechteck>();
    for (TWorldPoint q : {TWorldPoint{3000, 1000}, {4000, 1000}, {4000, 2000}, {3000, 2000}}) rect->AddNode(q);
    a->AddObject(std::move(rect));
    auto g = std::make_unique<TGruppe>();
    auto m = std::make_unique<TLinie>();
    m->AddNode({6000, 3000});
    m->AddNode({7000, 3500});
    g->AddMember(std::move(m));
    a->AddObject(std::move(g));
    auto b = NewPanel();
    b->Plattenname = "Hinten";
    b->SetPanelSize(2500, 5000);
    p.Platinen.push_back(std::move(a));
    p.Platinen.push_back(std::move(b));
    TAnsicht v1, v2;
    // The umlaut makes the dump test cover a name outside ASCII. This view's panel is left at its
    // default, which the dump has to show as 0.
    v1.Name = "Übersicht";
    v2.Name = "Detail";
    v2.Panel = 1;
    p.Ansichten = {v1, v2};
    const fs::path f = Path(name);
    // EXPECT_TRUE and not ASSERT_TRUE, because the ASSERT macros return without a value and cannot
    // be used in a function that returns a path.
    EXPECT_TRUE(SaveProject(f.string(), PanelPointers(p), p.Ansichten).Ok);
    // Moved only after saving, since PanelPointers and the views are taken from p.
    sample_ = std::move(p);
    return f;
  }

  fs::path dir_;
  // What WriteSample saved last; without that call it stays empty.
  TProjektInhalt sample_;
};

TEST_F(Cli, DumpDescribesPanelsObjectsGroupsAndViews) {
  const fs::path f = WriteSample();
  const RunResult r = Run("dump " + f.string());
  // Stops here on failure, as json::parse would throw on output that is not JSON.
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["version"], "3,05");
  ASSERT_EQ(j["panels"].size(), 2u);
  const json& p0 = j["panels"][0];
  EXPECT_EQ(p0["name"], "Vorne");
  EXPECT_EQ(p0["width_mm"], 160.0);
  EXPECT_EQ(p0["height_mm"], 80.0);
  ASSERT_EQ(p0["objects"].size(), 3u);
  EXPECT_EQ(p0["objects"][0]["class"], "TLinie");
  EXPECT_EQ(p0["objects"][1]["class"], "TRechteck");
  TBauteil& rect = *sample_.Platinen[0]->Bauteile[1];
  const TWorldRect b = rect.GetBounds();
  // The JSON values are compared exactly, not within a tolerance. The division therefore takes
  // place in the coordinate's own type and is rounded to double once, at the end.
  const json expectedBounds = {double(b.Left / 50), double(b.Top / 50), double(b.Right / 50), double(b.Bottom / 50)};
  EXPECT_EQ(p0["objects"][1]["bounds_mm"], expectedBounds);
  EXPECT_EQ(p0["objects"][1]["typ"], int(rect.Typ));
  const int oldSprache = Sprache;
  // GetName depends on the global Sprache, which belongs to the test process and not to the
  // program that was run. It is put back afterwards so that later tests in this process find it
  // unchanged.
  Sprache = 1;  // the tool runs with LANG=C: English
  EXPECT_EQ(p0["objects"][1]["name"], rect.GetName());
  Sprache = oldSprache;
  // A plain object has no "members" key at all, not an empty list.
  EXPECT_FALSE(p0["objects"][0].contains("members"));
  ASSERT_EQ(p0["objects"][2]["members"].size(), 1u);
  EXPECT_EQ(p0["objects"][2]["members"][0]["class"], "TLinie");
  EXPECT_EQ(j["panels"][1]["objects"].size(), 0u);
  EXPECT_EQ(j["views"], json::parse(R"([{"name":"Übersicht","panel":0},{"name":"Detail","panel":1}])"));

  // Keys come in the order of the interface, not sorted.
  const nlohmann::ordered_json o = nlohmann::ordered_json::parse(r.out);
  // Collects the keys in the order they stand in the text. The plain json type above sorts its
  // keys and could not show a wrong order; ordered_json keeps them as parsed.
  auto keys = [](const nlohmann::ordered_json& v) {
    std::vector<std::string> k;
    for (auto it = v.begin(); it != v.end(); ++it) k.push_back(it.key());
    return k;
  };
  using K = std::vector<std::string>;
  EXPECT_EQ(keys(o), (K{"version", "panels", "views"}));
  EXPECT_EQ(keys(o["panels"][0]), (K{"name", "width_mm", "height_mm", "objects"}));
  EXPECT_EQ(keys(o["panels"][0]["objects"][2]), (K{"class", "typ", "name", "bounds_mm", "members"}));
  EXPECT_EQ(keys(o["views"][0]), (K{"name", "panel"}));
}

TEST_F(Cli, ReadErrorsGoToStderrWithTheirOffset) {
  const fs::path f = WriteSample();
  std::string bytes = Slurp(f);
  bytes.resize(70);  // inside the first object
  const fs::path broken = Path("broken.fpl");
  std::ofstream(broken, std::ios::binary) << bytes;
  // All three commands have to refuse the file in the same way: nothing on standard output, and a
  // message that names the object being read and the byte position.
  for (const std::string& cmd : {"dump " + broken.string(), "convert " + broken.string() + " " + Path("o.fpl").string(),
                                "render " + broken.string() + " -o " + Path("o.png").string()}) {
    const RunResult r = Run(cmd);
    EXPECT_EQ(r.code, 1) << cmd;
    EXPECT_TRUE(r.out.empty()) << cmd;
    EXPECT_NE(r.err.find("TLinie"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("byte"), std::string::npos) << r.err;
  }
  // A failed read must not leave an output file, not even an empty one.
  EXPECT_FALSE(fs::exists(Path("o.fpl")));
  EXPECT_FALSE(fs::exists(Path("o.png")));

  std::string newer = Slurp(f);
  // The four characters from offset 37 are the version, at the same place as in the header that
  // ConvertUpgradesAnOlderFile builds by hand. A file newer than the program is a read error, so
  // the code is 1.
  newer.replace(37, 4, "3,50");
  std::ofstream(Path("newer.fpl"), std::ios::binary) << newer;
  const RunResult v = Run("dump " + Path("newer.fpl").string());
  EXPECT_EQ(v.code, 1);
  EXPECT_NE(v.err.find("3,505"), std::string::npos) << v.err;
}

TEST_F(Cli, InputThatIsNoRegularFileIsAReadErrorAtOnce) {
  // The pipe gets no writer. Together with the missing file, the folder and the device this makes
  // four inputs, each tried with four commands.
  ASSERT_EQ(mkfifo(Path("pipe.fpl").c_str(), 0644), 0);
  fs::create_directories(Path("folder.fpl"));
  const std::string out = Path("out").string();
  for (const std::string& in : {Path("missing.fpl").string(), Path("folder.fpl").string(), Path("pipe.fpl").string(),
                               std::string("/dev/null")}) {
    for (const std::string& cmd : {"dump " + in, "convert " + in + " " + out, "render " + in + " -o " + out,
                                  "plot " + in + " -o " + out}) {
      // No writer ever opens the pipe: a blocking open would hang here, and
      // the timeout turns that into a failure instead of a stalled suite.
      const RunResult r = Run(cmd, "timeout 60 ");
      EXPECT_EQ(r.code, 1) << cmd << "\n" << r.err;
      EXPECT_TRUE(r.out.empty()) << cmd;
      // rfind with start position 0 can match only at the beginning, so the message has to open
      // with the path as it was given.
      EXPECT_EQ(r.err.rfind(in + ": ", 0), 0u) << r.err;
      // Nothing was read from these inputs, so a message with a position in the file would
      // mislead.
      EXPECT_EQ(r.err.find("offset"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(out)) << cmd;
    }
  }
  // The same error in German: the locale in the prefix comes after LC_ALL=C and wins.
  const RunResult de = Run("dump " + Path("missing.fpl").string(), "LC_ALL=de_DE.UTF-8 ");
  EXPECT_NE(de.err.find("Datei oder Verzeichnis nicht gefunden"), std::string::npos) << de.err;
}

TEST_F(Cli, ConvertNeverFollowsALinkAtTheOldTemporaryName) {
  const fs::path in = WriteSample(), out = Path("out.fpl"), victim = Path("victim.txt");
  std::ofstream(victim) << "precious";
  std::ofstream(out) << "old";
  // The link sits where a temporary file named after the output would be. Writing through it would
  // overwrite victim.txt, and renaming it over the output would turn out.fpl into a link; the
  // checks below cover both.
  fs::create_symlink(victim, Path("out.fpl.tmp~"));
  ASSERT_EQ(Run("convert " + in.string() + " " + out.string()).code, 0);
  EXPECT_EQ(Slurp(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(out));
  EXPECT_EQ(Slurp(out), Slurp(in));
}

TEST_F(Cli, ConvertKeepsCurrentFilesByteForByteAndTurnsLibrariesIntoProjects) {
  const fs::path f = WriteSample();
  const fs::path out = Path("out.fpl");
  RunResult r = Run("convert " + f.string() + " " + out.string());
  ASSERT_EQ(r.code, 0) << r.err;
  // A file that already has the current version must come through reading and writing without any
  // difference, so a value lost or rounded on the way shows up here.
  EXPECT_EQ(Slurp(out), Slurp(f));

  const fs::path lib = Path("teile.LIB");
  ASSERT_TRUE(SaveLibrary(lib.string(), *sample_.Platinen[0]).Ok);
  // The output of the first conversion still exists and is replaced. A library holds one panel and
  // no views, and that is what the new project has to contain.
  r = Run("convert " + lib.string() + " " + out.string());
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(Run("dump " + out.string()).out);
  EXPECT_EQ(j["panels"].size(), 1u);
  EXPECT_EQ(j["panels"][0]["objects"].size(), 3u);
  EXPECT_TRUE(j["views"].empty());
}

TEST_F(Cli, ConvertUpgradesAnOlderFile) {
  // A 3,02 project as that version wrote it: no print settings in the trailer.
  TFileImageStream old;
  {
    TWriter w(old);
    // The header starts with a length byte and the panel name, padded with zeros; the version
    // follows at offset 37 without a length of its own and fills the block up to its 41 bytes.
    std::uint8_t header[41] = {3, 'A', 'l', 't'};
    std::memcpy(header + 37, "3,02", 4);
    w.WriteBlock(header, 41);
    w.WriteInteger(0);
    w.WriteInteger(0);
    w.WriteFloat(6000);
    w.WriteFloat(3000);
    w.WriteFloat(100);
    w.WriteInteger(1);
    w.WritePoint({0, 0});
    w.WriteBoolean(true);
    w.WriteColor(0x102030);
    w.WriteColor(clSilver);
    for (int i = 0; i < 6; ++i) w.WriteInteger(0);
    w.WriteColor(0x405060);
    w.WriteInteger(1);
    w.WriteInteger(0);  // no views
    w.WriteInteger(1);  // one panel
    w.Flush();
  }
  const fs::path in = Path("old.fpl"), out = Path("new.fpl");
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(old.Bytes().data()), long(old.Bytes().size()));
  const RunResult r = Run("convert " + in.string() + " " + out.string());
  ASSERT_EQ(r.code, 0) << r.err;

  // Builds the panel the old file describes and writes it in the current format as the expected
  // result. Only values that the old file sets to something of its own are assigned; the others
  // stay at the defaults of a new TPlatine, so the conversion has to arrive at those same
  // defaults.
  TPlatine expected;
  expected.Plattenname = "Alt";
  expected.Breite = 6000;
  expected.Hoehe = 3000;
  expected.SetFangraster(100);
  expected.RasterSichtbar = true;
  expected.SetFrontplattenFarbe(0x102030);
  expected.PlattenVerlaufFarbe = 0x405060;
  expected.PlattenVerlaufStil = 1;
  TFileImageStream want;
  WriteProject(want, {&expected}, {});
  const std::string got = Slurp(out);
  // Comparing whole byte vectors also covers the settings that the older format did not have.
  EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), want.Bytes());
}

TEST_F(Cli, RenderPaintsThePanelAtTheChosenResolution) {
  const fs::path f = WriteSample();
  const fs::path png = Path("p.png");
  RunResult r = Run("render " + f.string() + " -o " + png.string());
  ASSERT_EQ(r.code, 0) << r.err;
  QImage img(QString::fromStdString(png.string()));
  ASSERT_FALSE(img.isNull());
  // 150 dpi is the resolution without --dpi. The width is 160 mm x 150 / 25.4 = 944.9, rounded to
  // 945, plus a border of two pixels on each side: 949. The height is 472 + 4 = 476.
  const double zoom = 150 / 25.4;
  EXPECT_EQ(img.width(), Round(8000 * zoom / 50) + 4);
  EXPECT_EQ(img.height(), Round(4000 * zoom / 50) + 4);
  // Inside the panel and away from objects: the panel colour (red in the low byte).
  EXPECT_EQ(img.pixelColor(img.width() / 2, 20), QColor(0xFF, 0xC0, 0x00));

  // Panels are counted from 0, so this is the second one, "Hinten". 50.8 dpi are exactly two
  // pixels a millimetre: 50 x 100 mm become 104 x 204 pixels with the border.
  r = Run("render " + f.string() + " -o " + png.string() + " --panel 1 --dpi 50.8");
  ASSERT_EQ(r.code, 0) << r.err;
  img.load(QString::fromStdString(png.string()));
  EXPECT_EQ(img.width(), 2500 * 2 / 50 + 4);
  EXPECT_EQ(img.height(), 5000 * 2 / 50 + 4);
}

// The example's panels painted in bands on several threads, as render and the
// bitmap export paint them, have the pixels of a paint on one thread.
TEST_F(Cli, RenderOnSeveralThreadsPaintsThePixelsOfOneThread) {
  const std::string in = std::string(TAFEL_BINARY_DIR) + "/examples/Beispiel.fpl";
  struct Case {
    const char *options, *file;
  } cases[] = {{"--panel 0 --origin", "PNG"}, {"--panel 1", "PNG"}, {"--dpi 301", "PNG"}, {"--format bmp", "BMP"}};
  // The output names have no extension, so QImage is told the format. The file painted on one
  // thread is the reference for 2 and 8 threads, and every pixel has to be equal.
  for (const Case& c : cases) {
    const std::string one = Path("one").string(), many = Path("many").string();
    ASSERT_EQ(Run("render " + in + " -o " + one + " " + c.options + " --threads 1").code, 0) << c.options;
    const QImage a(QString::fromStdString(one), c.file);
    ASSERT_FALSE(a.isNull()) << c.options;
    for (int threads : {2, 8}) {
      ASSERT_EQ(Run("render " + in + " -o " + many + " " + c.options + " --threads " + std::to_string(threads)).code, 0);
      EXPECT_TRUE(a == QImage(QString::fromStdString(many), c.file)) << c.options << ", " << threads << " threads";
    }
  }
  // Zero threads is a wrong argument, not a request for a default.
  EXPECT_EQ(Run("render " + in + " -o " + Path("z.png").string() + " --threads 0").code, 2);
}

TEST_F(Cli, RenderDrawsTheOriginMarkerOnlyWhenAsked) {
  const fs::path f = WriteSample();
  const fs::path plain = Path("plain.png"), marked = Path("marked.png");
  ASSERT_EQ(Run("render " + f.string() + " -o " + plain.string()).code, 0);
  ASSERT_EQ(Run("render " + f.string() + " -o " + marked.string() + " --origin").code, 0);
  const QImage a(QString::fromStdString(plain.string())), b(QString::fromStdString(marked.string()));
  ASSERT_EQ(a.size(), b.size());
  // The marker (a cross of 2 x 8 pixels and a circle of 8) sits on the origin
  // at the top-left corner; nothing else differs.
  int differing = 0, outside = 0;
  // Counts the differing pixels twice: all of them, and those beyond column or row 18.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++differing;
        if (x > 18 || y > 18) ++outside;
      }
  // Without this check two identical pictures would pass, and an --origin without effect would go
  // unnoticed.
  EXPECT_GT(differing, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(Cli, WrongArgumentsExitWithTwoAndHelpWithZero) {
  const fs::path f = WriteSample();
  const std::string png = Path("p.png").string();
  // The cases cover no command, an unknown one, too few and too many operands, a missing -o, and
  // numbers out of range or unreadable. Panel 2 is wrong only for this file, whose panels are 0
  // and 1, and still counts as a wrong argument.
  const std::string wrong[] = {
      "", "frobnicate", "dump", "dump a b", "convert " + f.string(), "render " + f.string(),
      "render " + f.string() + " -o " + png + " --panel 2", "render " + f.string() + " -o " + png + " --dpi 5000",
      "render " + f.string() + " -o " + png + " --panel -1", "render " + f.string() + " -o " + png + " --dpi x",
      "font", "font " + f.string(),
  };
  for (const auto& args : wrong) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_FALSE(r.err.empty()) << args;
  }
  // Help that was asked for goes to standard output and is a success, while the complaints above
  // go to standard error.
  for (const char* args : {"--help", "dump --help", "convert --help", "render --help", "font --help"}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, 0) << args;
    EXPECT_NE(r.out.find("Usage"), std::string::npos) << args;
  }
}

// A number below its lower end is named by what is wrong with it, in the
// user's language, and never by the open end of the range as a huge double.
TEST_F(Cli, NumberBelowItsLowerEndIsReportedInWords) {
  const fs::path f = WriteSample();
  const std::string in = f.string(), png = Path("p.png").string(), pdf = Path("p.pdf").string();
  struct Case {
    std::string args, prefix, message;
  } cases[] = {
      {"render " + in + " -o " + png + " --panel -1", "", "--panel: -1 must not be negative"},
      {"print " + in + " -o " + pdf + " --panel -3", "", "--panel: -3 must not be negative"},
      {"import " + png + " " + Path("i.fpl").string() + " --width 0", "", "--width: 0 must be greater than 0"},
      {"render " + in + " -o " + png + " --panel x", "", "--panel: x is not a number"},
      {"render " + in + " -o " + png + " --panel -1", "LC_ALL=de_DE.UTF-8 ", "--panel: -1 darf nicht negativ sein"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args, c.prefix);
    // The picture named in the import case does not exist. Code 2 instead of 1 shows that the
    // options are checked before the input is opened.
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    // A large double printed in fixed notation ends in a run of zeros such as ".000000", so this
    // finds a range limit that slipped into the message.
    EXPECT_EQ(r.err.find("000000"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(png));
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(Cli, FontDrawsATextOrTheGlyphTable) {
  const std::string shp = std::string(TAFEL_SOURCE_DIR) + "/resources/Font.def";
  // The same typeface is tried in two file forms, source and compiled. Both are measured against
  // one TSHXFont loaded from the source, so they have to give the same text width.
  fs::copy_file(shp, Path("DIN.SHP"));
  fs::copy_file(std::string(TAFEL_SOURCE_DIR) + "/tests/fonts/data/DIN1451.SHX", Path("DIN.SHX"));
  const fs::path png = Path("t.png");
  TSHXFont font("DIN.SHP", Slurp(shp));
  font.SetHeight(50);
  for (const char* file : {"DIN.SHP", "DIN.SHX"}) {
    // The single quotes are for the shell that Run starts; the text reaches the program as one
    // argument.
    RunResult r = Run("font " + Path(file).string() + " --text 'Ä°Ω' --height 50 -o " + png.string());
    ASSERT_EQ(r.code, 0) << r.err;
    QImage img(QString::fromStdString(png.string()));
    EXPECT_EQ(img.width(), font.TextWidth("Ä°Ω") + 50);
    EXPECT_EQ(img.height(), 50 + 50);
    // Strokes in the text's columns, none in the margins.
    int inked = 0, outside = 0;
    // The conditional picks the counter to increment: dark pixels in the outer 20 columns on
    // either side count as outside, the others as inked. The picture is 50 pixels wider than the
    // text, so those columns have to stay empty.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 128) (x < 20 || x >= img.width() - 20 ? outside : inked)++;
    EXPECT_GT(inked, 100) << file;
    EXPECT_EQ(outside, 0) << file;
    // Removed so that the next run cannot pass on the picture of this one.
    fs::remove(png);

    r = Run("font " + Path(file).string() + " -o " + png.string());
    ASSERT_EQ(r.code, 0) << r.err;
    img.load(QString::fromStdString(png.string()));
    // Without --text the picture is the glyph table, whose width of 16 x 64 + 1 = 1025 pixels is
    // the same for both files.
    EXPECT_EQ(img.width(), 16 * 64 + 1);
  }
  // Checking a font leaves no cache beside it.
  EXPECT_FALSE(fs::exists(Path("DIN.FHX")));
  std::ofstream(Path("bad.shp")) << "*0,4,bad\n10\n";
  const RunResult bad = Run("font " + Path("bad.shp").string() + " -o " + png.string());
  // The arguments are in order and the file exists but holds no usable font, so the code is 1, as
  // it is for the missing file below.
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("not a readable shape font"), std::string::npos) << bad.err;
  EXPECT_EQ(Run("font " + Path("missing.shx").string() + " -o " + png.string()).code, 1);
}

}  // namespace

namespace {
// The stream is a temporary that is closed at the end of the statement, so the bytes are on disk
// before a command reads them. An existing file is replaced.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
}  // namespace

TEST_F(Cli, ImportAddsPicturesAndRenderShowsTheMetafilesContent) {
  // 100 x 50 mm; its left half a black square.
  WriteBytes(Path("half.emf"), EmfBuilder().Rec(kSelectObject, {0x80000004}).Rec(kRectangle, {0, 0, 500, 500}).Finish());
  const fs::path project = Path("new.fpl");
  // The project does not exist yet, so the import creates it with one panel. --width 50 halves the
  // 100 x 50 mm picture and the height follows in proportion: from (10, 20) it reaches to (60,
  // 45).
  RunResult r = Run("import " + Path("half.emf").string() + " " + project.string() + " --at 10,20 --width 50");
  ASSERT_EQ(r.code, 0) << r.err;
  json j = json::parse(Run("dump " + project.string()).out);
  ASSERT_EQ(j["panels"].size(), 1u);
  ASSERT_EQ(j["panels"][0]["objects"].size(), 1u);
  EXPECT_EQ(j["panels"][0]["objects"][0]["class"], "TMeta");
  EXPECT_EQ(j["panels"][0]["objects"][0]["bounds_mm"], json::parse("[10.0, 20.0, 60.0, 45.0]"));

  const fs::path png = Path("p.png");
  ASSERT_EQ(Run("render " + project.string() + " -o " + png.string() + " --dpi 50.8").code, 0);
  QImage img(QString::fromStdString(png.string()));
  ASSERT_FALSE(img.isNull());
  // Two pixels a millimetre, two pixels of border.
  auto at = [&](double xmm, double ymm) { return img.pixelColor(int(xmm * 2) + 2, int(ymm * 2) + 2); };
  // After scaling, the square covers x 10 to 35 and y 20 to 45 mm, and this is its centre. The
  // next two points lie in the empty right half of the picture and on the bare panel.
  EXPECT_EQ(at(22.5, 32.5), QColor(Qt::black)) << "the metafile's square";
  EXPECT_NE(at(50, 32.5), QColor(Qt::black));
  EXPECT_NE(at(5, 5), QColor(Qt::black));

  // A BMP into the same project: 4 x 2 pixels of unknown resolution are 150 dpi.
  TBitmap red;
  red.Width = 4;
  red.Height = 2;
  red.Pixels.assign(8, 0xFFFF0000u);
  WriteBytes(Path("red.bmp"), EncodeBmp24(red, 0, 0));
  r = Run("import " + Path("red.bmp").string() + " " + project.string() + " --at 70,70");
  ASSERT_EQ(r.code, 0) << r.err;
  j = json::parse(Run("dump " + project.string()).out);
  ASSERT_EQ(j["panels"][0]["objects"].size(), 2u);
  // The bounds are left, top, right, bottom. At 150 dpi 4 pixels are 0.677 mm and 2 pixels 0.339
  // mm; the tolerance of 0.01 mm is half a world unit.
  const auto b = j["panels"][0]["objects"][1]["bounds_mm"];
  EXPECT_EQ(j["panels"][0]["objects"][1]["class"], "TBtmap");
  EXPECT_NEAR(b[2].get<double>() - b[0].get<double>(), 4 * 25.4 / 150, 0.01);
  EXPECT_NEAR(b[3].get<double>() - b[1].get<double>(), 2 * 25.4 / 150, 0.01);
  ASSERT_EQ(Run("convert " + project.string() + " " + Path("c.fpl").string()).code, 0);
  EXPECT_EQ(Slurp(Path("c.fpl")), Slurp(project)) << "pictures are written back byte for byte";

  // Refusals leave the project as it was.
  const std::string before = Slurp(project);
  // Eight bytes are too few for the header of a metafile, so reading the picture fails.
  WriteBytes(Path("broken.emf"), {1, 0, 0, 0, 88, 0, 0, 0});
  struct Case { std::string args; int code; };
  // A picture that cannot be read gives 1. A file type that import does not take, a panel the
  // project lacks and a position with one number instead of two give 2.
  const Case cases[] = {{"import " + Path("broken.emf").string() + " " + project.string(), 1},
                        {"import " + Path("missing.bmp").string() + " " + project.string(), 1},
                        {"import " + Path("c.fpl").string() + " " + project.string(), 2},
                        {"import " + Path("red.bmp").string() + " " + project.string() + " --panel 3", 2},
                        {"import " + Path("red.bmp").string() + " " + project.string() + " --at 7", 2}};
  for (const auto& k : cases) {
    r = Run(k.args);
    EXPECT_EQ(r.code, k.code) << k.args << "\n" << r.err;
    EXPECT_FALSE(r.err.empty()) << k.args;
  }
  // One comparison after all the refusals is enough, since a change made by any of them would
  // remain in the file.
  EXPECT_EQ(Slurp(project), before);
}

namespace {
// "command -v" succeeds only if the shell finds the program, and it does so without starting it.
bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0; }
}  // namespace

// The panel is 160 x 80 mm; each format is checked by a program that reads it.
TEST_F(Cli, RenderWritesEveryExportFormatAtItsSize) {
  const fs::path f = WriteSample();
  struct Case {
    std::string out, extra, tool, check, expect;
  };
  // Resolutions are read in pixels per inch; BMP stores whole pixels a metre.
  const std::vector<Case> cases = {
      {"p.bmp", "", "identify", "identify -units PixelsPerInch -format '%m %w %h %[fx:round(resolution.x)]' ",
       "BMP3 945 472 150"},
      {"p.jpg", " --dpi 300", "identify", "identify -units PixelsPerInch -format '%m %w %h %[fx:round(resolution.x)]' ",
       "JPEG 1890 945 300"},
      {"p.picture", " --format bmp --dpi 75", "identify",
       "identify -units PixelsPerInch -format '%m %w %h %[fx:round(resolution.x)]' ", "BMP3 472 236 75"},
      // 160 mm at 254 dpi are 1600 pixels.
      {"p.svg", "", "rsvg-convert", "rsvg-convert -d 254 -p 254 -f png ", ""},
      {"p.pdf", "", "pdfinfo", "pdfinfo ", ""},
  };
  // These pictures have no border, unlike the PNG: 160 mm at 150 dpi are 945 pixels, at 300 dpi
  // 1890 and at 75 dpi 472. The name p.picture says nothing about the type, so there --format has
  // to decide.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const fs::path out = Path(c.out);
    const RunResult r = Run("render " + f.string() + " -o " + out.string() + c.extra);
    ASSERT_EQ(r.code, 0) << r.err;
    // Rendering has been checked by now; only reading the file back is dropped when the tool is
    // missing.
    if (!HaveTool(c.tool.c_str())) {
      std::cerr << c.tool << " missing: " << c.out << " not checked\n";
      continue;
    }
    FILE* p = popen((c.check + out.string() + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
    if (c.out == "p.svg") {
      QImage img;
      // rsvg-convert was given no output file, so what came through the pipe is the PNG itself.
      ASSERT_TRUE(img.loadFromData(reinterpret_cast<const uchar*>(text.data()), int(text.size()), "PNG"));
      EXPECT_EQ(img.width(), 1600);
      EXPECT_EQ(img.height(), 800);
    } else if (c.out == "p.pdf") {
      double w = 0, h = 0;
      const std::size_t at = text.find("Page size:");
      ASSERT_NE(at, std::string::npos) << text;
      ASSERT_EQ(std::sscanf(text.c_str() + at, "Page size: %lf x %lf pts", &w, &h), 2);
      // The page is whole points, the panel rounded up.
      EXPECT_EQ(w, std::ceil(160 / 25.4 * 72));
      EXPECT_EQ(h, std::ceil(80 / 25.4 * 72));
      // The panel on it at true scale: 160 mm are 1600 pixels at 254 dpi.
      ASSERT_EQ(std::system(("pdftoppm -r 254 -png -singlefile " + out.string() + " " + Path("pdf").string()).c_str()), 0);
      QImage img(QString::fromStdString(Path("pdf.png").string()));
      ASSERT_FALSE(img.isNull());
      // Row 400 is halfway down the panel. The distance between the first and the last pixel that
      // is not white measures the panel itself, without the white strip left by rounding the page
      // up.
      int first = -1, last = -1;
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, 400) != QColor(Qt::white)) last = x, first = first < 0 ? x : first;
      EXPECT_NEAR(last - first + 1, 1600, 1);
    } else {
      EXPECT_EQ(text, c.expect);
    }
  }

  // EMF: the frame is the panel in hundredths of a millimetre.
  const fs::path emf = Path("p.emf");
  ASSERT_EQ(Run("render " + f.string() + " -o " + emf.string()).code, 0);
  const std::string bytes = Slurp(emf);
  TEmfHeader h;
  ASSERT_TRUE(ReadEmfHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), h));
  // 160 mm are 16000 hundredths, 80 mm are 8000.
  EXPECT_EQ(h.Frame.Right - h.Frame.Left, 16000);
  EXPECT_EQ(h.Frame.Bottom - h.Frame.Top, 8000);
}

TEST_F(Cli, RenderWithoutBackgroundShowsOnlyTheObjects) {
  const fs::path f = WriteSample();
  const fs::path with = Path("with.bmp"), without = Path("without.bmp"), png = Path("without.png");
  ASSERT_EQ(Run("render " + f.string() + " -o " + with.string() + " --dpi 50.8").code, 0);
  ASSERT_EQ(Run("render " + f.string() + " -o " + without.string() + " --dpi 50.8 --no-background").code, 0);
  ASSERT_EQ(Run("render " + f.string() + " -o " + png.string() + " --dpi 50.8 --no-background").code, 0);
  QImage a(QString::fromStdString(with.string())), b(QString::fromStdString(without.string())),
      c(QString::fromStdString(png.string()));
  ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull());
  // Two pixels a millimetre: the whole panel, then the objects' bounds only (lines from x 10 to 140 mm).
  EXPECT_EQ(a.width(), 320);
  EXPECT_EQ(a.height(), 160);
  // The objects reach from x 500 to 7000, which is 130 mm or 260 pixels. The limits leave room for
  // line widths but exclude the full panel of 320.
  EXPECT_LT(b.width(), 300);
  EXPECT_GT(b.width(), 250);
  // Without the background the PNG has the size of the BMP; with it, the PNG is larger by its
  // border.
  EXPECT_EQ(b.size(), c.size());
  // The panel colour (red in the low byte) only with the background.
  EXPECT_EQ(a.pixelColor(a.width() / 2, 20), QColor(0xFF, 0xC0, 0x00));
  // Two pixels below the top of the bounds, about 75 mm from the panel's left edge, lies no
  // object: the rectangle starts 10 mm further down. What shows there is the ground.
  EXPECT_EQ(b.pixelColor(b.width() / 2, 2), QColor(Qt::white));
  EXPECT_EQ(c.pixelColor(c.width() / 2, 2), QColor(Qt::white));
}

// Dimensions and scales go through every command: the file converts to the
// same bytes, dump lists their parts, render draws the dimension line where
// the points put it, and plot engraves the arc band.
TEST_F(Cli, DimensionsAndScalesConvertRenderAndPlot) {
  TProjektInhalt p;
  auto a = NewPanel();
  a->SetPanelSize(8000, 4000);
  auto dim = std::make_unique<TBemassung>();
  dim->SetFontName("Liberation Sans");
  // The points are set before SetFontHoehe, whose update then works with them. The first two are
  // the measured ends, and the y of the third places the dimension line at 2000.
  dim->Punkte = {{1000, 3000}, {6000, 3000}, {3500, 2000}};
  dim->SetFontHoehe(150);  // updates
  a->AddObject(std::move(dim));
  auto scale = std::make_unique<TScale>();
  scale->Mittelpunkt = {6500, 1500};
  auto band = std::make_unique<TSkaleBogen>();
  band->Zentrum = scale->Mittelpunkt;
  band->Radiuspunkt = {7000, 1500};
  band->Anfangspunkt = {6000, 1000};
  band->Endpunkt = {7000, 1000};
  band->Bandbreite = 200;
  band->Verlauf = vlKonstant;
  // The band's points and width are plain fields, so the outline is built after all of them have
  // their values.
  band->BuildOutline();
  scale->AddMember(std::move(band));
  scale->SetStiftTool(stGravierer);
  a->AddObject(std::move(scale));
  p.Platinen.push_back(std::move(a));
  const fs::path f = Path("dim.fpl");
  ASSERT_TRUE(SaveProject(f.string(), PanelPointers(p), {}).Ok);

  const fs::path out = Path("out.fpl");
  RunResult r = Run("convert " + f.string() + " " + out.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(out), Slurp(f));

  const json j = json::parse(Run("dump " + f.string()).out);
  const json& objects = j["panels"][0]["objects"];
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]["class"], "TBemassung");
  // The dimension was added as one object and appears with the five parts it consists of, the text
  // being the third.
  EXPECT_EQ(objects[0]["members"].size(), 5u);
  EXPECT_EQ(objects[0]["members"][2]["class"], "TTextLabel");
  EXPECT_EQ(objects[1]["class"], "TScale");
  EXPECT_EQ(objects[1]["members"][0]["class"], "TSkaleBogen");

  // 2 pixels a millimetre: the dimension line at y = 2000 (40 mm), from x 20 to 120 mm.
  const fs::path png = Path("dim.png");
  ASSERT_EQ(Run("render " + f.string() + " -o " + png.string() + " --dpi 50.8").code, 0);
  QImage img(QString::fromStdString(png.string()));
  ASSERT_FALSE(img.isNull());
  // Looks two pixels up and down from the given row, because the border shifts the picture: 40 mm
  // are row 80, plus 2 for the border.
  auto darkNear = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      if (qGray(img.pixel(x, y + dy)) < 60) return true;
    return false;
  };
  EXPECT_TRUE(darkNear(100, 80));
  EXPECT_FALSE(darkNear(100, 100));  // below the line: only the panel
  // The band's engraved outline reaches the plot.
  const fs::path dir = Path("plot");
  r = Run("plot " + f.string() + " -o " + dir.string());
  ASSERT_EQ(r.code, 0) << r.err;
  bool engraved = false;
  // Looks through every file in the folder, so the test does not depend on how plot names or
  // divides its output.
  for (const auto& e : fs::directory_iterator(dir))
    engraved |= Slurp(e.path()).find("PD") != std::string::npos;
  EXPECT_TRUE(engraved);
}

// Our DXF as a real consumer reads it: ezdxf sees the layers, the holes where
// they are and the milled path at true scale with y upward.
TEST_F(Cli, RenderDxfReadsBackInEzdxf) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) GTEST_SKIP() << "python3-ezdxf missing";
  TProjektInhalt p;
  auto a = NewPanel();
  a->SetPanelSize(6000, 3000);  // 120 x 60 mm
  auto line = std::make_unique<TLinie>();
  line->AddNode({500, 500});
  line->AddNode({2500, 1000});
  line->SetStiftBreite(100);  // 2 mm cutter
  line->SetStiftTool(stFraeser);
  a->AddObject(std::move(line));
  struct Hole {
    Extended x, y, d;
  };
  // Two holes share a diameter and so have to share a layer: 160 units are 3.2 mm and 400 units
  // are 8 mm, which gives two drill layers for three holes.
  const Hole holes[] = {{1000, 2000, 160}, {4000, 2500, 160}, {5000, 1000, 400}};
  for (const Hole& h : holes) {
    auto b = std::make_unique<TBohrung>();
    b->Mittelpunkt = {h.x, h.y};
    b->Durchmesser = h.d;
    a->AddObject(std::move(b));
  }
  p.Platinen.push_back(std::move(a));
  const fs::path f = Path("holes.fpl"), dxf = Path("holes.dxf");
  ASSERT_TRUE(SaveProject(f.string(), PanelPointers(p), p.Ansichten).Ok);
  ASSERT_EQ(Run("render " + f.string() + " -o " + dxf.string()).code, 0);

  FILE* py = popen(("/usr/bin/python3 " + std::string(TAFEL_SOURCE_DIR) + "/tests/e2e/dxf_readback.py " +
                    dxf.string()).c_str(), "r");
  ASSERT_NE(py, nullptr);
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, py)) > 0;) text.append(buf, n);
  // The exit status is checked before parsing, so a failure of the script shows up as such and not
  // as broken JSON.
  ASSERT_EQ(pclose(py), 0);
  const json j = json::parse(text);
  // In DXF the value 4 means millimetres.
  EXPECT_EQ(j["insunits"], 4);
  EXPECT_EQ(j["layers"], json::parse(R"(["DRILL_3.20", "DRILL_8.00", "MILL_2.00", "PANEL"])"));
  std::vector<json> circles, milled, panel;
  for (const json& e : j["entities"]) {
    if (e["type"] == "CIRCLE") circles.push_back(e);
    if (e["layer"] == "MILL_2.00") milled.push_back(e);
    if (e["layer"] == "PANEL") panel.push_back(e);
  }
  ASSERT_EQ(circles.size(), std::size(holes));
  // The circles are expected in the order in which the holes were added, so index i pairs them.
  // The count was asserted before, which keeps holes[i] in range.
  for (std::size_t i = 0; i < circles.size(); ++i) {
    SCOPED_TRACE(i);
    const Hole& h = holes[i];
    EXPECT_EQ(circles[i]["layer"], h.d == 160 ? "DRILL_3.20" : "DRILL_8.00");
    EXPECT_DOUBLE_EQ(circles[i]["center"][0].get<double>(), double(h.x / 50));
    // y is mirrored about the panel height: the first hole at 2000 comes out at (3000 - 2000) / 50
    // = 20 mm. The radius is half the diameter, hence the division by 100.
    EXPECT_DOUBLE_EQ(circles[i]["center"][1].get<double>(), double((3000 - h.y) / 50));
    EXPECT_DOUBLE_EQ(circles[i]["radius"].get<double>(), double(h.d / 100));
  }
  ASSERT_EQ(milled.size(), 1u);
  EXPECT_EQ(milled[0]["type"], "LWPOLYLINE");
  // The path is the centre line of the cutter, at its drawn place: (500, 500) becomes x 10 and y
  // 60 - 10 = 50.
  EXPECT_EQ(milled[0]["points"], json::parse("[[10, 50], [50, 40]]"));
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_TRUE(panel[0]["closed"].get<bool>());
  EXPECT_EQ(panel[0]["points"], json::parse("[[0, 60], [120, 60], [120, 0], [0, 0]]"));
}

namespace {
// The nodes' box of an outline, in mm.
std::array<double, 4> NodeBoxMm(const TLinie& l) {
  std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};
  for (int i = 0; i < l.NodeCount(); ++i) {
    const double x = double(l.Node(i).X) / 50, y = double(l.Node(i).Y) / 50;
    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
  }
  return b;
}

// Sums the cross products of neighbouring nodes. The modulo joins the last node to the first, and
// fabs makes the direction of travel irrelevant. Dividing by 50 x 50 = 2500 gives square
// millimetres: 1500 x 1000 units are 600.
double AreaMm2(const TLinie& l) {
  double a = 0;
  for (int i = 0, n = l.NodeCount(); i < n; ++i) {
    const TWorldPoint p = l.Node(i), q = l.Node((i + 1) % n);
    a += double(p.X * q.Y - q.X * p.Y);
  }
  return std::fabs(a) / 2 / 2500;
}

void ExpectBox(const std::array<double, 4>& got, const std::array<double, 4>& want, double tol) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}
}  // namespace

// Drawings as ezdxf writes them (a rounded rectangle of LINEs and ARCs, a
// D-sub cut-out as one LWPOLYLINE with bulges and a circle in an INSERTed
// block), and the same drawing saved again by LibreCAD (libdxfrw, DXF 2007),
// arrive closed and where they were drawn (y up from the panel's bottom).
TEST_F(Cli, ImportDxfFromEzdxfAndLibreCadArrivesClosedWhereDrawn) {
  const bool ezdxf = std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0;
  const fs::path made = Path("cut.dxf");
  if (ezdxf) {
    ASSERT_EQ(std::system(("/usr/bin/python3 " + std::string(TAFEL_SOURCE_DIR) + "/tests/e2e/dxf_fixtures.py " +
                           made.string()).c_str()), 0);
  }
  TProjektInhalt start;
  auto panel = NewPanel();
  panel->SetPanelSize(5000, 3000);  // 100 x 60 mm
  start.Platinen.push_back(std::move(panel));
  // The fresh drawing is imported twice, as drawn and milled. The LibreCAD file comes with the
  // sources, so that round runs even without ezdxf.
  for (const auto& [dxf, milled] :
       {std::pair{made, false}, {made, true}, {fs::path(TAFEL_SOURCE_DIR) / "tests/e2e/data/cut_librecad.dxf", false}}) {
    if (dxf == made && !ezdxf) continue;  // python3-ezdxf missing
    SCOPED_TRACE(dxf.filename().string());
    SCOPED_TRACE(milled);
    const fs::path fpl = Path("into.fpl");
    // Saved anew in each round, as import adds to an existing project and the contours would pile
    // up.
    ASSERT_TRUE(SaveProject(fpl.string(), PanelPointers(start), start.Ansichten).Ok);
    // Without --drawn the import makes milling paths, moved inwards by half the cutter; with it
    // the contours stay as they are in the drawing and are not milled.
    const RunResult r = Run("import " + dxf.string() + " " + fpl.string() + (milled ? "" : " --drawn"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "3 contours imported.\n");
    TLoadResult loaded = OpenProject(fpl.string());
    ASSERT_EQ(loaded.Status, TLoadStatus::Ok) << loaded.Message;
    const auto& objs = loaded.Projekt.Platinen[0]->Bauteile;
    ASSERT_EQ(objs.size(), 3u);
    auto* rounded = dynamic_cast<TPolygon*>(objs[0].get());
    auto* dsub = dynamic_cast<TPolygon*>(objs[1].get());
    auto* hole = dynamic_cast<TKreis*>(objs[2].get());
    ASSERT_TRUE(rounded && dsub && hole);
    // Milled with the 1 mm cutter: its centre runs 0.5 mm inside the drawn edge.
    const double in = milled ? 0.5 : 0;
    for (TBauteil* b : {static_cast<TBauteil*>(rounded), static_cast<TBauteil*>(dsub), static_cast<TBauteil*>(hole)}) {
      EXPECT_EQ(b->Fraesen, milled);
      EXPECT_DOUBLE_EQ(double(b->StiftBreite), milled ? 50 : 0);
    }
    EXPECT_TRUE(rounded->Geschlossen);
    EXPECT_TRUE(dsub->Geschlossen);
    // The world's y runs down from the panel's top. On the 60 mm panel the box at 30 to 50 was
    // therefore drawn at 10 to 30 above the bottom edge.
    ExpectBox(NodeBoxMm(*rounded), {10 + in, 30 + in, 40 - in, 50 - in}, 1e-6);
    // 30 x 20 with four corners of radius 3 rounded off (less 0.5 mm all round
    // when milled); the chords cut at most 0.005 mm into the arcs.
    const double w = 30 - 2 * in, h = 20 - 2 * in, cr = 3 - in;
    // Rounding the four corners takes (4 - pi) r² off the rectangle: 600 - 7.7 = 592.3 mm² as
    // drawn, and 29 x 19 - 5.4 = 545.6 mm² when milled, where the corner radius shrinks to 2.5 mm.
    EXPECT_NEAR(AreaMm2(*rounded), w * h - (4 - M_PI) * cr * cr, 0.1);
    if (!milled) ExpectBox(NodeBoxMm(*dsub), {61.5, 16, 78.5, 24}, 1e-6);
    // The block's circle: base point at its centre, inserted at (85, 15) twice as large.
    EXPECT_NEAR(double(hole->Mittelpunkt.X) / 50, 85, 1e-9);
    // Drawn at y 15 from the bottom, which is 60 - 15 = 45 from the top.
    EXPECT_NEAR(double(hole->Mittelpunkt.Y) / 50, 45, 1e-9);
    // RandPunkt lies on the circle, so its distance from the centre is the radius: 3.2 mm as
    // drawn, 2.7 mm when milled.
    EXPECT_NEAR(std::hypot(double(hole->RandPunkt.X - hole->Mittelpunkt.X), double(hole->RandPunkt.Y - hole->Mittelpunkt.Y)) / 50,
                3.2 - in, 1e-9);
  }
}

// Our own export read back: the panel outline gives the panel its size, the
// milled path and the hole come back where they were.
TEST_F(Cli, ImportDxfReadsOurExportBack) {
  TProjektInhalt p;
  auto a = NewPanel();
  a->SetPanelSize(6000, 3000);  // 120 x 60 mm
  auto rect = std::make_unique<TRechteck>();
  for (TWorldPoint q : {TWorldPoint{1000, 1000}, {3000, 1000}, {3000, 2000}, {1000, 2000}}) rect->AddNode(q);
  rect->SetStiftBreite(100);
  rect->SetStiftTool(stFraeser);
  a->AddObject(std::move(rect));
  auto hole = std::make_unique<TBohrung>();
  hole->Mittelpunkt = {4500, 2000};
  hole->Durchmesser = 400;
  a->AddObject(std::move(hole));
  p.Platinen.push_back(std::move(a));
  const fs::path f = Path("panel.fpl"), dxf = Path("panel.dxf"), back = Path("back.fpl");
  ASSERT_TRUE(SaveProject(f.string(), PanelPointers(p), p.Ansichten).Ok);
  ASSERT_EQ(Run("render " + f.string() + " -o " + dxf.string()).code, 0);
  // The exported path is already the cutter's centre line. With --tool 0 it is imported as a
  // milling path without being moved inwards again, so the box below is still 20 to 60 by 20 to 40
  // mm.
  const RunResult r = Run("import " + dxf.string() + " " + back.string() + " --panel-outline --tool 0");
  ASSERT_EQ(r.code, 0) << r.err;
  TLoadResult loaded = OpenProject(back.string());
  ASSERT_EQ(loaded.Status, TLoadStatus::Ok) << loaded.Message;
  const TPlatine& panel = *loaded.Projekt.Platinen[0];
  EXPECT_NEAR(double(panel.Breite), 6000, 1e-6);
  EXPECT_NEAR(double(panel.Hoehe), 3000, 1e-6);
  // The panel outline has given the size and must not turn up as a third object.
  ASSERT_EQ(panel.Bauteile.size(), 2u);
  // The shapes survive but not their classes: the rectangle comes back as a TPolygon and the
  // drilled hole as a TKreis.
  auto* path = dynamic_cast<TPolygon*>(panel.Bauteile[0].get());
  auto* circle = dynamic_cast<TKreis*>(panel.Bauteile[1].get());
  ASSERT_TRUE(path && circle);
  EXPECT_TRUE(path->Fraesen);
  // Four nodes, so the first is not repeated at the end to close the path.
  ASSERT_EQ(path->NodeCount(), 4);
  ExpectBox(NodeBoxMm(*path), {20, 20, 60, 40}, 1e-6);
  EXPECT_NEAR(double(circle->Mittelpunkt.X), 4500, 1e-6);
  EXPECT_NEAR(double(circle->Mittelpunkt.Y), 2000, 1e-6);
}

TEST_F(Cli, ImportDxfWithoutClosedContoursSaysSo) {
  const fs::path dxf = Path("open.dxf"), fpl = Path("open.fpl");
  // A minimal drawing with a single LINE from (0, 0) to (10, 0). DXF alternates a line with a
  // group code and a line with its value, so each line break counts.
  std::ofstream(dxf) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n";
  const RunResult r = Run("import " + dxf.string() + " " + fpl.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("The drawing holds no closed contour. Open contours: 1"), std::string::npos) << r.err;
  // With nothing to import, the project must not be created either.
  EXPECT_FALSE(fs::exists(fpl));
}
