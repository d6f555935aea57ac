// Where the main window's stored placement lives and the rule that keeps a restored window
// on the screen. The window system side is in the desktop program.
#pragma once

#include <string>

namespace brevora {

struct PlacementRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// "Software\KORVANE\WindowPos\<application>\<window>"; the values lie in its subkey named
// after the screen size.
std::string WindowPlacementKey(const std::string& application, const std::string& window);
// "1920X1080".
std::string ScreenSizeKey(int screenWidth, int screenHeight);

// Moves and shrinks a window rectangle so that it stays on a screen of the given size.
// frame is the frame width of a maximised window (0 otherwise); captionHeight is the
// height of the title bar.
PlacementRect KeepOnScreen(PlacementRect rect, int screenWidth, int screenHeight, int frame, int captionHeight);

}  // namespace brevora
