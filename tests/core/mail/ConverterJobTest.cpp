// The converter's command-line rules and job steps, with stand-in conversions.
#include "mail/ConverterJob.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "MailTestSupport.h"

namespace brevora {
namespace {

namespace fs = std::filesystem;

// Only the two paths differ: the first token asks for a plain conversion, the second for one that
// also copies the input's time.
const ConverterTokens kTokens{"T20-aaaaaaaaaaaaaaaa", "T21-bbbbbbbbbbbbbbbbb"};

// A request is accepted only when the first argument exactly equals one of the two tokens. A
// fourth argument deletes the input only when it is exactly "true".
TEST(ReadConverterArguments, acceptsOnlyTheTwoTokens) {
  struct Case {
    std::vector<std::string> arguments;
    bool accepted;
    bool copyTime;
    bool deleteInput;
  };
  const std::vector<Case> cases = {
      {{kTokens.conversion, "in.eml", "out.msg"}, true, false, false},
      {{kTokens.conversionWithTime, "in.eml", "out.msg"}, true, true, false},
      {{kTokens.conversion, "in.eml", "out.msg", "true"}, true, false, true},
      {{kTokens.conversion, "in.eml", "out.msg", "True"}, true, false, false},
      {{kTokens.conversion, "in.eml", "out.msg", "true "}, true, false, false},
      {{kTokens.conversion + "x", "in.eml", "out.msg"}, false, false, false},
      {{"", "in.eml", "out.msg"}, false, false, false},
      {{}, false, false, false},
  };
  for (const Case& c : cases) {
    const ConverterRequest request = ReadConverterArguments(c.arguments, kTokens);
    EXPECT_EQ(request.accepted, c.accepted);
    EXPECT_EQ(request.copyTime, c.copyTime);
    EXPECT_EQ(request.deleteInput, c.deleteInput);
  }
  // A token alone is accepted with empty paths, so checking the files is left to RunConversion.
  const ConverterRequest tokenOnly = ReadConverterArguments({kTokens.conversion}, kTokens);
  EXPECT_TRUE(tokenOnly.accepted);
  EXPECT_TRUE(tokenOnly.input.empty());
  EXPECT_TRUE(tokenOnly.output.empty());
}

// An environment variable replaces its built-in token only when it is set and not empty.
TEST(ConverterTokensInForce, comeFromTheEnvironmentWhenSet) {
  unsetenv(kConversionTokenVariable);
  setenv(kConversionWithTimeTokenVariable, "", 1);
  const ConverterTokens builtIn = BuiltInConverterTokens();
  EXPECT_EQ(builtIn.conversion.size(), 20u);
  EXPECT_EQ(builtIn.conversionWithTime.size(), 21u);
  EXPECT_EQ(ConverterTokensInForce().conversion, builtIn.conversion);
  EXPECT_EQ(ConverterTokensInForce().conversionWithTime, builtIn.conversionWithTime) << "empty counts as unset";

  setenv(kConversionTokenVariable, "other-key", 1);
  setenv(kConversionWithTimeTokenVariable, "other-time-key", 1);
  EXPECT_EQ(ConverterTokensInForce().conversion, "other-key");
  EXPECT_EQ(ConverterTokensInForce().conversionWithTime, "other-time-key");
  // Both variables are removed again so that later tests see the built-in tokens.
  unsetenv(kConversionTokenVariable);
  unsetenv(kConversionWithTimeTokenVariable);
}

// The whole path is lower-cased before the search. The ".msg" in the folder name decides MsgToEml
// here, although the file itself ends in .eml.
TEST(DirectionOfInput, looksForTheExtensionAnywhereInTheLowerCasedPath) {
  EXPECT_EQ(DirectionOfInput("/tmp/a.msg"), ConversionDirection::MsgToEml);
  EXPECT_EQ(DirectionOfInput("/tmp/A.MSG"), ConversionDirection::MsgToEml);
  EXPECT_EQ(DirectionOfInput("/tmp/a.eml"), ConversionDirection::EmlToMsg);
  EXPECT_EQ(DirectionOfInput("/tmp/x.Eml.bak"), ConversionDirection::EmlToMsg);
  EXPECT_EQ(DirectionOfInput("/tmp/post.msg/a.eml"), ConversionDirection::MsgToEml);
  EXPECT_EQ(DirectionOfInput("/tmp/a.txt"), ConversionDirection::Unknown);
}

// DOS times count seconds in two-second steps, so an odd second rounds down one. Years outside the
// DOS range of 1980 to 2107 give std::nullopt.
TEST(DosTimeReading, roundsSecondsDownToEvenWithinTheDosYears) {
  std::tm local{};
  local.tm_year = 2011 - 1900;
  local.tm_mon = 3;
  local.tm_mday = 11;
  local.tm_hour = 9;
  local.tm_min = 7;
  local.tm_sec = 3;
  // tm_mon 3 is April, and tm_isdst -1 lets mktime decide daylight saving, giving 09:07:03 local
  // time on 11 April 2011.
  local.tm_isdst = -1;
  const std::time_t odd = std::mktime(&local);
  EXPECT_EQ(DosTimeReading(odd), odd - 1);
  EXPECT_EQ(DosTimeReading(odd + 1), odd + 1);
  local.tm_year = 1975 - 1900;
  EXPECT_EQ(DosTimeReading(std::mktime(&local)), std::nullopt);
  local.tm_year = 2110 - 1900;
  EXPECT_EQ(DosTimeReading(std::mktime(&local)), std::nullopt);
}

// Each test works on in.eml and out.msg in its own scratch folder and records the conversion calls
// made.
class RunConversionTest : public ::testing::Test {
 protected:
  test::ScratchFolder scratch;
  fs::path input = scratch.path() / "in.eml";
  fs::path output = scratch.path() / "out.msg";
  std::vector<std::string> calls;
  std::string conversionFailure;

  // Each conversion logs "name from to" using the file names only. It writes "converted" to the
  // target, or, if conversionFailure is set, returns that text without writing anything.
  FileConversions Conversions() {
    auto convert = [this](const char* name) {
      return [this, name](const fs::path& from, const fs::path& to) {
        calls.push_back(std::string(name) + " " + from.filename().string() + " " + to.filename().string());
        if (!conversionFailure.empty()) return conversionFailure;
        test::WriteBytes(to, "converted");
        return std::string();
      };
    };
    return {convert("emlToMsg"), convert("msgToEml")};
  }

  // The request takes the current input and output fields, so a test that reassigns them must do
  // so before calling this.
  ConverterRequest Request(bool copyTime = false, bool deleteInput = false) {
    ConverterRequest request;
    request.accepted = true;
    request.copyTime = copyTime;
    request.input = input;
    request.output = output;
    request.deleteInput = deleteInput;
    return request;
  }

  void SetModificationTime(const fs::path& file, std::time_t seconds) {
    // times[0] sets the access time and times[1] the modification time, which here carries half a
    // second beyond the given second.
    struct timespec times[2] = {{seconds, 0}, {seconds, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }

  std::time_t ModificationTime(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0);
    // Only whole seconds are read back, so the half second set above plays no part.
    return status.st_mtim.tv_sec;
  }
};

// The direction follows the input's extension in any letter case, so back.MSG goes through
// msgToEml. Without the delete flag the input stays.
TEST_F(RunConversionTest, convertsByDirectionAndKeepsTheInput) {
  test::WriteBytes(input, "eml");
  EXPECT_EQ(RunConversion(Request(), Conversions()), "");
  EXPECT_EQ(calls, std::vector<std::string>{"emlToMsg in.eml out.msg"});
  EXPECT_TRUE(fs::exists(input));

  input = scratch.path() / "back.MSG";
  output = scratch.path() / "back.eml";
  test::WriteBytes(input, "msg");
  EXPECT_EQ(RunConversion(Request(), Conversions()), "");
  EXPECT_EQ(calls.back(), "msgToEml back.MSG back.eml");
}

// A missing input is reported before any conversion runs, so the output keeps "old".
TEST_F(RunConversionTest, missingInputStopsBeforeAnyFileIsTouched) {
  test::WriteBytes(output, "old");
  EXPECT_NE(RunConversion(Request(), Conversions()), "");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(test::ReadBytes(output), "old");
}

// The conversion's failure text is returned unchanged. Even with deleteInput set, the input is
// kept and the old output is not replaced.
TEST_F(RunConversionTest, failedConversionKeepsTheOldOutputAndTheInput) {
  test::WriteBytes(input, "eml");
  test::WriteBytes(output, "old");
  conversionFailure = "broken message";
  EXPECT_EQ(RunConversion(Request(false, true), Conversions()), "broken message");
  EXPECT_EQ(test::ReadBytes(output), "old");
  EXPECT_TRUE(fs::exists(input));
}

// An output path that is a folder is refused before any conversion runs.
TEST_F(RunConversionTest, aFolderAsOutputIsRefusedAndKept) {
  test::WriteBytes(input, "eml");
  output = scratch.path() / "folder.msg";
  fs::create_directory(output);
  EXPECT_NE(RunConversion(Request(), Conversions()), "");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(fs::is_directory(output));
}

// An input that is neither .eml nor .msg is refused, even in copy-time mode, and no output file
// appears.
TEST_F(RunConversionTest, inputOfNeitherKindIsReportedAndNotConverted) {
  input = scratch.path() / "letter.txt";
  test::WriteBytes(input, "text");
  EXPECT_NE(RunConversion(Request(true), Conversions()), "");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(fs::exists(output));
}

// An input given as its own output is refused, and its bytes stay "eml".
TEST_F(RunConversionTest, theInputIsNeverItsOwnOutput) {
  test::WriteBytes(input, "eml");
  output = input;
  EXPECT_NE(RunConversion(Request(), Conversions()), "");
  EXPECT_EQ(test::ReadBytes(input), "eml");
}

// Copy-time mode sets the output's time to DosTimeReading of the input's time: odd 1302512823
// becomes 1302512822.
TEST_F(RunConversionTest, copyTimeModeGivesTheOutputTheInputsDosTime) {
  test::WriteBytes(input, "eml");
  const std::time_t odd = 1302512823;  // an odd second in 2011
  SetModificationTime(input, odd);
  EXPECT_EQ(RunConversion(Request(true), Conversions()), "");
  EXPECT_EQ(ModificationTime(output), odd - 1);

  fs::remove(output);
  SetModificationTime(input, odd + 1);
  EXPECT_EQ(RunConversion(Request(false), Conversions()), "");
  // In plain mode the output keeps the time it got when written rather than the input's time.
  EXPECT_NE(ModificationTime(output), odd + 1) << "plain mode leaves the output's own time";
}

// With deleteInput set, the input is removed only after a successful conversion has written the
// output.
TEST_F(RunConversionTest, trueDeletesTheInputAfterTheConversion) {
  test::WriteBytes(input, "eml");
  EXPECT_EQ(RunConversion(Request(false, true), Conversions()), "");
  EXPECT_FALSE(fs::exists(input));
  EXPECT_EQ(test::ReadBytes(output), "converted");
}

}  // namespace
}  // namespace brevora
