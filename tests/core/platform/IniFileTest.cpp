// The program's INI rules: a value runs to the end of its line (commas and all), names count
// without regard to case, the first section and key of a name win, quotes come off.
#include <gtest/gtest.h>

#include "platform/IniFile.h"

namespace brevora {
namespace {

TEST(IniFile, ValuesRunToTheEndOfTheLineWithCommasAndQuotes) {
  const IniFile ini(
      "; comment, with = sign\r\n"
      "[Tip]\r\n"
      "TextDE=Tipp: eins, zwei, drei \xE2\x80\x93 \"Vorlage \xC3\xB6""ffnen\"\r\n"
      "Quoted = \"  Leerzeichen, innen  \"\r\n"
      "  picture  =  tip.jpg  \r\n"
      "[tip]\r\n"
      "TextDE=second section of the same name\r\n"
      "[Other]\n"
      "TEXTDE=anders\n"
      "textde=later key\n");
  EXPECT_EQ(ini.Value("Tip", "TextDE"), "Tipp: eins, zwei, drei \xE2\x80\x93 \"Vorlage \xC3\xB6""ffnen\"");
  EXPECT_EQ(ini.Value("TIP", "quoted"), "  Leerzeichen, innen  ");
  EXPECT_EQ(ini.Value("tip", "Picture"), "tip.jpg");
  EXPECT_EQ(ini.Value("Other", "TextDE"), "anders");
  EXPECT_EQ(ini.Value("Other", "Missing"), "");
  EXPECT_EQ(ini.Value("Missing", "TextDE"), "");
}

TEST(IniFile, OneSectionAsTheTemplateReaderTakesIt) {
  const std::string text = "[NAME]\r\nName=Gesch\xE4""ft, Laden\r\n[SETTINGS]\r\nFont=Arial\r\n[SETTINGS]\r\nFont=Other\r\n";
  EXPECT_EQ(ReadIniSection(text, "name").at("NAME"), "Gesch\xE4""ft, Laden");
  EXPECT_EQ(ReadIniSection(text, "Settings").at("FONT"), "Arial");
  EXPECT_TRUE(ReadIniSection(text, "BLOCK001").empty());
  EXPECT_EQ(IniFile::Load("/nonexistent/korvane.ini").Value("Tip", "TextDE"), "");
}

}  // namespace
}  // namespace brevora
