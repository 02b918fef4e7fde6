// SPDX-License-Identifier: GPL-3.0-or-later
// A project with 1,000 objects of every one of the sixteen classes, opened
// and rendered to a PNG by the command-line program: the time from process
// start to the picture written. Goal: under 0.3 s. Argument 0 renders all
// sixteen thousand; argument k renders the 1,000 objects of the k-th class
// alone (in name order), to see which class costs what.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../tests/objects/EmfTestUtil.h"
#include "document/Projekt.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Metafile.h"
#include "objects/bt_Bitmap.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
constexpr int kPerClass = 1000;

// The first object of each class in a panel, members of groups included.
void Collect(TBauteil& b, std::map<std::string, TBauteil*>& first) {
  first.emplace(b.ClassName(), &b);
  if (b.IsGroup())
    for (const auto& m : static_cast<TGruppe&>(b).Members()) Collect(*m, first);
}

// One object of every class: the fuzz seed panel holds all but the pictures.
std::map<std::string, std::unique_ptr<TBauteil>> Prototypes(TLoadResult& seed) {
  std::map<std::string, TBauteil*> first;
  for (auto& b : seed.Projekt.Platinen.at(0)->Bauteile) Collect(*b, first);
  std::map<std::string, std::unique_ptr<TBauteil>> out;
  for (auto& [name, obj] : first) out[name] = CloneBauteil(*obj);
  TBitmap pic;
  pic.Width = pic.Height = 64;
  pic.Pixels.assign(64 * 64, 0xFF3080C0u);
  auto bmp = std::make_unique<TBtmap>();
  bmp->SetPicture(pic);
  for (TWorldPoint p : {TWorldPoint{0, 0}, {500, 0}, {500, 500}, {0, 500}}) bmp->AddNode(p);
  out["TBtmap"] = std::move(bmp);
  EmfBuilder e(1000, 1000);
  e.Rec(kCreatePen, {1, 0, 1, 0, 0x202020}).Rec(kSelectObject, {1});
  for (int i = 0; i < 50; ++i) e.Rec(kRectangle, {i * 10, i * 10, i * 10 + 200, i * 10 + 100});
  auto meta = std::make_unique<TMeta>();
  meta->SetMetafileBytes(e.Finish());
  for (TWorldPoint p : {TWorldPoint{0, 0}, {500, 0}, {500, 500}, {0, 500}}) meta->AddNode(p);
  out["TMeta"] = std::move(meta);
  return out;
}

const char* const kClassNames[] = {"TBauteil", "TBemassung", "TBogen",     "TBohrung",   "TBtmap",
                                   "TGruppe",  "TKombination", "TKreis",   "TLinie",     "TMeta",
                                   "TPolygon", "TRechteck",  "TScale",     "TSchalttafel", "TSkaleBogen",
                                   "TTextLabel"};

std::string ProjectFile(int kind) {
  static std::map<int, std::string> files;
  if (auto it = files.find(kind); it != files.end()) return it->second;
  const std::string file = [kind] {
    const std::string seedPath = std::string(TAFEL_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_panel/project-classes";
    std::ifstream in(seedPath, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.empty()) return std::string();
    bytes.erase(bytes.begin());  // the seed's leading mode byte
    TFileImageStream s(bytes);
    TLoadResult seed = ReadProject(s, false);
    if (seed.Status != TLoadStatus::Ok) return std::string();
    auto protos = Prototypes(seed);
    TProjektInhalt p;
    auto panel = NewPanel();
    // 320 x 240 mm: a large panel; the objects are spread over 240 x 150 mm.
    panel->SetPanelSize(16000, 12000);
    for (auto& [name, proto] : protos) {
      if (kind > 0 && name != kClassNames[kind - 1]) continue;
      for (int i = 0; i < kPerClass; ++i) {
        auto copy = CloneBauteil(*proto);
        copy->MoveBy({Extended(i % 40) * 300, Extended(i / 40) * 300});
        panel->AddObject(std::move(copy));
      }
    }
    p.Platinen.push_back(std::move(panel));
    const std::string path =
        (fs::temp_directory_path() / ("tafel_bench_class_" + std::to_string(kind) + ".fpl")).string();
    return SaveProject(path, PanelPointers(p), {}).Ok ? path : std::string();
  }();
  files[kind] = file;
  return file;
}

void BM_OpenAndRenderEveryClass(benchmark::State& state) {
  const int kind = int(state.range(0));
  const std::string file = ProjectFile(kind);
  if (file.empty()) {
    state.SkipWithError("project not written");
    return;
  }
  const std::string cli = std::string(TAFEL_BINARY_DIR) + "/tafelschmiede-cli";
  const std::string png = (fs::temp_directory_path() / "tafel_bench_every_class.png").string();
  std::vector<std::string> args{cli, "render", file, "-o", png};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("render failed");
      return;
    }
  }
  state.counters["objects"] = (kind == 0 ? 16.0 : 1.0) * kPerClass;
  if (kind > 0) state.SetLabel(kClassNames[kind - 1]);
  state.counters["png_kb"] = double(fs::file_size(png)) / 1024;
}
BENCHMARK(BM_OpenAndRenderEveryClass)->DenseRange(0, 16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
