// The stored window placement's key and the keep-on-screen rule.
#include "platform/WindowPlacement.h"

#include <algorithm>

namespace brevora {

std::string WindowPlacementKey(const std::string& application, const std::string& window) {
  return "Software\\KORVANE\\WindowPos\\" + application + "\\" + window;
}

std::string ScreenSizeKey(int screenWidth, int screenHeight) {
  return std::to_string(screenWidth) + "X" + std::to_string(screenHeight);
}

PlacementRect KeepOnScreen(PlacementRect rect, int screenWidth, int screenHeight, int frame, int captionHeight) {
  int width = std::min(rect.width(), screenWidth + 2 * frame);
  int height = std::min(rect.height(), screenHeight + captionHeight + 2 * frame);
  int left = std::max(rect.left, frame);
  int top = std::max(rect.top, frame);
  // A window reaching beyond the right or bottom edge is moved back, never past the left
  // or top edge.
  if (left + width > screenWidth) left = std::max(frame, screenWidth - width);
  if (top + height > screenHeight) top = std::max(frame, screenHeight - height);
  return {left, top, left + width, top + height};
}

}  // namespace brevora
