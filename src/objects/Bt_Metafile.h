// SPDX-License-Identifier: GPL-3.0-or-later
// TMeta: a vector picture (enhanced metafile) on a panel. Its frame is a
// TBildRahmen; the metafile is played stretched into an axis-parallel frame. A
// rotated frame cannot carry it and shows a hatched frame instead.
// The metafile bytes are kept as read, so a record is written back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/bt_Bitmap.h"

class TMeta : public TBildRahmen {
 public:
  TMeta();
  const char* ClassName() const override { return "TMeta"; }

  void Paint(Canvas& c) override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  std::string GetTypeName() override;
  std::string GetName() override;

  // An EMF file, or an old-style WMF converted to EMF.
  bool LoadMetafile(const std::string& path, std::string* error = nullptr);
  bool SetMetafileBytes(std::vector<std::uint8_t> emf, std::string* error = nullptr);
  const std::vector<std::uint8_t>& EmfBytes() const { return emf_; }
  // The picture's own size in 0.01 mm (its frame), for placing it.
  int FrameWidth() const;
  int FrameHeight() const;

 private:
  std::vector<std::uint8_t> emf_;
};

// The smallest valid metafile: a header and the end record; frame w x h (0.01 mm).
std::vector<std::uint8_t> EmptyEmf(int w = 100, int h = 100);
