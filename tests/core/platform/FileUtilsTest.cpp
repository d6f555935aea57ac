// File helpers: atomic replacement, listing and deleting by mask, read-only handling.
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/ScratchFolder.h"

namespace brevora {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

TEST(FileUtils, AtomicWriteReplacesAndKeepsPermissions) {
  ScratchFolder folder;
  const fs::path file = folder / "t.brv";
  WriteBytes(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(FailureSentence(WriteFileAtomically(file, "new")), "");
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);  // no temp left
  EXPECT_FALSE(WriteFileAtomically(folder / "missing/x.txt", "x"));
}

TEST(FileUtils, AtomicWriteReplacesALinksTargetAndRefusesWhatIsNoFile) {
  ScratchFolder folder;
  WriteBytes(folder / "real.html", "old");
  fs::create_symlink("real.html", folder / "link.html");
  ASSERT_EQ(FailureSentence(WriteFileAtomically(folder / "link.html", "new")), "");
  EXPECT_TRUE(fs::is_symlink(folder / "link.html"));
  EXPECT_EQ(ReadBytes(folder / "real.html"), "new");

  // A link to a file not yet there creates that file, as a shell redirection does.
  fs::create_symlink("later.txt", folder / "dangling");
  ASSERT_EQ(FailureSentence(WriteFileAtomically(folder / "dangling", "made")), "");
  EXPECT_EQ(ReadBytes(folder / "later.txt"), "made");

  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "dir");
  WriteBytes(folder / "dir/inside", "x");
  fs::create_directory(folder / "empty");
  fs::create_symlink("pipe", folder / "to-pipe");
  fs::create_symlink("loop", folder / "loop");
  // Each refusal names the path as the caller gave it, also behind a link.
  const struct {
    const char* name;
    FailureKind kind;
    int error;
  } refusals[] = {
      {"pipe", FailureKind::OutputIsNoFile, 0},  {"dir", FailureKind::OutputIsFolder, 0},
      {"empty", FailureKind::OutputIsFolder, 0}, {"to-pipe", FailureKind::OutputIsNoFile, 0},
      {"loop", FailureKind::CannotWrite, ELOOP},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const Outcome written = WriteFileAtomically(folder / refusal.name, "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().kind, refusal.kind);
    EXPECT_EQ(written.failure().error, refusal.error);
    EXPECT_EQ(written.failure().path, (folder / refusal.name).string());
  }
  EXPECT_EQ(fs::status(folder / "pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(folder / "empty"));
  EXPECT_EQ(FailureSentence(WriteFileAtomically(folder / "dir", "x")),
            "Cannot write \"" + (folder / "dir").string() + "\": it is a folder, not a file.");
}

// A write that the system refuses says which file, and the system's error number.
TEST(FileUtils, AFailingWriteCarriesTheSystemsErrorAndTheFile) {
  ScratchFolder folder;
  const fs::path missing = folder / "missing/x.txt";
  const Outcome intoNothing = WriteFileAtomically(missing, "x");
  ASSERT_FALSE(intoNothing);
  EXPECT_EQ(intoNothing.failure().kind, FailureKind::CannotWrite);
  EXPECT_EQ(intoNothing.failure().error, ENOENT);
  EXPECT_EQ(intoNothing.failure().path, missing.string());
  EXPECT_EQ(FailureSentence(intoNothing), "Cannot write \"" + missing.string() + "\": No such file or directory");

  // A folder this user may only read. Root may write anywhere, so there the write is tried by
  // a child process that has become another user.
  const fs::path locked = folder / "locked";
  fs::create_directory(locked);
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const fs::path target = locked / "out.txt";
  const auto refusedAsReadOnly = [&target] {
    const Outcome written = WriteFileAtomically(target, "x");
    return !written && written.failure().kind == FailureKind::CannotWrite && written.failure().error == EACCES &&
           written.failure().path == target.string();
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(refusedAsReadOnly());
  } else {
    const pid_t child = ::fork();
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
      ::_exit(refusedAsReadOnly() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_FALSE(fs::exists(target));
}

TEST(FileUtils, AtomicWriteFitsBesideALongNameAndLeavesNoNamedTemporary) {
  ScratchFolder folder;
  // 250 bytes: a valid name whose hidden temporary name must be shortened.
  std::string name;
  while (name.size() < 248) name += "\xC3\xA4";  // ä in UTF-8
  name += "x.";
  ASSERT_EQ(name.size(), 250u);
  ASSERT_EQ(FailureSentence(WriteFileAtomically(folder / name, "long")), "");
  EXPECT_EQ(ReadBytes(folder / name), "long");

  // While the new content is written it has no name, so a process killed meanwhile leaves
  // nothing in the folder.
  {
    ReplacementFile file(folder / "b.txt", NewFileMode());
    ASSERT_TRUE(file.outcome());
    ASSERT_TRUE(file.Write("abc", 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  }  // not committed: discarded
  EXPECT_FALSE(fs::exists(folder / "b.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A file the user protected is no output: refused by every write unless the caller replaces
// its own working files; a copy (the program's own files) replaces it.
TEST(FileUtils, ReadOnlyFileIsRefusedUnlessTheCallerReplacesItsOwn) {
  ScratchFolder folder;
  const fs::path file = folder / "out.html";
  const fs::path link = folder / "link.html";
  fs::create_symlink("out.html", link);
  const auto protect = [&] {
    WriteBytes(file, "protected");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  const auto chunked = [](const fs::path& path) {
    return WriteFileInChunks(path, [](ChunkedText& text) {
      text.Append("new");
      return Outcome();
    });
  };
  for (const fs::path& path : {file, link}) {
    SCOPED_TRACE(path.filename().string());
    protect();
    const WriteTarget target = ResolveWriteTarget(path);
    EXPECT_TRUE(target.readOnly);
    ASSERT_FALSE(target.refusal);
    EXPECT_EQ(target.refusal.failure().kind, FailureKind::OutputReadOnly);
    EXPECT_EQ(target.refusal.failure().path, path.string());
    EXPECT_NE(FailureSentence(target.refusal).find("read-only"), std::string::npos);
    const Outcome atomic = WriteFileAtomically(path, "new");
    ASSERT_FALSE(atomic);
    EXPECT_EQ(atomic.failure().kind, FailureKind::OutputReadOnly);
    const Outcome inChunks = chunked(path);
    ASSERT_FALSE(inChunks);
    EXPECT_EQ(inChunks.failure().kind, FailureKind::OutputReadOnly);
    EXPECT_EQ(ReadBytes(file), "protected");
    EXPECT_EQ(FailureSentence(WriteFileAtomically(path, "own", Durability::WorkingCopy, ReadOnlyFile::Replace)), "");
    EXPECT_EQ(ReadBytes(file), "own");
  }
  protect();
  WriteBytes(folder / "source.txt", "copied");
  EXPECT_TRUE(CopyFileReplacing(folder / "source.txt", file));
  EXPECT_EQ(ReadBytes(file), "copied");
}

// In a sticky folder that everyone may write, a link is followed only when it belongs to this
// user or to the folder's owner. Giving a link to another user needs root.
TEST(FileUtils, LinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  constexpr uid_t kOther = 65534;  // nobody
  ScratchFolder folder;
  const fs::path shared = folder / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  WriteBytes(folder / "victim.txt", "precious");
  fs::create_symlink(folder / "victim.txt", shared / "out.txt");
  ASSERT_EQ(::lchown((shared / "out.txt").c_str(), kOther, kOther), 0);

  // Also when the planted link is a later hop of a chain that starts with the user's own link.
  fs::create_symlink(shared / "out.txt", folder / "mine.txt");
  for (const fs::path& path : {shared / "out.txt", folder / "mine.txt"}) {
    SCOPED_TRACE(path.string());
    const Outcome written = WriteFileAtomically(path, "replaced");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().kind, FailureKind::ForeignLink);
    EXPECT_NE(FailureSentence(written).find("link of another user"), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "victim.txt"), "precious");
  }
  // Outside a shared folder, or without the sticky bit, the same link is followed.
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  EXPECT_EQ(FailureSentence(WriteFileAtomically(shared / "out.txt", "open folder")), "");
  EXPECT_EQ(ReadBytes(folder / "victim.txt"), "open folder");
  // The folder's owner may place links in it.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chown(shared.c_str(), kOther, kOther), 0);
  EXPECT_EQ(FailureSentence(WriteFileAtomically(shared / "out.txt", "owner's link")), "");
  EXPECT_EQ(ReadBytes(folder / "victim.txt"), "owner's link");
}

// A process number that no process has any more: a child that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Hidden copies that a killed writer left are removed when the same target is written again,
// and by the clean-up of a whole folder; those of running processes, other names and the
// user's own hidden files stay.
TEST(FileUtils, StaleHiddenCopiesOfKilledWritersAreRemoved) {
  ScratchFolder folder;
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::string> kept = {".out.html.brvtmp-" + alive + "-aB3dE9", ".out.html.backup",
                                         ".out.html.brvtmp-" + dead + "-toolong", ".other.html.brvtmp-" + dead + "-aB3dE9",
                                         ".out.html.1.brvtmp-" + dead + "-aB3dE9",
                                         "out.html.brvtmp-" + dead + "-aB3dE9"};
  const std::string stale = ".out.html.brvtmp-" + dead + "-aB3dE9";
  for (const std::string& name : kept) WriteBytes(folder / name, "x");
  WriteBytes(folder / stale, "x");

  ASSERT_EQ(FailureSentence(WriteFileAtomically(folder / "out.html", "page")), "");
  EXPECT_FALSE(fs::exists(folder / stale));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;

  // A working copy skips the look (written by the hundred); the folder's clean-up finds the rest.
  WriteBytes(folder / stale, "x");
  ASSERT_EQ(FailureSentence(WriteFileAtomically(folder / "out.html", "copy", Durability::WorkingCopy)), "");
  EXPECT_TRUE(fs::exists(folder / stale));
  EXPECT_EQ(RemoveStaleReplacements(folder.path()), 3);
  EXPECT_FALSE(fs::exists(folder / stale));
  EXPECT_FALSE(fs::exists(folder / (".other.html.brvtmp-" + dead + "-aB3dE9")));
  EXPECT_TRUE(fs::exists(folder / (".out.html.brvtmp-" + alive + "-aB3dE9")));
}

// Read or mapped, the same files are refused for the same reasons.
TEST(FileUtils, ReadsOnlyRegularFilesUpToTheLimit) {
  ScratchFolder folder;
  WriteBytes(folder / "t.brv", "12345");
  WriteBytes(folder / "empty.brv", "");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  struct Case {
    fs::path file;
    std::uintmax_t limit;
    ReadProblem problem;
    std::string bytes;
    int error = 0;
  };
  const Case cases[] = {
      {folder / "t.brv", 5, ReadProblem::None, "12345"},
      {folder / "empty.brv", 5, ReadProblem::None, ""},
      {folder / "t.brv", 4, ReadProblem::TooLarge, ""},
      {folder / "pipe", 100, ReadProblem::NotAFile, ""},  // no writer: must not hang
      {"/dev/zero", 100, ReadProblem::NotAFile, ""},
      {folder.path(), 100, ReadProblem::NotAFile, ""},
      {folder / "none", 100, ReadProblem::CannotOpen, "", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const LimitedRead read = ReadRegularFile(c.file, c.limit);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.bytes, c.bytes);
    EXPECT_EQ(read.error, c.error);
    const MappedRead mapped = MapRegularFile(c.file, c.limit);
    EXPECT_EQ(mapped.problem, c.problem);
    EXPECT_EQ(mapped.mapping ? mapped.mapping->bytes() : "", c.bytes);
    EXPECT_EQ(static_cast<bool>(mapped.mapping), c.problem == ReadProblem::None);
    EXPECT_EQ(mapped.error, c.error);
  }
}

TEST(FileUtils, RemovingAFolderTreeNeverFollowsLinks) {
  ScratchFolder folder;
  WriteBytes(folder / "outside/keep.txt", "keep");
  WriteBytes(folder / "tree/a/b/file", "x");
  fs::create_directory_symlink(folder / "outside", folder / "tree/a/linked-folder");
  fs::create_symlink(folder / "outside/keep.txt", folder / "tree/linked-file");
  EXPECT_TRUE(RemoveFolderTree(folder / "tree"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "tree")));
  EXPECT_EQ(ReadBytes(folder / "outside/keep.txt"), "keep");
  EXPECT_TRUE(RemoveFolderTree(folder / "tree"));  // already gone
}

TEST(FileUtils, ListsByMaskIgnoringCaseInNameOrder) {
  ScratchFolder folder;
  for (const char* name : {"Temp002.edt", "temp001.EDT", "Temp010.edt", "a.bkg", "x.edt.bak"}) WriteBytes(folder / name, "");
  fs::create_directory(folder / "dir.edt");
  const auto files = ListFilesByMask(folder.path(), "*.edt");
  EXPECT_EQ(files, (std::vector<fs::path>{folder / "temp001.EDT", folder / "Temp002.edt", folder / "Temp010.edt"}));
  EXPECT_EQ(ListFilesByMask(folder.path(), "Temp00?.edt").size(), 2u);
}

TEST(FileUtils, DeletesByMaskClearingReadOnly) {
  ScratchFolder folder;
  WriteBytes(folder / "BKG0001.bkg", "");
  WriteBytes(folder / "BKG0002.bkg", "");
  WriteBytes(folder / "keep.edt", "");
  fs::permissions(folder / "BKG0002.bkg", fs::perms::owner_read);
  EXPECT_TRUE(DeleteFilesByMask(folder / "*.bkg"));
  EXPECT_FALSE(fs::exists(folder / "BKG0002.bkg"));
  EXPECT_TRUE(fs::exists(folder / "keep.edt"));
  EXPECT_FALSE(DeleteFilesByMask(folder / "*.bkg"));  // nothing matched
}

TEST(FileUtils, ClearReadOnlyTellsWhetherItWas) {
  ScratchFolder folder;
  WriteBytes(folder / "r.txt", "");
  fs::permissions(folder / "r.txt", fs::perms::owner_read);
  EXPECT_TRUE(ClearReadOnly(folder / "r.txt"));
  EXPECT_FALSE(ClearReadOnly(folder / "r.txt"));
  EXPECT_FALSE(ClearReadOnly(folder / "none.txt"));

  // A link is never followed: its read-only target stays read-only.
  WriteBytes(folder / "private.txt", "");
  fs::permissions(folder / "private.txt", fs::perms::owner_read);
  fs::create_symlink(folder / "private.txt", folder / "Temp001.edt");
  EXPECT_FALSE(ClearReadOnly(folder / "Temp001.edt"));
  EXPECT_EQ(fs::status(folder / "private.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(FileUtils, CopyOntoItselfKeepsTheFile) {
  ScratchFolder folder;
  WriteBytes(folder / "p.jpg", "picture");
  EXPECT_TRUE(CopyFileReplacing(folder / "p.jpg", folder / "p.jpg"));
  EXPECT_TRUE(CopyFileReplacing(folder / "p.jpg", folder / "q.jpg"));
  EXPECT_EQ(ReadBytes(folder / "p.jpg"), "picture");
  EXPECT_EQ(ReadBytes(folder / "q.jpg"), "picture");
  EXPECT_FALSE(CopyFileReplacing(folder / "none.jpg", folder / "r.jpg"));
}

}  // namespace
}  // namespace brevora
