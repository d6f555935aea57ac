// What went wrong, as a code the windows word in the interface language: the kind of failure,
// the system's error number and the file it concerns. The command line says it in English
// through FailureSentence, the one place where the core words a failure.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace brevora {

enum class FailureKind {
  // Writing a file (path: the file as the caller named it; error: errno where there is one).
  CannotWrite,     // error
  CannotReplace,   // the new content was written but could not take the old file's place; error
  OutputIsFolder,  // a folder is where the file should go
  OutputIsNoFile,  // a device, pipe or socket is where the file should go
  OutputReadOnly,  // the user protected the file
  ForeignLink,     // a link of another user in a folder that everyone may write
  CannotCreateFolder,  // error
  // Reading (path).
  CannotRead,           // error
  BlockFileUnreadable,  // a block file of the working folder
  PageUnreadable,       // the page just made for the e-mail
  TextUnreadable,       // the text version just made for the e-mail
  // Pictures beside a page and in an e-mail (path: the picture as the template names it).
  PictureTooLarge,      // megabytes: its size
  PictureGrewTooLarge,  // it grew beyond the limit while it was copied
  PictureTooLargeForMail,
  PictureNameTaken,     // detail: the file of its name, which is the page or the template
  PictureNameForeign,   // detail: the file of its name, which is no earlier copy of a picture
  PictureNameUnusable,  // detail: the file of its name, which cannot be looked at; error
  // The e-mail could not be composed (detail: the mail library's English reason).
  MailNotComposed,
  // The private working folder (path: the folder; error: errno where there is one).
  WorkFolderCannotCreate,
  WorkFolderCannotUse,
  WorkFolderNotOwn,  // a link or a file
  WorkFolderForeign,
  WorkFolderOpenToOthers,  // it could not be replaced
  WorkFolderCannotClose,
  WorkFolderReplacedAgain,
  // The send journal (path); error: errno, or detail: the database's own reason.
  JournalUnusable,
  // A reason given as text by someone else (a library, the server); said as it is.
  Other,
};

// The step of a builder during which the failure happened, which the wording names first.
enum class FailureStep {
  None,
  MailPage,   // making the page of the e-mail
  MailText,   // making the text version of the e-mail
  MailWrite,  // writing the e-mail file
};

struct Failure {
  FailureKind kind = FailureKind::Other;
  int error = 0;  // errno, 0 when the system gave none
  std::string path;
  std::string detail;
  std::uintmax_t megabytes = 0;  // the size of a picture too large
  std::uintmax_t limitMegabytes = 0;  // the pictures of one e-mail together, when that limit applies
  FailureStep step = FailureStep::None;

  static Failure Of(FailureKind kind, std::string path, int error = 0) {
    Failure failure;
    failure.kind = kind;
    failure.path = std::move(path);
    failure.error = error;
    return failure;
  }
  static Failure Text(std::string text) {
    Failure failure;
    failure.detail = std::move(text);
    return failure;
  }
  Failure During(FailureStep during) && {
    step = during;
    return std::move(*this);
  }
};

// The result of a write or a build: nothing, or the failure. Marked so that no caller drops a
// failure unseen.
class [[nodiscard]] Outcome {
 public:
  Outcome() = default;
  Outcome(Failure failure) : failed_(true), failure_(std::move(failure)) {}  // NOLINT: a failure is an outcome

  bool ok() const { return !failed_; }
  explicit operator bool() const { return !failed_; }
  const Failure& failure() const { return failure_; }
  Failure&& takeFailure() { return std::move(failure_); }

 private:
  bool failed_ = false;
  Failure failure_;
};

// The failure in English, as the command line prints it ("Cannot write "/x": Permission denied").
std::string FailureSentence(const Failure& failure);
// Empty for success.
std::string FailureSentence(const Outcome& outcome);

}  // namespace brevora
