#include "output/Plotfile.h"

#include <charconv>
#include <cstring>

#include "foundation/Texts.h"

namespace {
constexpr Text3 txCannotCreate{"Datei kann nicht angelegt werden: ", "Cannot create the file: ",
                               "Impossible de créer le fichier : "};
constexpr Text3 txCannotWrite{"Datei kann nicht geschrieben werden: ", "Cannot write the file: ",
                              "Impossible d'écrire le fichier : "};
// Commands collect here and reach the file in blocks; the bytes are the same
// as writing every command at once.
constexpr std::size_t kFlushAt = 1 << 16;
constexpr std::size_t kMaxCommand = 256;  // with its CR LF
}  // namespace

TPlotFile::~TPlotFile() { CloseFile(); }

void TPlotFile::Fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  error_ = why + FileName + " (" + out_.ErrorText() + ")";
  out_.Discard();
}

void TPlotFile::Open() {
  if (failed_ || closed_) return;
  if (!out_.Open(FileName)) {
    Fail(Tr(txCannotCreate));
    return;
  }
  isOpen_ = true;
  buf_.resize(kFlushAt + kMaxCommand);
  len_ = 0;
  Append("IN;", 3);
  const std::string sp = "SP" + std::to_string(tool_) + ";";
  Append(sp.data(), sp.size());
  Append("PT0;", 4);
  penIsDown_ = true;
  PenUp();
}

void TPlotFile::Put(const char* text, std::size_t n) {
  if (!isOpen_) Open();
  if (!isOpen_ || failed_) return;
  if (n + 2 > buf_.size() - len_) {  // only a very long WriteCommand gets here
    FlushBuffer();
    if (n + 2 > buf_.size()) buf_.resize(n + 2);
  }
  Append(text, n);
  if (len_ >= kFlushAt) FlushBuffer();
}

void TPlotFile::Append(const char* text, std::size_t n) {
  char* p = buf_.data() + len_;
  std::memcpy(p, text, n);
  p[n] = '\r';
  p[n + 1] = '\n';
  len_ += n + 2;
}

void TPlotFile::FlushBuffer() {
  if (!out_.IsOpen() || len_ == 0) return;
  if (!out_.Write(buf_.data(), len_)) Fail(Tr(txCannotWrite));
  len_ = 0;
}

void TPlotFile::WriteCommand(const std::string& text) { Put(text.data(), text.size()); }

void TPlotFile::WritePA(std::int32_t x, std::int32_t y) {
  if (!isOpen_) Open();
  if (!isOpen_ || failed_) return;
  // Formatted straight into the buffer, the hot path of every plot: below
  // kFlushAt at least kMaxCommand bytes are free, and a PA line with its CR LF
  // takes at most 2 + 11 + 1 + 11 + 1 + 2.
  char* const start = buf_.data() + len_;
  char* p = start;
  *p++ = 'P';
  *p++ = 'A';
  p = std::to_chars(p, p + 11, x).ptr;
  *p++ = ',';
  p = std::to_chars(p, p + 11, y).ptr;
  *p++ = ';';
  *p++ = '\r';
  *p++ = '\n';
  len_ += std::size_t(p - start);
  if (len_ >= kFlushAt) FlushBuffer();
}

void TPlotFile::PenUp() {
  if (penIsDown_) Put("PU;", 3);
  penIsDown_ = false;
}

void TPlotFile::PenDown() {
  if (!penIsDown_) Put("PD;", 3);
  penIsDown_ = true;
}

void TPlotFile::MoveTo(std::int32_t x, std::int32_t y) {
  PenUp();
  WritePA(x, y);
}

void TPlotFile::LineTo(std::int32_t x, std::int32_t y) {
  PenDown();
  WritePA(x, y);
}

void TPlotFile::MoveTo(const TPoint& world) {
  const TPlotPoint p = ToPlotterUnits(world, Origin);
  MoveTo(p.X, p.Y);
}

void TPlotFile::LineTo(const TPoint& world) {
  const TPlotPoint p = ToPlotterUnits(world, Origin);
  LineTo(p.X, p.Y);
}

void TPlotFile::SelectTool(int tool) {
  if (!isOpen_ && !closed_) {
    tool_ = tool;
    return;
  }
  const std::string sp = "SP" + std::to_string(tool) + ";";
  Put(sp.data(), sp.size());
}

void TPlotFile::CloseFile() {
  if (closed_) return;
  MoveTo(0, 0);
  closed_ = true;
  if (!isOpen_) return;
  FlushBuffer();
  if (!failed_ && !out_.Commit()) Fail(Tr(txCannotWrite));
  isOpen_ = false;
}
