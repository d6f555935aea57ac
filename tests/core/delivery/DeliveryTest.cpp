// Mail output without windows: Outlook detection on seeded hives, the association files,
// the mass-mail program's registrations, export names, the picture export and the address
// check against a web server on loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "core/mail/MailTestSupport.h"
#include "delivery/AddressCheck.h"
#include "compose/NewsletterHtml.h"
#include "delivery/ExportFiles.h"
#include "delivery/MassMailHandOff.h"
#include "delivery/MimeAssociations.h"
#include "delivery/OutlookDetection.h"
#include "platform/FileUtils.h"

using namespace brevora;
using brevora::test::MakeNewsletter;
using brevora::test::ReadBytes;
using brevora::test::ScratchFolder;
using brevora::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Builds a registry store with one "Bitness" value under each given version's key. An empty map
// gives an empty store, which stands for no installation at all.
RegistryStore Hive(const std::map<std::string, std::string>& bitnessByVersion) {
  RegistryStore store;
  for (const auto& [version, bitness] : bitnessByVersion)
    store.WriteString("SOFTWARE\\Microsoft\\Office\\" + version + "\\Outlook", "Bitness", bitness);
  return store;
}

}  // namespace

// Each case sets the marker, whether a program is registered, and the seeded versions, then
// expects three flags. Across the rows, integration comes on with a registered program or with any
// x64 version. The 2010 flag follows version 14.0 whatever its bitness. The marker turns all three
// flags off, even with a program and a 64-bit version present.
TEST(OutlookDetection, FlagsFollowMarkerHiveAndRegisteredProgram) {
  struct Case {
    const char* name;
    bool marker;
    bool registered;
    std::map<std::string, std::string> hive;
    bool integration, is2010, is64;
  };
  // In the mixed case the map hands "15.0" to the store before "16.0", because std::map iterates
  // its keys in sorted order. The expected 64-bit result shows that the x64 entry decides even
  // though a later version is x86.
  const Case cases[] = {
      {"nothing installed", false, false, {}, false, false, false},
      {"program for .msg files", false, true, {}, true, false, false},
      {"32-bit Office 2010 without a program", false, false, {{"14.0", "x86"}}, false, true, false},
      {"64-bit Office 2016", false, false, {{"16.0", "x64"}}, true, false, true},
      {"64-bit Office 2010", false, true, {{"14.0", "x64"}}, true, true, true},
      {"older 64-bit, newer 32-bit: the first x64 decides", false, false, {{"15.0", "x64"}, {"16.0", "x86"}}, true, false, true},
      {"marker switches everything off", true, true, {{"16.0", "x64"}}, false, false, false},
  };
  for (const Case& c : cases) {
    // The first argument is a braced pair of flags, marker first and registered program second, in
    // the order of the Case fields.
    const TOutlookState state = DetectOutlook({c.marker, c.registered}, Hive(c.hive));
    EXPECT_EQ(state.IntegrationOn, c.integration) << c.name;
    EXPECT_EQ(state.Outlook2010, c.is2010) << c.name;
    EXPECT_EQ(state.Outlook64Bit, c.is64) << c.name;
  }
}

TEST(OutlookDetection, InternalMimeConversionIsWrittenOnceAndConverterGetsTheTokenInForce) {
  ScratchFolder folder;
  const fs::path hive = folder.path() / "registry";
  // An empty string back means the request succeeded.
  EXPECT_EQ(RequestInternalMimeConversion(hive), "");
  EXPECT_EQ(RegistryStore::Load(hive).ReadString("Software\\Redemption", "UseInternalMIMEConversion"), "1");
  // The modification time taken after the first call must be unchanged after the second. This
  // shows that a repeated request does not rewrite the hive once the value is already "1".
  const auto written = fs::last_write_time(hive);
  EXPECT_EQ(RequestInternalMimeConversion(hive), "");
  EXPECT_EQ(fs::last_write_time(hive), written);

  ConverterTokens tokens{"conversion-token", "time-token"};
  // Only the conversion token comes before the two paths; the time token is not passed. A path
  // holding a space stays one argument because each path is its own vector element.
  EXPECT_EQ(ConverterArguments(tokens, "/t/temp.eml", "/t/my folder/temp.msg"),
            (std::vector<std::string>{"conversion-token", "/t/temp.eml", "/t/my folder/temp.msg"}));
}

// Each write below adds a file of higher precedence, and the expected entry changes with it. The
// order is: the cache's first entry, then its second once the user removes the first, then an
// added association, then a system default, then the user's own default.
TEST(MimeAssociations, DefaultsThenAddedThenDeclaredWithoutRemoved) {
  ScratchFolder folder;
  const fs::path home = folder.path();
  const fs::path system = folder.path() / "system";
  std::map<std::string, std::string> vars{{"HOME", home.string()},
                                          {"XDG_CONFIG_DIRS", (system / "etc").string()},
                                          {"XDG_DATA_DIRS", (system / "share").string()}};
  // A variable missing from the map reads as an empty string. With no XDG_CONFIG_HOME set, the
  // user's file is expected under HOME/.config.
  const EnvironmentLookup env = [&vars](const char* name) { return vars.count(name) ? vars[name] : std::string(); };
  const std::string type = kOutlookMimeType;
  EXPECT_EQ(RegisteredDesktopEntry(type, env), "");

  WriteBytes(system / "share/applications/mimeinfo.cache",
             "[MIME Cache]\nmessage/rfc822=mutt.desktop;\napplication/vnd.ms-outlook=olview.desktop;msgview.desktop;\n");
  EXPECT_EQ(RegisteredDesktopEntry(type, env), "olview.desktop");
  WriteBytes(home / ".config/mimeapps.list", "[Removed Associations]\napplication/vnd.ms-outlook=olview.desktop;\n");
  // The removal hides olview.desktop, so the cache's second entry for the type is returned.
  EXPECT_EQ(RegisteredDesktopEntry(type, env), "msgview.desktop");
  WriteBytes(system / "etc/mimeapps.list", "[Added Associations]\napplication/vnd.ms-outlook=added.desktop\n");
  EXPECT_EQ(RegisteredDesktopEntry(type, env), "added.desktop");
  // This replaces the added-associations file. Its CRLF line ends must be read like LF ones.
  WriteBytes(system / "etc/mimeapps.list",
             "[Default Applications]\r\napplication/vnd.ms-outlook=system.desktop\r\n");
  EXPECT_EQ(RegisteredDesktopEntry(type, env), "system.desktop");
  // Overwriting the user file drops its removal section. The key line carries spaces around "="
  // and a trailing ";" that the lookup must strip.
  WriteBytes(home / ".config/mimeapps.list",
             "# mine\n[Default Applications]\nmessage/rfc822=thunderbird.desktop\napplication/vnd.ms-outlook = mine.desktop;\n");
  EXPECT_EQ(RegisteredDesktopEntry(type, env), "mine.desktop");
  // The same file answers for another type, so entries are matched per type rather than taken from
  // the first line of the section.
  EXPECT_EQ(RegisteredDesktopEntry("message/rfc822", env), "thunderbird.desktop");
}

TEST(MassMailHandOff, FirstRegistrationWinsClientOtherwiseAndFoldersAreJoined) {
  RegistryStore none;
  EXPECT_EQ(FindMassMailProgram(none), fs::path());

  RegistryStore client;
  client.WriteString(kSendrixClientKey, "InstallLocation", "/opt/sendrix-client/");
  EXPECT_EQ(FindMassMailProgram(client), fs::path("/opt/sendrix-client/SENDRIX_CLIENT"));

  // The store is copied, so each scenario below starts from the client registration alone.
  RegistryStore both = client;
  both.WriteString(kSendrixKey, "InstallLocation", "/opt/sendrix");
  EXPECT_EQ(FindMassMailProgram(both), fs::path("/opt/sendrix/SENDRIX"));

  RegistryStore emptyFirst = client;
  // An empty location under the main key counts as no registration, so the client key is used.
  emptyFirst.WriteString(kSendrixKey, "InstallLocation", "");
  EXPECT_EQ(FindMassMailProgram(emptyFirst), fs::path("/opt/sendrix-client/SENDRIX_CLIENT"));

  // The program's file in any letter case, with or without ".exe".
  ScratchFolder scratch;
  RegistryStore installed;
  installed.WriteString(kSendrixKey, "InstallLocation", scratch.path().string());
  // Each case lists the files put in the folder and the name expected back. Letter case is ignored
  // and ".exe" is optional. When both a bare file and an ".exe" file exist, the bare name wins in
  // either listing order.
  const struct {
    std::vector<std::string> files;
    std::string expected;
  } spellings[] = {
      {{"SENDRIX.EXE"}, "SENDRIX.EXE"},
      {{"sendrix"}, "sendrix"},
      {{"Sendrix.exe", "readme.txt"}, "Sendrix.exe"},
      {{"sendrix.exe", "Sendrix"}, "Sendrix"},
      {{"SENDRIX", "sendrix.exe"}, "SENDRIX"},
      {{"sendrix2.exe", "SENDRIX.EXE.bak"}, "SENDRIX"},  // none: the plain name, which fails to start
  };
  for (const auto& c : spellings) {
    // The one folder is reused, so it is emptied before each case.
    for (const auto& entry : fs::directory_iterator(scratch.path())) fs::remove(entry.path());
    for (const std::string& file : c.files) WriteBytes(scratch.path() / file, "program");
    EXPECT_EQ(FindMassMailProgram(installed), scratch.path() / c.expected) << c.files.front();
  }

  // The hand-off name is the documents folder plus the template's file name up to its first dot,
  // plus ".eml". For example, "news.2024.final.brv" gives "news.eml", and the dot in the folder
  // "/x.y" is not looked at.
  EXPECT_EQ(HandOffFile("/home/u/Documents/Brevora/", "/x.y/news.2024.final.brv"),
            fs::path("/home/u/Documents/Brevora/news.eml"));
}

// The extension is taken only from the file name and compared without case. ".msg" counts only
// with integration on; otherwise ".eml" is appended, as it is for a name with no extension. A name
// that is only ".eml" is treated as having no extension and becomes ".eml.eml".
TEST(ExportFiles, ExtensionsAreTestedOnTheNameEndingWithoutCase) {
  struct Case {
    const char* chosen;
    bool integration;
    MailFileKind kind;
    const char* written;
  };
  const Case cases[] = {
      {"/d/NEWS.MSG", true, MailFileKind::Msg, "/d/NEWS.MSG"},
      {"/d/news.msg", true, MailFileKind::Msg, "/d/news.msg"},
      {"/d/NEWS.EML", true, MailFileKind::Eml, "/d/NEWS.EML"},
      {"/d/news", true, MailFileKind::Eml, "/d/news.eml"},
      {"/d/x.msg/news", true, MailFileKind::Eml, "/d/x.msg/news.eml"},
      {"/d/x.eml/news.msg", true, MailFileKind::Msg, "/d/x.eml/news.msg"},
      {"/d/news.msg", false, MailFileKind::Eml, "/d/news.msg.eml"},
      {"/d/News.Eml", false, MailFileKind::Eml, "/d/News.Eml"},
      {"/d/.eml", false, MailFileKind::Eml, "/d/.eml.eml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MailExportKind(c.chosen, c.integration), c.kind) << c.chosen;
    EXPECT_EQ(MailExportPath(c.chosen, c.integration), fs::path(c.written)) << c.chosen;
  }
  // An extension that matches apart from letter case is kept as it is, not appended again.
  EXPECT_EQ(WithExtension("/d/page.HTML", ".html"), fs::path("/d/page.HTML"));
  EXPECT_EQ(WithExtension("/d.txt/page", ".txt"), fs::path("/d.txt/page.txt"));
}

TEST(ExportFiles, TextExportLeavesOutTheGreetingLineAndKeepsTheLeadingBlank) {
  ScratchFolder folder;
  ComposeInput input = MakeNewsletter(folder.path(), {{"Erste Meldung", "", "", "", "left", "Text eins"}});
  const fs::path output = folder.path() / "out.txt";
  // An empty failure sentence means the export succeeded.
  ASSERT_EQ(FailureSentence(WriteTextExport(input, output)), "");
  const std::string text = ReadBytes(output);
  // rfind with position 0 only tries a match at the very start, so this checks that the text
  // begins with a blank and CRLF.
  EXPECT_EQ(text.rfind(" \r\n", 0), 0u) << text;
  EXPECT_EQ(text.find("Hallo"), std::string::npos);
  EXPECT_NE(text.find("Erste Meldung"), std::string::npos);
}

TEST(ExportFiles, PicturesAreCopiedOnceEachAndNonPicturesStayBehind) {
  ScratchFolder folder;
  const fs::path pictures = fs::path(BREVORA_TEST_DATA) / "mail";
  // This file has a picture's extension but not a picture's bytes. It must be reported as failed
  // and not copied.
  WriteBytes(folder.path() / "secret.jpg", "not a picture at all");
  ComposeInput input = MakeNewsletter(folder.path(), {{"Eins", (pictures / "header.jpg").string(), "", "", "left", "a"},
                                                      {"Zwei", (folder.path() / "secret.jpg").string(), "", "", "right", "b"},
                                                      {"Drei", "", "", "", "left", "c"}});
  const fs::path target = folder.path() / "upload";
  fs::create_directories(target);
  const PictureExport result = ExportPictures(input, target);
  // The third block has no picture and adds nothing. separator.png and dot.gif are copied besides
  // the block pictures, in this order.
  EXPECT_EQ(result.copied, (std::vector<std::string>{"header.jpg", "separator.png", "dot.gif"}));
  EXPECT_EQ(result.failed, (std::vector<std::string>{"secret.jpg"}));
  EXPECT_EQ(ReadBytes(target / "separator.png"), ReadBytes(pictures / "separator.png"));
  EXPECT_FALSE(fs::exists(target / "secret.jpg"));

  // An unwritable folder: nothing is reported as copied.
  const PictureExport nowhere = ExportPictures(input, folder.path() / "missing-folder");
  // The target folder does not exist. All four names, the three copyable files and the
  // non-picture, are expected under failed.
  EXPECT_TRUE(nowhere.copied.empty());
  EXPECT_EQ(nowhere.failed.size(), 4u);

  // Two pictures of one name (letter case ignored) from two folders: each under the name
  // the page gives it, so that the page's web addresses find them after the upload.
  WriteBytes(folder.path() / "a" / "Photo.jpg", ReadBytes(pictures / "header.jpg") + "a");
  WriteBytes(folder.path() / "b" / "photo.JPG", ReadBytes(pictures / "header.jpg") + "b");
  input = MakeNewsletter(folder.path(), {{"Eins", (folder.path() / "a/Photo.jpg").string(), "", "", "left", "a"},
                                         {"Zwei", (folder.path() / "b/photo.JPG").string(), "", "", "left", "b"},
                                         {"Drei", (folder.path() / "a/Photo.jpg").string(), "", "", "left", "c"}});
  const fs::path twice = folder.path() / "upload2";
  fs::create_directories(twice);
  // a/Photo.jpg is used twice but copied once. The second distinct file with the same name
  // (ignoring case) gets "-2" before its extension and keeps its own letter case.
  EXPECT_EQ(ExportPictures(input, twice).copied,
            (std::vector<std::string>{"header.jpg", "Photo.jpg", "separator.png", "photo-2.JPG", "dot.gif"}));
  EXPECT_EQ(ReadBytes(twice / "Photo.jpg"), ReadBytes(folder.path() / "a/Photo.jpg"));
  EXPECT_EQ(ReadBytes(twice / "photo-2.JPG"), ReadBytes(folder.path() / "b/photo.JPG"));
  // With external pictures the page refers to each picture by the base address plus its export
  // name, so the renamed file must appear as "photo-2.JPG".
  input.externalPictures = true;
  input.pictureBaseUrl = "https://x.example/";
  const std::string page = ComposeNewsletterHtml(input, twice, false);
  EXPECT_NE(page.find("https://x.example/photo-2.JPG"), std::string::npos);
}

namespace {

// The picture server of tests/data/delivery, started on a free loopback port.
class PictureServer {
 public:
  // Starts the server script as a child process whose standard output is the pipe, and reads the
  // port number the script prints there. On any failure port_ stays 0, which the test checks
  // before use.
  PictureServer(const fs::path& folder, bool refuseHead) {
    int pipeEnds[2];
    // If the pipe cannot be made, pid_ stays -1 and the destructor does nothing.
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Only the child runs this branch. Its stdout becomes the pipe's write end.
      dup2(pipeEnds[1], 1);
      close(pipeEnds[0]);
      const std::string script = std::string(BREVORA_TEST_DATA) + "/delivery/picture_server.py";
      if (refuseHead)
        execlp("python3", "python3", script.c_str(), folder.c_str(), "--no-head", static_cast<char*>(nullptr));
      else
        execlp("python3", "python3", script.c_str(), folder.c_str(), static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit ends the child without running atexit handlers or
      // flushing stdio buffers copied at fork. 127 is the usual code for a command that could not
      // be run.
      _exit(127);
    }
    // The parent must close its write end. Otherwise fscanf would never see end of file when the
    // child dies without printing, and it would block.
    close(pipeEnds[1]);
    FILE* out = fdopen(pipeEnds[0], "r");
    // fscanf waits until the child prints a number or the pipe closes. Anything but a parsed
    // number leaves the port at 0.
    if (out && std::fscanf(out, "%d", &port_) != 1) port_ = 0;
    if (out) std::fclose(out);
  }
  // Sends SIGTERM and reaps the child, so each loop iteration's server is gone before the next one
  // starts and no zombie process remains.
  ~PictureServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + name; }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace

TEST(AddressCheck, PresentPictureAnswersMissingOneDoesNotWithOrWithoutHead) {
  ScratchFolder folder;
  WriteBytes(folder.path() / "there.jpg", ReadBytes(fs::path(BREVORA_TEST_DATA) / "mail" / "header.jpg"));
  // The same expectations hold against a server started with "--no-head", so the check must still
  // answer when HEAD requests are refused.
  for (bool refuseHead : {false, true}) {
    PictureServer server(folder.path(), refuseHead);
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(CheckAddress(server.url("there.jpg"), 3000), AddressState::Reachable) << refuseHead;
    EXPECT_EQ(CheckAddress(server.url("gone.jpg"), 3000), AddressState::Missing) << refuseHead;
  }
  // A file address and a Windows-style path both count as missing, even though the file exists on
  // disk.
  EXPECT_EQ(CheckAddress("file://" + (folder.path() / "there.jpg").string(), 1000), AddressState::Missing);
  EXPECT_EQ(CheckAddress("C:\\Bilder\\there.jpg", 1000), AddressState::Missing);
}
