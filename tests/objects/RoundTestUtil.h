// SPDX-License-Identifier: GPL-3.0-or-later
// Small fixtures of the circle, arc, group and cut-out tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Stream.h"
#include "objects/Bt_Rechteck.h"

// The bytes of an object's record.
inline std::vector<std::uint8_t> RecordBytes(TBauteil& b) {
  TMemoryStream ms;
  {
    TWriter w(ms);
    b.WriteRecord(w);
  }
  return ms.Bytes();
}

// An axis-parallel rectangle outline, corners clockwise from the top left.
inline std::unique_ptr<TRechteck> Rect(Extended l, Extended t, Extended r, Extended b) {
  auto x = std::make_unique<TRechteck>();
  x->AddNode({l, t});
  x->AddNode({r, t});
  x->AddNode({r, b});
  x->AddNode({l, b});
  return x;
}

// The short leading part of records in files before version 2.
inline void WriteOldCommonPart(TWriter& w, int typ, int penWidth, TColor pen, std::uint8_t pattern,
                               TColor brush, std::uint8_t brushStyle, bool member) {
  w.WriteInteger(typ);
  w.WriteInteger(penWidth);
  w.WriteColor(pen);
  w.WriteBlock(&pattern, 1);
  w.WriteColor(brush);
  w.WriteBlock(&brushStyle, 1);
  w.WriteBoolean(false);
  w.WriteBoolean(member);
}

// Writes a record with `write` into a file and reads it into `obj` as a
// project file of version 1.00 would be read; the whole record must be used.
inline void ReadAsOldFile(TBauteil& obj, const std::function<void(TWriter&)>& write) {
  namespace fs = std::filesystem;
  const fs::path p = fs::temp_directory_path() /
                     ("old_record_" + std::to_string(::getpid()) + "_" + obj.ClassName());
  {
    TFileStream f(p.string(), TFileStream::Mode::Create);
    TWriter w(f);
    write(w);
    w.Flush();
    f.Close();
  }
  struct Remove {
    std::filesystem::path file;
    ~Remove() { std::filesystem::remove(file); }
  } remove{p};
  TFileStream f(p.string(), TFileStream::Mode::Read);
  TReader r(f);
  r.SetFileVersion("1,005");
  obj.ReadRecord(r);
  EXPECT_TRUE(r.AtEnd());
}
