// The English wording of failures, for the command line and for logs.
#include "platform/Failure.h"

#include <cstring>

namespace brevora {

namespace {

// Adds quotes without escaping any quote inside the path.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// strerror's wording comes from the C library, so it follows that library, not this code.
std::string SystemError(int error) { return std::strerror(error); }

// Empty when no limit applies, so the picture sentence ends alone. Otherwise the leading space
// joins a second sentence, such as " ... at most 20 MB together."
std::string MailLimitNote(const Failure& failure) {
  if (failure.limitMegabytes == 0) return {};
  return " The pictures of one e-mail may take at most " + std::to_string(failure.limitMegabytes) + " MB together.";
}

// Wording per kind, built from the path, detail, errno and sizes. notCopied and workFolder are
// built on every call, whichever kind is chosen. Example: OutputIsFolder with path /tmp/a gives
// "Cannot write "/tmp/a": it is a folder, not a file."
std::string KindSentence(const Failure& f) {
  const std::string path = Quoted(f.path);
  // The path names the picture and the detail names the file kept in its place; the kind appends
  // the reason.
  const std::string notCopied = "The picture " + path + " was not copied: " + Quoted(f.detail) + " is kept: ";
  const std::string workFolder = "The working folder " + path;
  switch (f.kind) {
    case FailureKind::CannotWrite: return "Cannot write " + path + ": " + SystemError(f.error);
    case FailureKind::CannotReplace: return "Cannot replace " + path + ": " + SystemError(f.error);
    case FailureKind::OutputIsFolder: return "Cannot write " + path + ": it is a folder, not a file.";
    case FailureKind::OutputIsNoFile: return "Cannot write " + path + ": it is a device, pipe or socket, not a file.";
    case FailureKind::OutputReadOnly:
      return "Cannot write " + path + ": the file is read-only; make it writable or choose another file.";
    case FailureKind::ForeignLink:
      return "Cannot write " + path + ": it is a link of another user in a folder shared by everyone; choose another file.";
    case FailureKind::CannotCreateFolder: return "Cannot create the folder " + path + ": " + SystemError(f.error);
    case FailureKind::CannotRead: return "Cannot read " + path + ": " + SystemError(f.error);
    case FailureKind::BlockFileUnreadable: return "Cannot read the block file " + path + ".";
    // These two kinds put the path in without quotes.
    case FailureKind::PageUnreadable: return "The newsletter page " + f.path + " could not be read.";
    case FailureKind::TextUnreadable: return "The text version " + f.path + " could not be read.";
    case FailureKind::PictureTooLarge:
      return "The picture " + path + " is too large (" + std::to_string(f.megabytes) + " MB)." + MailLimitNote(f);
    case FailureKind::PictureGrewTooLarge: return "The picture " + path + " is too large." + MailLimitNote(f);
    case FailureKind::PictureTooLargeForMail:
      return "The picture " + path + " is too large for an e-mail." + MailLimitNote(f);
    case FailureKind::PictureNameTaken: return notCopied + "a picture of the same name would replace it.";
    case FailureKind::PictureNameForeign:
      return notCopied + "a picture of the same name would replace it, and it is no earlier copy of a picture.";
    case FailureKind::PictureNameUnusable: return notCopied + SystemError(f.error);
    case FailureKind::JournalUnusable:
      // The database's own reason, when given, takes the place of the errno text.
      return "The send journal " + path + " cannot be used: " + (f.detail.empty() ? SystemError(f.error) : f.detail);
    case FailureKind::MailNotComposed: return "The e-mail could not be composed: " + f.detail;
    case FailureKind::WorkFolderCannotCreate:
      return "Cannot create the working folder " + path + ": " + SystemError(f.error);
    case FailureKind::WorkFolderCannotUse: return "Cannot use the working folder " + path + ": " + SystemError(f.error);
    case FailureKind::WorkFolderNotOwn: return workFolder + " is not a folder of its own (a link or a file).";
    case FailureKind::WorkFolderForeign: return workFolder + " belongs to another user.";
    case FailureKind::WorkFolderOpenToOthers:
      return workFolder + " was open to others and cannot be replaced: " + SystemError(f.error);
    case FailureKind::WorkFolderCannotClose:
      return "Cannot make the working folder " + path + " private: " + SystemError(f.error);
    case FailureKind::WorkFolderReplacedAgain: return workFolder + " keeps being replaced by someone else.";
    case FailureKind::Other: return f.detail;
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; the detail
  // is then said as it is.
  return f.detail;
}

}  // namespace

// The step, when there is one, goes before the kind's sentence. MailWrite with CannotWrite reads
// "The e-mail file could not be written: Cannot write ...".
std::string FailureSentence(const Failure& failure) {
  const std::string sentence = KindSentence(failure);
  switch (failure.step) {
    case FailureStep::None: return sentence;
    case FailureStep::MailPage: return "The newsletter page could not be made: " + sentence;
    case FailureStep::MailText: return "The text version could not be made: " + sentence;
    case FailureStep::MailWrite: return "The e-mail file could not be written: " + sentence;
  }
  return sentence;
}

// Success gives an empty string; only a failed outcome is worded.
std::string FailureSentence(const Outcome& outcome) {
  return outcome ? std::string() : FailureSentence(outcome.failure());
}

}  // namespace brevora
