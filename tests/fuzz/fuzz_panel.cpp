// Feeds the project and panel readers with arbitrary bytes. The first byte
// picks how they are read: as a project file, a library file, a snapshot or a
// clipboard stream. Whatever reads must write back and read again to the same
// bytes, and painting what was read (grid included) must end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/Projekt.h"
#include "foundation/Canvas.h"

namespace {
class CountingCanvas : public Canvas {
 public:
  void Rectangle(int, int, int, int) override { ++calls; }
  void Ellipse(int, int, int, int) override { ++calls; }
  void Arc(int, int, int, int, int, int, int, int) override { ++calls; }
  void Pie(int, int, int, int, int, int, int, int) override { ++calls; }
  void Chord(int, int, int, int, int, int, int, int) override { ++calls; }
  void Polygon(const TPoint*, int) override { ++calls; }
  void Polyline(const TPoint*, int) override { ++calls; }
  void PolyPolygon(const TPoint*, const int*, int) override { ++calls; }
  void PolyPolyline(const TPoint*, const int*, int) override { ++calls; }
  void FillRect(const TRect&) override { ++calls; }
  void TextOut(int, int, const std::string&) override { ++calls; }
  int TextWidth(const std::string& s) override { return int(s.size()) * 10; }
  int TextHeight(const std::string&) override { return 10; }
  void StretchDraw(const TRect&, const TBitmap&) override { ++calls; }
  void PlgBlt(const TPoint[3], const TBitmap&) override { ++calls; }
  void SelectClipRegion(const Region* r) override { clip = r ? r->Bounds() : TRect{0, 0, 800, 600}; }
  TRect ClipRect() const override {
    TPoint a = DPtoLP({clip.Left, clip.Top}), b = DPtoLP({clip.Right, clip.Bottom});
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  }
  bool GradientFillTriangles(const TTriVertex*, int, const int (*)[3], int) override { return true; }
  long calls = 0;
  TRect clip{0, 0, 800, 600};

 protected:
  void DrawLine(TPoint, TPoint) override { ++calls; }
};

std::vector<std::uint8_t> Written(const TProjektInhalt& p, bool library) {
  TFileImageStream s;
  if (library) WriteLibrary(s, *p.Platinen[0]);
  else WriteProject(s, PanelPointers(p), p.Ansichten);
  return s.Bytes();
}

void Paint(TPlatine& p) {
  CountingCanvas c;
  p.RasterSichtbar = true;
  p.SetZoom(p.Zoom());
  p.Paint(c);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 4;
  std::vector<std::uint8_t> bytes(data + 1, data + size);

  if (mode < 2) {
    const bool library = mode == 1;
    TFileImageStream s(bytes);
    TLoadResult res = ReadProject(s, library);
    for (auto& p : res.Projekt.Platinen) Paint(*p);
    if (res.Status != TLoadStatus::Ok) return 0;
    // What was read is stored again; reading that gives the same bytes once more.
    const auto once = Written(res.Projekt, library);
    TFileImageStream again(once);
    TLoadResult res2 = ReadProject(again, library);
    if (res2.Status != TLoadStatus::Ok) std::abort();
    if (Written(res2.Projekt, library) != once) std::abort();
    return 0;
  }

  struct Stream : TMemoryStream {
    Stream(std::vector<std::uint8_t> b, TStreamKind k) : TMemoryStream(std::move(b)), kind(k) {}
    TStreamKind Kind() const override { return kind; }
    TStreamKind kind;
  } s(bytes, mode == 2 ? TStreamKind::Snapshot : TStreamKind::Other);
  TPlatine p;
  try {
    TReader r(s);
    p.ReadFromStream(s, r);
  } catch (const ReadError&) {
  }
  Paint(p);
  return 0;
}
