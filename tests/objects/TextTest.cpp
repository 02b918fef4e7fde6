// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/FontEngine.h"
#include "foundation/RecordingCanvas.h"
#include "foundation/ToolPath.h"
#include "objects/AttributeChange.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kombination.h"
#include "objects/ClassTable.h"
#include "objects/PointsTestUtil.h"
#include "RoundTestUtil.h"
#include "TextTestUtil.h"

namespace {


// Writes with `write` into a file and reads it back into `obj` as a project
// file of `version` would be read; the whole record must be used.
void ReadAsFile(TBauteil& obj, const std::string& version, const std::function<void(TWriter&)>& write) {
  namespace fs = std::filesystem;
  const fs::path p = fs::temp_directory_path() / ("text_record_" + std::to_string(::getpid()));
  {
    TFileStream f(p.string(), TFileStream::Mode::Create);
    TWriter w(f);
    write(w);
    w.Flush();
    f.Close();
  }
  TFileStream f(p.string(), TFileStream::Mode::Read);
  TReader r(f);
  r.SetFileVersion(version);
  obj.ReadRecord(r);
  EXPECT_TRUE(r.AtEnd());
  fs::remove(p);
}

// The text's own fields after the common part, up to the text's mirror flags.
void WriteTextFields(TWriter& w, const std::string& text) {
  for (TWorldPoint p : {TWorldPoint{0, 0}, {800, 0}, {800, 200}, {0, 200}}) w.WritePoint(p);
  w.WriteString("Liberation Serif");
  w.WriteInteger(200);
  w.WriteFloat(0);
  w.WriteString(text);
  w.WriteBoolean(true);
  w.WriteBoolean(false);
}

class TextTest : public ::testing::Test {
 protected:
  ShxFontsFixture shx;
};

TEST_F(TextTest, RecordRoundTripIsByteExactAndGoesThroughTheClassTable) {
  for (bool useShx : {false, true}) {
    auto t = MakeText("Größe µ 10 Ω", {123.25L, -456.5L}, 300, useShx);
    t->MirroredX = true;
    t->FontParams.FontStyle = fsBold | fsItalic;
    t->FontParams.SHXFontname = "DIN1451";
    t->Rotate({0, 0}, 0.3L);
    const auto bytes = RecordBytes(*t);
    auto copy = CreateBauteil("TTextLabel");
    ASSERT_NE(copy, nullptr);
    TMemoryStream ms(bytes);
    TReader r(ms);
    copy->ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(RecordBytes(*copy), bytes);
    auto& c = static_cast<TTextLabel&>(*copy);
    EXPECT_EQ(c.Text, "Größe µ 10 Ω");
    EXPECT_EQ(c.FontParams.FontSHX, useShx);
    EXPECT_EQ(c.FontParams.FontStyle, fsBold | fsItalic);
    EXPECT_TRUE(c.MirroredX);
    EXPECT_EQ(c.Corners, t->Corners);
  }
}

TEST_F(TextTest, OldRecordsLoseExactlyTheirLaterFields) {
  // Before 1.01: no style byte and no shape-font fields.
  TTextLabel old;
  ReadAsFile(old, "1,005", [](TWriter& w) {
    WriteOldCommonPart(w, TypText, 0, clRed, ptDurchgezogen, clBlack, bsSolid, false);
    WriteTextFields(w, "Alt");
  });
  EXPECT_EQ(old.Text, "Alt");
  EXPECT_EQ(old.FontParams.FontName, "Liberation Serif");
  EXPECT_EQ(old.FontParams.FontStyle, 0);
  EXPECT_FALSE(old.FontParams.FontSHX);
  EXPECT_EQ(old.FontParams.SHXFontname, "DIN1451");
  EXPECT_TRUE(old.MirroredX);

  // 1.01 up to 3.03: the style byte, still no shape-font fields.
  TTextLabel mid;
  mid.FontParams.FontSHX = true;
  mid.FontParams.SHXFontname = "OTHER";
  TTextLabel common;
  ReadAsFile(mid, "3,03", [&](TWriter& w) {
    common.TBauteil::WriteRecord(w);
    WriteTextFields(w, "Mitte");
    const std::uint8_t style = fsItalic | fsUnderline;
    w.WriteBlock(&style, 1);
  });
  EXPECT_EQ(mid.FontParams.FontStyle, fsItalic | fsUnderline);
  EXPECT_FALSE(mid.FontParams.FontSHX);
  EXPECT_EQ(mid.FontParams.SHXFontname, "DIN1451");

  // From 3.04 on everything is read.
  TTextLabel now;
  ReadAsFile(now, "3,04", [&](TWriter& w) {
    common.TBauteil::WriteRecord(w);
    WriteTextFields(w, "Neu");
    const std::uint8_t style = fsBold;
    w.WriteBlock(&style, 1);
    w.WriteBoolean(true);
    w.WriteString("ISO");
  });
  EXPECT_TRUE(now.FontParams.FontSHX);
  EXPECT_EQ(now.FontParams.SHXFontname, "ISO");
  EXPECT_EQ(now.FontParams.FontStyle, fsBold);
}

TEST_F(TextTest, LongTextIsCutAtACharacterBoundary) {
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += "ä";
  TTextLabel t;
  TMemoryStream ms;
  {
    TWriter w(ms);
    t.TBauteil::WriteRecord(w);
    WriteTextFields(w, longText);
    const std::uint8_t style = 0;
    w.WriteBlock(&style, 1);
    w.WriteBoolean(false);
    w.WriteString("DIN1451");
  }
  ms.Seek(0);
  TReader r(ms);
  t.ReadRecord(r);
  ASSERT_TRUE(IsValidUtf8(t.Text));
  EXPECT_EQ(Utf8ToCodePoints(t.Text).size(), 255u);
  // What is stored again is the cut text, and it reads back the same.
  auto copy = CloneBauteil(t);
  EXPECT_EQ(static_cast<TTextLabel&>(*copy).Text, t.Text);
}

TEST_F(TextTest, DamagedRecordsAreRefused) {
  struct Case { const char* what; TWorldPoint corner; std::int32_t height; };
  for (const Case& c : {Case{"corner", {1e30L, 0}, 200}, Case{"nan corner", {NAN, 0}, 200},
                        Case{"height", {0, 0}, 2000000000}}) {
    SCOPED_TRACE(c.what);
    TMemoryStream ms;
    {
      TWriter w(ms);
      TTextLabel t;
      t.TBauteil::WriteRecord(w);
      for (int i = 0; i < 4; ++i) w.WritePoint(c.corner);
      w.WriteString("Arial");
      w.WriteInteger(c.height);
    }
    ms.Seek(0);
    TReader r(ms);
    TTextLabel t;
    EXPECT_THROW(t.ReadRecord(r), ReadError);
  }
}

// ---- painting ----

TEST_F(TextTest, TrueTypeOIsOnePolyPolygonOfTwoClosedContours) {
  auto t = MakeText("O");
  RecordingCanvas c;
  t->Paint(c);
  ASSERT_EQ(c.Count(DrawKind::PolyPolygon), 1);
  const DrawCall* p = c.Last(DrawKind::PolyPolygon);
  ASSERT_EQ(p->Counts.size(), 2u);
  std::size_t k = 0;
  for (int n : p->Counts) {
    EXPECT_EQ(p->Points[k], p->Points[k + std::size_t(n) - 1]);
    k += std::size_t(n);
  }
  EXPECT_EQ(p->Brush.Style, bsSolid);
  EXPECT_TRUE(p->PolyFillWinding);
  // Under the winding rule the counter stays a hole: the contours turn
  // against each other, mirrored or not.
  for (bool mirror : {false, true}) {
    auto o = MakeText("O");
    if (mirror) o->Mirror(false, o->GetBounds());
    RecordingCanvas m;
    o->Paint(m);
    const DrawCall* q = m.Last(DrawKind::PolyPolygon);
    ASSERT_NE(q, nullptr);
    int minX = INT32_MAX, maxX = INT32_MIN;
    for (const TPoint& pt : q->Points) minX = std::min(minX, pt.X), maxX = std::max(maxX, pt.X);
    const TWorldRect b = o->GetBounds();
    const int midY = Round((b.Top + b.Bottom) / 2 + 20);  // the cap height's middle, below the frame's
    auto inside = [&](int x) {
      return Region::PolyPolygonContains(q->Points.data(), q->Counts.data(), int(q->Counts.size()),
                                         Region::Fill::Winding, x, midY);
    };
    EXPECT_FALSE(inside((minX + maxX) / 2)) << mirror;
    EXPECT_TRUE(inside(minX + 8)) << mirror;
  }
  // The letter lies inside its frame.
  const TWorldRect b = t->GetBounds();
  for (const TPoint& q : p->Points) {
    EXPECT_GE(q.X, b.Left - 1);
    EXPECT_LE(q.X, b.Right + 1);
    EXPECT_GE(q.Y, b.Top - 1);
    EXPECT_LE(q.Y, b.Bottom + 1);
  }
}

TEST_F(TextTest, ShxTextIsDrawnAsOpenStrokes) {
  auto t = MakeText("HI", {0, 0}, 200, true);
  RecordingCanvas c;
  t->Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolygon), 0);
  ASSERT_EQ(c.Count(DrawKind::PolyPolyline), 1);
  // An "H" is at least two strokes, an "I" one.
  EXPECT_GE(c.Calls[0].Counts.size(), 3u);
  // Strokes fill the frame's width: the last stroke ends near the right edge.
  int maxX = INT32_MIN, minX = INT32_MAX;
  for (const DrawCall& d : c.Calls)
    for (const TPoint& q : d.Points) maxX = std::max(maxX, q.X), minX = std::min(minX, q.X);
  EXPECT_GT(maxX, t->Corners[1].X * 0.7);
  EXPECT_LT(minX, t->Corners[1].X * 0.3);
}

TEST_F(TextTest, XorFeedbackDrawsOnlyTheFrame) {
  auto t = MakeText("Frame");
  t->SetXORFlag(true);
  RecordingCanvas c;
  t->Paint(c);
  ASSERT_EQ(c.Calls.size(), 1u);
  EXPECT_EQ(c.Calls[0].Kind, DrawKind::Polyline);
  EXPECT_EQ(c.Calls[0].Points.size(), 5u);
  EXPECT_EQ(c.Calls[0].Pen.Color, XorColor(clBlue, clSilver));
  EXPECT_EQ(c.Calls[0].Pen.Width, 2);
}

TEST_F(TextTest, MachinedTextGetsTheSilverOverlay) {
  auto t = MakeText("A", {0, 0}, 200, true);
  t->SetGravieren(true);
  RecordingCanvas c;
  t->Paint(c);
  const DrawCall* last = c.Last(DrawKind::PolyPolyline);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Pen.Color, clSilver);
  EXPECT_EQ(last->Pen.Width, 0);
}

TEST_F(TextTest, GradientFillsTheTextBoxClippedToTheLettersButNotShapeText) {
  for (bool useShx : {false, true}) {
    auto t = MakeText("Verlauf", {0, 0}, 300, useShx);
    t->SetVerlaufStyle(fsHVerlauf);
    t->SetVerlaufFarbe(clRed);
    RecordingCanvas c;
    t->Paint(c);
    EXPECT_EQ(c.Count(DrawKind::Gradient), useShx ? 0 : 1) << useShx;
    if (useShx) continue;
    // Clipped to the letters, then the old clip again; the letters' outline
    // drawn without a brush over the gradient.
    ASSERT_EQ(c.Count(DrawKind::ClipRegion), 2);
    const DrawCall* letters = nullptr;
    for (const DrawCall& d : c.Calls)
      if (d.Kind == DrawKind::ClipRegion) { letters = &d; break; }
    ASSERT_NE(letters, nullptr);
    const TWorldRect b = t->GetBounds();
    EXPECT_FALSE(letters->Clip.Contains(Round(b.Left) + 1, Round(b.Top) + 1));  // beside the "V"
    EXPECT_LE(letters->Clip.Bounds().Right, Round(b.Right) + 2);
    EXPECT_EQ(c.Last(DrawKind::PolyPolygon)->Brush.Style, bsClear);
  }
}

// ---- plot ----

TEST_F(TextTest, PlotOfTrueTypeOGivesTwoClosedContoursPenUpFirst) {
  auto t = MakeText("O");
  TToolPathRecorder rec;
  t->Plot(rec);
  std::vector<std::vector<TPoint>> contours;
  for (const TToolPathEntry& e : rec.Steps) {
    if (e.Step == TToolStep::Move) contours.push_back({e.P});
    else if (e.Step == TToolStep::Line) {
      ASSERT_FALSE(contours.empty()) << "a draw before any pen-up move";
      contours.back().push_back(e.P);
    }
  }
  ASSERT_EQ(contours.size(), 2u);
  for (const auto& k : contours) {
    EXPECT_GT(k.size(), 8u);
    EXPECT_EQ(k.front(), k.back());
  }
  EXPECT_EQ(t->CurveStep, 0.2);
  // A machine-tool font leaves the contours open: the straight contour of
  // an "L" is not led back to its start.
  auto contoursOf = [](TTextLabel& text) {
    TToolPathRecorder r;
    text.Plot(r);
    std::vector<std::vector<TPoint>> out;
    for (const TToolPathEntry& e : r.Steps) {
      if (e.Step == TToolStep::Move) out.push_back({e.P});
      else if (e.Step == TToolStep::Line) out.back().push_back(e.P);
    }
    return out;
  };
  auto l = MakeText("L");
  const auto closed = contoursOf(*l);
  l->FontParams.FontName = "Machine Tool Gothic";
  const auto open = contoursOf(*l);
  ASSERT_EQ(closed.size(), 1u);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(closed[0].front(), closed[0].back());
  EXPECT_NE(open[0].front(), open[0].back());
  EXPECT_EQ(open[0].size() + 1, closed[0].size());
}

// ---- frame ----

TEST_F(TextTest, HeightChangeScalesTheFrameAboutItsCentre) {
  auto t = MakeText("Skala", {1000, 1000}, 200);
  const TWorldRect before = t->GetBounds();
  const Extended w200 = t->MeasureText(t->Text);
  t->SetFontHoehe(400);
  t->FontParams.FontHoehe = 400;
  const Extended w400 = t->MeasureText(t->Text);
  const TWorldRect after = t->GetBounds();
  EXPECT_NEAR(after.Bottom - after.Top, 2 * (before.Bottom - before.Top), 1e-9);
  EXPECT_NEAR((after.Right - after.Left) / (before.Right - before.Left), w400 / w200, 1e-9);
  EXPECT_NEAR((after.Left + after.Right) / 2, (before.Left + before.Right) / 2, 1e-9);
  EXPECT_NEAR((after.Top + after.Bottom) / 2, (before.Top + before.Bottom) / 2, 1e-9);
}

TEST_F(TextTest, HeightZeroKeepsTheFrame) {
  for (bool useShx : {false, true}) {
    auto t = MakeText("Null", {500, 500}, 200, useShx);
    const auto corners = t->Corners;
    t->SetFontHoehe(0);
    EXPECT_EQ(t->Corners, corners);
    EXPECT_EQ(t->FontParams.FontHoehe, 0);
    t->SetFontHoehe(300);  // from 0: nothing to scale from either
    EXPECT_EQ(t->Corners, corners);
    // A frame flattened to no height gives height 0 and paints without trouble.
    t->ScaleBy({500, 500}, 1, 0);
    EXPECT_EQ(t->FontParams.FontHoehe, 0);
    t->SetFontHoehe(200);
    for (const TWorldPoint& p : t->Corners) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    RecordingCanvas c;
    t->Paint(c);
    TToolPathRecorder rec;
    t->Plot(rec);
  }
}

TEST_F(TextTest, FontChangeFollowsTheWidthOfTheNewFont) {
  auto t = MakeText("Breite", {1000, 1000}, 300);
  const auto before = t->Corners;
  const Extended sans = t->MeasureText(t->Text);
  t->SetFontName("Liberation Serif");
  EXPECT_EQ(t->FontParams.FontName, "Liberation Serif");
  const Extended serif = t->MeasureText(t->Text);
  ASSERT_NE(sans, serif);
  EXPECT_EQ(t->Corners[3], before[3]);  // the bottom left stays
  EXPECT_NEAR(double(t->Corners[2].X - t->Corners[3].X), double((before[2].X - before[3].X) * serif / sans), 1e-6);
  EXPECT_NEAR(double(t->Corners[3].Y - t->Corners[0].Y), double(before[3].Y - before[0].Y), 1e-6);
  // A shape-font text only notes the TrueType name.
  auto s = MakeText("Breite", {1000, 1000}, 300, true);
  const auto frame = s->Corners;
  s->SetFontName("Liberation Serif");
  EXPECT_EQ(s->Corners, frame);
}

TEST_F(TextTest, FontSetsGoInAndOut) {
  auto t = MakeText("Satz", {0, 0}, 200);
  TFontParams set;
  set.FontSHX = true;
  set.SHXFontname = "DIN1451";
  set.FontHoehe = 400;
  set.FontStyle = fsBold;
  set.Stift.Farbe = clRed;
  set.Fuellung.Farbe = clBlue;
  set.Fuellung.Style = bsSolid;
  t->ApplyFontParams(set);
  EXPECT_TRUE(t->FontParams.FontSHX);
  EXPECT_EQ(t->FontParams.FontHoehe, 400);
  EXPECT_EQ(t->FontParams.FontStyle, fsBold);
  EXPECT_EQ(t->StiftFarbe, clRed);
  EXPECT_EQ(t->BrushFarbe, clBlue);
  TFontParams out;
  t->StoreFontParams(out);
  EXPECT_EQ(out.SHXFontname, "DIN1451");
  EXPECT_EQ(out.FontHoehe, 400);
  EXPECT_EQ(out.Stift.Farbe, clRed);
  EXPECT_EQ(out.Fuellung.Farbe, clBlue);
}

TEST_F(TextTest, ScalingFollowsTheHeightAndSlantKeepsIt) {
  auto t = MakeText("Hoch", {0, 0}, 200);
  t->ScaleBy({0, 0}, 1, 2);
  EXPECT_EQ(t->FontParams.FontHoehe, 400);
  // Slanting (moving the top edge sideways) keeps the perpendicular height.
  t->Corners[0].X += 300;
  t->Corners[1].X += 300;
  t->HeightFromFrame();
  EXPECT_EQ(t->FontParams.FontHoehe, 400);
  EXPECT_NEAR(t->CornerAngle(), std::atan2(400.0L, 300.0L), 1e-12);
}

TEST_F(TextTest, RotatedFrameKeepsCharactersUprightToTheFrame) {
  auto t = MakeText("II", {0, 0}, 200, true);
  const TWorldPoint c = RectCenter(t->GetBounds());
  t->Rotate(c, Pi / 2);
  // Bounds are the rotated corners' box.
  const TWorldRect b = t->GetBounds();
  EXPECT_NEAR(b.Right - b.Left, 200, 1e-6);
  // The strokes of "I" now run horizontally: every stroke spans x, not y.
  RecordingCanvas canvas;
  t->Paint(canvas);
  const DrawCall* d = canvas.Last(DrawKind::PolyPolyline);
  ASSERT_NE(d, nullptr);
  std::size_t k = 0;
  for (int n : d->Counts) {
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (int i = 0; i < n; ++i) {
      const TPoint& q = d->Points[k + std::size_t(i)];
      minX = std::min(minX, q.X), maxX = std::max(maxX, q.X);
      minY = std::min(minY, q.Y), maxY = std::max(maxY, q.Y);
    }
    EXPECT_GT(maxX - minX, 3 * (maxY - minY));
    k += std::size_t(n);
  }
}

TEST_F(TextTest, MirrorTwiceRestoresFlagsAndCorners) {
  auto t = MakeText("Spiegel", {100, 200});
  const auto corners = t->Corners;
  const TWorldRect axis = t->GetBounds();
  for (bool vertical : {false, true}) {
    t->Mirror(vertical, axis);
    EXPECT_NE(t->Corners, corners);
    EXPECT_EQ(vertical ? t->MirroredY : t->MirroredX, true);
    t->Mirror(vertical, axis);
    EXPECT_EQ(t->Corners, corners);
    EXPECT_FALSE(t->MirroredX || t->MirroredY);
  }
}

TEST_F(TextTest, HitTestUsesTheRotatedFrame) {
  auto t = MakeText("Diagonal", {0, 0}, 200);
  t->Rotate({0, 0}, Pi / 4);
  RecordingCanvas c;  // logical = device
  const TWorldPoint mid = MidPoint(t->Corners[0], t->Corners[2]);
  EXPECT_TRUE(t->HitTest(RoundPoint(mid), c));
  // Inside the bounds but outside the rotated frame.
  const TWorldRect b = t->GetBounds();
  EXPECT_FALSE(t->HitTest(TPoint{Round(b.Right) - 2, Round(b.Bottom) - 2}, c));
  t->SetHidden(true);
  EXPECT_FALSE(t->HitTest(RoundPoint(mid), c));
}

TEST_F(TextTest, NegativeFrameHasTheBoundsOfItsCorners) {
  auto t = MakeText("Links", {-5000, -3000});
  const TWorldRect b = t->GetBounds();
  EXPECT_EQ(b.Left, -5000);
  EXPECT_EQ(b.Top, -3000);
  EXPECT_LT(b.Right, 0);
  EXPECT_LT(b.Bottom, 0);
}

TEST_F(TextTest, ItalicFrameIsWiderByHalfAW) {
  auto plain = MakeText("Kursiv");
  auto italic = std::make_unique<TTextLabel>();
  italic->FontParams.FontName = "Liberation Sans";
  italic->FontParams.FontStyle = fsItalic;
  italic->SetText("Kursiv");
  italic->FitFrameToText();
  TFont f = italic->TrueTypeFont();
  const Extended w = AppFontEngine().TextWidth(f, "Kursiv") + AppFontEngine().CharWidth(f, U'W') / 2;
  EXPECT_EQ(italic->Corners[1].X - italic->Corners[0].X, w);
  EXPECT_NE(plain->Corners[1].X - plain->Corners[0].X, 0);
}

TEST_F(TextTest, EmptyTextDrawsNothingButMeasuresAsA) {
  auto t = MakeText("");
  EXPECT_GT(t->Corners[1].X - t->Corners[0].X, 0);
  EXPECT_EQ(t->MeasureText(""), t->MeasureText("A"));
  RecordingCanvas c;
  t->Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolygon) + c.Count(DrawKind::PolyPolyline), 0);
}

TEST_F(TextTest, TextKeepsPenAndFillWhenTheChangeSaysSo) {
  auto t = MakeText("Farbe");
  TStiftParams pen;
  pen.Farbe = clRed;
  pen.Breite = 40;
  pen.Tool = stGravierer;
  TAttributeChange mixed = TAttributeChange::Of(atStiftFarbe | atStiftBreite | atStiftTool, pen, {}, {});
  mixed.TextTakesPenFill = false;
  t->ApplyAttributeChange(mixed);
  EXPECT_EQ(t->StiftFarbe, clBlack);
  EXPECT_EQ(t->StiftBreite, 0);
  EXPECT_TRUE(t->Gravieren);  // the tool is taken all the same
  mixed.TextTakesPenFill = true;
  t->ApplyAttributeChange(mixed);
  EXPECT_EQ(t->StiftFarbe, clRed);
  EXPECT_EQ(t->StiftBreite, 40);
}

TEST_F(TextTest, EditedTextKeepsHeightAndFollowsWidth) {
  auto t = MakeText("kurz");
  const auto before = t->Corners;
  EXPECT_EQ(t->BeginEdit(), "kurz");
  t->ApplyEditedText("viel länger");
  EXPECT_EQ(t->Corners[0], before[0]);
  EXPECT_EQ(t->Corners[3], before[3]);
  EXPECT_NEAR(t->Corners[2].X - t->Corners[3].X, t->MeasureText("viel länger"), 1e-6);
  EXPECT_EQ(t->Text, "viel länger");
}

TEST_F(TextTest, TextInAGroupIsPaintedHitPlottedAndStored) {
  TGruppe g;
  g.AddMember(MakeText("G", {0, 0}, 200, true));
  g.AddMember(MakeText("O", {2000, 0}, 200));
  RecordingCanvas c;
  g.Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 1);
  EXPECT_EQ(c.Count(DrawKind::PolyPolygon), 1);
  const TTextLabel& o = static_cast<const TTextLabel&>(*g.Member(1));
  EXPECT_TRUE(g.HitTest(RoundPoint(MidPoint(o.Corners[0], o.Corners[2])), c));
  TToolPathRecorder rec;
  g.Plot(rec);
  EXPECT_GT(rec.Steps.size(), 10u);
  auto copy = CloneBauteil(g);
  EXPECT_EQ(RecordBytes(*copy), RecordBytes(g));
  EXPECT_TRUE(static_cast<TGruppe&>(*copy).IsAllText());
}

TEST_F(TextTest, TextInACombinationJoinsItsContours) {
  TKombination k;
  k.AddMember(Rect(0, 0, 3000, 1000));
  k.AddMember(MakeText("O", {1000, 200}, 400));
  k.SetBrushStyle(bsSolid);
  // The rectangle's outline and the letter's two contours, one poly-polygon.
  EXPECT_EQ(Built(k).Counts.size(), 3u);
  RecordingCanvas c;
  k.Paint(c);
  const DrawCall* p = c.Last(DrawKind::PolyPolygon);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Counts.size(), 3u);
  TToolPathRecorder rec;
  k.Plot(rec);
  EXPECT_EQ(std::count_if(rec.Steps.begin(), rec.Steps.end(), [](const TToolPathEntry& e) { return e.Step == TToolStep::Move; }), 3);
  auto copy = CloneBauteil(k);
  EXPECT_EQ(RecordBytes(*copy), RecordBytes(k));
}

TEST_F(TextTest, MissingShapeFontFallsBackToTheDefault) {
  auto t = MakeText("A", {0, 0}, 200, true);
  t->FontParams.SHXFontname = "NICHTDA";
  RecordingCanvas c;
  t->Paint(c);
  EXPECT_EQ(c.Count(DrawKind::PolyPolyline), 1);
}

TEST_F(TextTest, NamesAndInfo) {
  TTextLabel t;
  const int saved = Sprache;
  Sprache = 2;
  EXPECT_EQ(t.GetName(), "Texte");
  Sprache = 1;
  EXPECT_EQ(t.GetName(), "Text");  // the other language's default is swapped
  Sprache = saved;
  t.FontParams.FontHoehe = 225;
  EXPECT_EQ(t.GetInfoText(), "[4.5 mm]");
  t.FontParams.FontHoehe = 200;
  EXPECT_EQ(t.GetInfoText(), "[4 mm]");
}

}  // namespace
