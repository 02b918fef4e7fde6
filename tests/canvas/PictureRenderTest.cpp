// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures painted through the Qt canvas: the pixels, not just the calls.
#include <gtest/gtest.h>

#include <QImage>

#include "foundation/Stream.h"
#include "objects/EmfPlayer.h"
#include "objects/EmfTestUtil.h"
#include "objects/ClassTable.h"
#include "objects/bt_Bitmap.h"
#include "shell/canvas/QtCanvas.h"

namespace {

// A 2 x 1 picture: red then blue; placed over 200 x 100 units, one unit a pixel.
std::vector<std::uint8_t> TransparentRecord() {
  TBtmap b;
  TBitmap pic;
  pic.Width = 2;
  pic.Height = 1;
  pic.Pixels = {0xFFFF0000u, 0xFF0000FFu};
  b.SetPicture(pic);
  // The outline becomes four corners running clockwise from the top left; ClearNodes goes first so
  // that no earlier node stays among them.
  b.ClearNodes();
  for (TWorldPoint p : {TWorldPoint{0, 0}, TWorldPoint{200, 0}, TWorldPoint{200, 100}, TWorldPoint{0, 100}})
    b.AddNode(p);
  // RGB keeps red in the low byte while Pixels holds ARGB words, so RGB(0, 0, 255) names the same
  // blue as the pixel 0xFF0000FF.
  b.SetTransparency(RGB(0, 0, 255), true);
  TMemoryStream s;
  {
    TWriter w(s);
    b.WriteRecord(w);
  }
  return s.Bytes();
}

// The object is made by class name and filled by ReadRecord, so a transparent colour lost in
// writing or reading shows up as a blue right half.
TEST(PictureRender, TransparentBitmapReadFromARecordLeavesItsColourOut) {
  TMemoryStream s(TransparentRecord());
  auto obj = CreateBauteil("TBtmap");
  {
    TReader r(s);
    obj->ReadRecord(r);
  }
  QImage img(200, 100, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QtCanvas c(img);
    obj->Paint(c);
  }
  // Each picture pixel covers 100 columns, so x 50 is the middle of the red one and x 150 the
  // middle of the blue one.
  EXPECT_EQ(img.pixel(50, 50) & 0xFFFFFF, 0xFF0000u) << "the red half is drawn";
  EXPECT_EQ(img.pixel(150, 50) & 0xFFFFFF, 0xFFFFFFu) << "the blue half is transparent";
}

TEST(PictureRender, RotatedBitmapFillsItsParallelogram) {
  TBtmap b;
  TBitmap pic;
  pic.Width = 4;
  pic.Height = 2;
  pic.Pixels.assign(8, 0xFF00FF00u);
  pic.Pixels[0] = 0xFFFF0000u;  // top-left pixel red
  b.SetPicture(pic);
  // Rotated by 90 degrees: the top edge runs down from (150, 10).
  b.ClearNodes();
  for (TWorldPoint p : {TWorldPoint{150, 10}, TWorldPoint{150, 170}, TWorldPoint{70, 170}, TWorldPoint{70, 10}})
    b.AddNode(p);
  QImage img(200, 200, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QtCanvas c(img);
    b.Paint(c);
  }
  // Four pixels along the 160 unit top edge and two rows across 80 units give cells of 40 x 40.
  // The red cell spans x 110 to 150 and y 10 to 50; (90, 150) is in the last column of the second
  // row, and (40, 100) lies left of the shape.
  EXPECT_EQ(img.pixel(140, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(img.pixel(90, 150) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(img.pixel(40, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PictureRender, MetafileTextIsDrawnAsGlyphOutlinesAtItsBaseline) {
  const auto emf = EmfBuilder()
                       // Arial (empty face name), cell height 200, normal weight.
                       .Rec(82, {1, 200, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                       .Rec(37, {1})
                       .Rec(24, {0x0000FF})  // red
                       .Rec(22, {24})        // reference point on the baseline
                       .Rec(84, {0, 0, 0, 0, 1, 0, 0, 100, 300, 2, 76, 0, 0, 0, 0, 0, 0, 0x00480048})
                       .Finish();
  QImage img(1000, 500, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    QtCanvas c(img);
    PlayEmf(c, emf.data(), emf.size(), {0, 0, 1000, 500});
  }
  int inside = 0, outside = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Exact red is counted, so the white ground is skipped; the box leaves a few pixels of slack
      // around the text's left edge and baseline.
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFF0000u) continue;
      (x >= 95 && x < 420 && y >= 100 && y <= 302 ? inside : outside)++;
    }
  EXPECT_GT(inside, 3000) << "two capital H of 200 units";
  EXPECT_EQ(outside, 0);
}

}  // namespace
