// What went wrong with a picture, as a code for the window to turn into a message in the
// interface language, plus an English reason naming the file and the cause.
#pragma once

#include <string>

namespace brevora {

enum class PictureProblem {
  None,
  Unreadable,   // the file cannot be opened or read (missing, a folder, no permission)
  NotJpeg,      // the content is not a JPEG picture (or the file is empty)
  Truncated,    // the JPEG data ends before the picture is complete
  Damaged,      // corrupt JPEG data, or a colour form the decoder cannot turn into RGB
  TooLarge,     // more pixels or bytes than the program handles
  BadWidth,     // a target width below one pixel
  WriteFailed,  // the picture folder or the picture file cannot be written
};

struct PictureStatus {
  PictureProblem problem = PictureProblem::None;
  std::string reason;  // English, empty when problem is None

  bool ok() const { return problem == PictureProblem::None; }
  static PictureStatus Failed(PictureProblem problem, std::string reason) { return {problem, std::move(reason)}; }
};

}  // namespace brevora
