// The design record and the file's settings: what a hand-edited value becomes in the record,
// and that a template read and written again keeps its bytes.
#include "document/TemplateSettings.h"

#include <gtest/gtest.h>

#include "document/TemplateReader.h"
#include "document/TemplateWriter.h"
#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;

TEST(DesignRecord, OddValuesKeepTheirText) {
  struct AlignCase {
    const char* text;
    Side side;
  } aligns[] = {{"left", Side::Left},   {"center", Side::Center}, {"right", Side::Right},  {"", Side::Other},
                {"Center", Side::Other}, {"RIGHT", Side::Other},   {"middle", Side::Other}, {"left ", Side::Other}};
  for (const AlignCase& c : aligns) {
    TNewsletterSettings s;
    s.LogoAlign = c.text;
    const NewsletterDesign d = DesignFromSettings(s);
    EXPECT_EQ(d.headerPictureAlign.side, c.side) << c.text;
    EXPECT_EQ(d.headerPictureAlign.Text(), c.text);
  }

  TNewsletterSettings s;
  s.TextColor = "red";
  s.LinkColor = "#GGG";
  s.BKGColor = "";
  s.Bordesize = "1px";
  const NewsletterDesign d = DesignFromSettings(s);
  EXPECT_EQ(d.textColour.text, "red");
  EXPECT_EQ(d.linkColour.text, "#GGG");
  EXPECT_EQ(d.backgroundColour.text, "");
  EXPECT_EQ(d.borderWidth.text, "1px");
  EXPECT_EQ(d.borderWidth.Pixels(), std::nullopt);
  const std::pair<const char*, long> numbers[] = {{"3", 3}, {"+2", 2}, {"-1", -1}, {"007", 7}};
  for (const auto& [text, pixels] : numbers) EXPECT_EQ(BorderWidth{text}.Pixels(), pixels) << text;
  for (const char* text : {"", " 2", "2 ", "abc", "99999999999999999999"})
    EXPECT_EQ(BorderWidth{text}.Pixels(), std::nullopt) << text;
}

TEST(DesignRecord, OnlyTrueSwitchesOn) {
  for (const char* text : {"TRUE", "true", "True", "yes", "TRUE ", "", "FALSE", "False"}) {
    TNewsletterSettings s;
    for (std::string TNewsletterSettings::*flag :
         {&TNewsletterSettings::Uebersicht, &TNewsletterSettings::Anchor, &TNewsletterSettings::Nummern,
          &TNewsletterSettings::Border, &TNewsletterSettings::DateOn, &TNewsletterSettings::HeadSeperator,
          &TNewsletterSettings::Smartphone})
      s.*flag = text;
    const NewsletterDesign d = DesignFromSettings(s);
    const bool on = std::string(text) == "TRUE";
    for (bool value : {d.overview, d.jumpLink, d.numbering, d.border, d.dateShown, d.headerSeparator,
                       d.optimisedForPhones})
      EXPECT_EQ(value, on) << text;
  }
}

// Every value but the switches comes back as it was; the switches as "TRUE" or "FALSE"
// ("False" for the header separator's off).
TEST(DesignRecord, SettingsComeBackUnchanged) {
  TNewsletterSettings s;
  int n = 0;
  for (const SettingsKey& key : SettingsValueKeys()) s.*key.field = " odd value " + std::to_string(++n) + " \x80";
  s.Uebersicht = "TRUE";
  s.Anchor = "FALSE";
  s.Nummern = "TRUE";
  s.Border = "TRUE";
  s.DateOn = "FALSE";
  s.HeadSeperator = "False";
  s.Smartphone = "TRUE";
  const TNewsletterSettings back = SettingsFromDesign(DesignFromSettings(s));
  for (const SettingsKey& key : SettingsValueKeys()) EXPECT_EQ(back.*key.field, s.*key.field) << key.name;
  EXPECT_EQ(back.Border, "TRUE");
  EXPECT_EQ(back.DateOn, "FALSE");
  EXPECT_EQ(back.HeadSeperator, "False");
  EXPECT_EQ(back.Smartphone, "TRUE");

  s.HeadSeperator = "TRUE";
  s.Border = "yes";  // a hand-edited switch that has always counted as off
  EXPECT_EQ(SettingsFromDesign(DesignFromSettings(s)).HeadSeperator, "TRUE");
  EXPECT_EQ(SettingsFromDesign(DesignFromSettings(s)).Border, "FALSE");
}

std::vector<std::vector<std::string>> BlockLinesOf(const std::string& bytes) {
  std::vector<std::vector<std::string>> blocks;
  for (const BlockSection& section : CutBlockSectionsFromText(bytes).blocks) blocks.push_back(section.lines);
  return blocks;
}

std::string Rewritten(const std::string& bytes, const std::string& programDir) {
  return ComposeTemplate(ReadDesignFromText(bytes, programDir, programDir + "Images/"), BlockLinesOf(bytes));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A template the program has written comes back byte for byte when it is read and written
// again; of the shipped ones only the design pictures' "$STARTPATH$" changes.
TEST(DesignRecord, ReadAndWrittenAgainKeepsTheBytes) {
  const std::string programDir = std::string(BREVORA_PROGRAM_DIR) + "/";
  const std::string data = std::string(BREVORA_TEST_DATA) + "/design/";
  for (const std::string& file : {programDir + "Brevora_Vorlage.brv", programDir + "Vorlagen/Brevora_Vorlage-Cafe.brv",
                                 programDir + "Vorlagen/Brevora_Vorlage-Yogastudio.brv"}) {
    SCOPED_TRACE(file);
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());
    const std::string written = Rewritten(original, programDir);
    const std::size_t blocks = original.find("\r\n \r\n[BLOCK001]");
    ASSERT_NE(blocks, std::string::npos);
    // The design's pictures are resolved; the blocks' pictures keep their "$STARTPATH$".
    EXPECT_EQ(written, Replaced(original.substr(0, blocks), "$STARTPATH$", programDir) + original.substr(blocks));
    EXPECT_EQ(Rewritten(written, programDir), written);
  }
  // Hand-edited values stay as they are; switches other than "TRUE" are written off.
  for (const std::string name : {"odd_values.brv", "odd_phone.brv", "missing_keys.brv"}) {
    SCOPED_TRACE(name);
    const std::string written = Rewritten(ReadBytes(data + name), programDir);
    EXPECT_EQ(Rewritten(written, programDir), written);
    if (name == "odd_values.brv") {
      for (const char* line : {"LogoAlign=middle\r\n", "SeperatorAlign=Center\r\n", "Anchoralign=\r\n",
                               "TextColor=red\r\n", "LinkColor=#GGG\r\n", "Bordercolor=#000000\r\n",
                               "Bordesize=1px\r\n", "Uebersicht=FALSE\r\n", "Border=FALSE\r\n",
                               "Smartphone=FALSE\r\n",
                               "HeadSeperator=TRUE\r\n"})  // the reader trims the blank of "TRUE "
        EXPECT_NE(written.find(line), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace brevora
