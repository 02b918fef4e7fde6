// SPDX-License-Identifier: GPL-3.0-or-later
// The font box as the user drives it: the font kind, renaming a saved set, the
// preview, and its changes reaching the selected text of the main window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ShellTestApp.h"
#include "document/Projekt.h"
#include "fonts/SHX_Fonts.h"
#include "foundation/Paths.h"
#include "foundation/Prompts.h"
#include "objects/Bt_Text.h"
#include "shell/Fontbox.h"
#include "shell/Help.h"
#include "shell/MainWindow.h"
#include "shell/SidePanel.h"

namespace {

TFontParams Set(const std::string& name, bool shx, std::int32_t h = 200) {
  TFontParams f;
  f.FontSHX = shx;
  f.FontName = shx ? "Arial" : name;
  f.SHXFontname = shx ? name : "";
  f.Beschreibung = name;
  f.FontHoehe = h;
  return f;
}

class FontboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShellTestApp();
    SetUserDirForTests(dir.path().toStdString());
    fonts = std::make_unique<TSHXFonts>(dir.filePath("SHX").toStdString(),
                                        std::string(TAFEL_SOURCE_DIR) + "/resources/Font.def");
    SetAppShxFontsForTests(fonts.get());
    SetAppPrompts(&prompts);
    TFontbox::Fontliste().Sets = {Set("DejaVu Sans", false), Set("DIN1451", true), Set("Liberation Serif", false)};
  }
  void TearDown() override {
    TFontbox::Fontliste().Sets.clear();
    SetAppPrompts(nullptr);
    SetAppShxFontsForTests(nullptr);
    SetUserDirForTests("");
  }
  QTemporaryDir dir;
  std::unique_ptr<TSHXFonts> fonts;
  ScriptedPrompts prompts;
};

// Dark pixels of a widget as painted.
int Ink(QWidget* w) {
  const QImage img = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}

TEST_F(FontboxTest, TtfToShxSwapsTheSavedListAndHidesTheStyleButtons) {
  TFontbox box;
  box.resize(TFontbox::BoxWidth, 420);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QSignalSpy zuweisen(&box, &TFontbox::Zuweisen);
  EXPECT_EQ(box.FontListbox->count(), 2);
  EXPECT_TRUE(box.ItalicBtn->isVisible());
  EXPECT_TRUE(box.FontCombo->isVisible());
  EXPECT_FALSE(box.SHXCombo->isVisible());
  EXPECT_GT(Ink(box.PB_Vorschau), 50);

  QTest::mouseClick(box.SHXBtn, Qt::LeftButton);
  ASSERT_EQ(zuweisen.count(), 1);
  EXPECT_EQ(zuweisen[0][0].toInt(), 7);
  EXPECT_TRUE(box.AktFont().FontSHX);
  ASSERT_EQ(box.FontListbox->count(), 1);
  EXPECT_EQ(box.FontListbox->item(0)->text(), "DIN1451");
  EXPECT_FALSE(box.ItalicBtn->isVisible());
  EXPECT_FALSE(box.BoldBtn->isVisible());
  EXPECT_TRUE(box.SHXCombo->isVisible());
  EXPECT_FALSE(box.FontCombo->isVisible());
  EXPECT_EQ(box.SHXLabel->text(), QString::fromUtf8("DIN1451 , 1-Z\xc3\x9cGIG"));
  EXPECT_EQ(box.SHXCombo->currentText(), "DIN1451");
  EXPECT_GT(Ink(box.PB_Vorschau), 20);  // strokes of the shape font

  // A set naming a shape font that is not installed says so.
  TFontParams missing = Set("ISOCP", true);
  box.SetAktFont(missing);
  EXPECT_EQ(box.SHXLabel->text(), "ISOCP???");
  EXPECT_EQ(zuweisen.count(), 1);  // showing a font tells nobody

  QTest::mouseClick(box.TTFBtn, Qt::LeftButton);
  EXPECT_EQ(zuweisen.last()[0].toInt(), 6);

  QUrl opened;
  SetDataDirForTests(TAFEL_SOURCE_DIR "/resources");
  SetHelpOpener([&](const QUrl& u) { opened = u; });
  QTest::mouseClick(box.HelpBtn, Qt::LeftButton);
  SetHelpOpener({});
  SetDataDirForTests("");
  EXPECT_EQ(opened.fragment(), "ctx2050");
  EXPECT_EQ(box.FontListbox->count(), 2);
  EXPECT_TRUE(box.ItalicBtn->isVisible());
}

TEST_F(FontboxTest, EscapeKeepsTheOldNameAndEnterStoresTheNew) {
  TFontbox box;
  box.resize(TFontbox::BoxWidth, 420);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  auto rowCentre = [&](int row) { return box.FontListbox->visualItemRect(box.FontListbox->item(row)).center(); };
  auto doubleClick = [&](int row) {
    QTest::mouseClick(box.FontListbox->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(row));
    QTest::mouseDClick(box.FontListbox->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(row));
  };
  doubleClick(1);
  ASSERT_TRUE(box.FontEdit->isVisible());
  EXPECT_EQ(box.FontEdit->text(), "Liberation Serif");
  EXPECT_FALSE(box.addBtn->isEnabled());
  EXPECT_FALSE(box.DelBtn->isEnabled());
  QTest::keyClicks(box.FontEdit, "Titel");
  QTest::keyClick(box.FontEdit, Qt::Key_Escape);
  EXPECT_FALSE(box.FontEdit->isVisible());
  EXPECT_EQ(TFontbox::Fontliste().Sets[2].Beschreibung, "Liberation Serif");
  EXPECT_EQ(box.FontListbox->item(1)->text(), "Liberation Serif");
  EXPECT_TRUE(box.addBtn->isEnabled());

  doubleClick(1);
  ASSERT_TRUE(box.FontEdit->isVisible());
  box.FontEdit->selectAll();
  QTest::keyClicks(box.FontEdit, "Titel");
  QTest::keyClick(box.FontEdit, Qt::Key_Return);
  EXPECT_EQ(TFontbox::Fontliste().Sets[2].Beschreibung, "Titel");
  EXPECT_EQ(box.FontListbox->item(1)->text(), "Titel");

  // Saved and read again, the new name stays.
  ASSERT_TRUE(box.SaveFontSets());
  TFontbox::Fontliste().Sets.clear();
  box.LoadFontSets();
  ASSERT_EQ(TFontbox::Fontliste().Sets.size(), 3u);
  EXPECT_EQ(TFontbox::Fontliste().Sets[2].Beschreibung, "Titel");
}

TEST_F(FontboxTest, AddPutsTheSetFirstWithItsNameOpen) {
  TFontbox box;
  box.show();
  box.HoeheEdit->setValue(6);
  box.AddSet();
  ASSERT_EQ(TFontbox::Fontliste().Sets.size(), 4u);
  EXPECT_EQ(TFontbox::Fontliste().Sets[0].FontHoehe, 300);
  EXPECT_TRUE(box.FontEdit->isVisible());
  EXPECT_EQ(box.FontEdit->text(), box.FontCombo->currentText());
  EXPECT_EQ(box.FontListbox->count(), 3);
  EXPECT_TRUE(prompts.log.empty());
}

// The box in the main window: a selected text shows its font, and what the
// user changes in the box reaches that text as one undo step.
TEST_F(FontboxTest, ChangesReachTheSelectedTextOfTheCurrentPanel) {
  MainWindow w;
  w.resize(900, 600);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* box = qobject_cast<TFontbox*>(w.Side()->Box(TSideBox::Font));
  ASSERT_NE(box, nullptr);
  TPlatine* p = w.CurrentPanel();
  auto label = std::make_unique<TTextLabel>();
  label->Text = "AB";
  label->FontParams = Set("DejaVu Sans", false, 250);
  label->Corners = {TWorldPoint{1000, 1000}, TWorldPoint{2000, 1000}, TWorldPoint{2000, 1250},
                    TWorldPoint{1000, 1250}};
  TTextLabel* text = static_cast<TTextLabel*>(p->AddObject(std::move(label)));
  p->SelectWhere([&](TBauteil& b) { return &b == text; }, false);
  EXPECT_EQ(w.Side()->Current(), TSideBox::Font);
  EXPECT_EQ(box->AktFont().FontName, "DejaVu Sans");
  EXPECT_DOUBLE_EQ(box->HoeheEdit->value(), 5.0);
  EXPECT_FALSE(p->CanUndo());

  box->HoeheEdit->setValue(8);
  EXPECT_EQ(text->FontParams.FontHoehe, 400);
  EXPECT_EQ(p->FontParams.FontHoehe, 400);
  EXPECT_EQ(w.CurrentSets().Font.FontHoehe, 400);
  EXPECT_TRUE(p->CanUndo());
  // New text on another panel takes the box's font too.
  TPlatine* other = w.Projekt().AddPanel();
  w.SetCurrentPanel(w.Projekt().PanelCount() - 1);
  EXPECT_EQ(other->FontParams.FontName, "DejaVu Sans");
  EXPECT_EQ(other->FontParams.FontHoehe, 400);
  w.SetCurrentPanel(0);
  p->Undo();
  ASSERT_EQ(p->Bauteile.size(), 1u);
  EXPECT_EQ(static_cast<TTextLabel*>(p->Bauteile[0].get())->FontParams.FontHoehe, 250);
  EXPECT_FALSE(p->CanUndo());
}

std::unique_ptr<TTextLabel> Label(const TFontParams& f) {
  auto label = std::make_unique<TTextLabel>();
  label->Text = "AB";
  label->FontParams = f;
  label->Corners = {TWorldPoint{1000, 1000}, TWorldPoint{2000, 1000}, TWorldPoint{2000, 1250},
                    TWorldPoint{1000, 1250}};
  return label;
}

TEST_F(FontboxTest, OpeningAProjectWithMissingFontsShowsTheReport) {
  const int was = Sprache;
  Sprache = 1;
  auto save = [&](const char* name, std::vector<TFontParams> fonts) {
    std::vector<std::unique_ptr<TPlatine>> panels;
    panels.push_back(NewPanel());
    panels.back()->Plattenname = "Front";
    for (const TFontParams& f : fonts) panels.back()->AddObject(Label(f));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(SaveProject(path.toStdString(), {panels[0].get()}, {}).Ok);
    return path;
  };
  const QString good = save("good.fpl", {Set("DejaVu Sans", false), Set("DIN1451", true), Set("ARIAL", false)});
  const QString bad = save("bad.fpl", {Set("DejaVu Sans", false), Set("Frutiger Roman", false), Set("ISOCP", true)});
  MainWindow w;
  w.show();
  ASSERT_TRUE(w.OpenFile(good));
  EXPECT_EQ(w.findChild<TVerwendeteFontsDlg*>(), nullptr);
  ASSERT_TRUE(w.OpenFile(bad));
  auto* dlg = w.findChild<TVerwendeteFontsDlg*>();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->windowTitle(), "Fonts [bad.fpl]");
  EXPECT_EQ(dlg->FontMemo->toPlainText(),
            "Front:\n  - DejaVu Sans [TTF]\n  - Frutiger Roman [TTF]\n  - ISOCP [SHX]\n");
  EXPECT_EQ(dlg->MissingMemo->toPlainText(), "Front:\n  - Frutiger Roman [TTF]\n  - ISOCP [SHX]\n");
  dlg->close();
  Sprache = was;
}

}  // namespace
