// The Xlib back end of the graphics window (platform/graphics.h): the window on an X display
// that shows the canvas. Without Xlib (the i386 build) every call reports that no display
// is there. Only graphics.cpp calls these.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zov::platform::x11 {

// Opens the connection to the display that Xlib finds, once per program run; false when none
// opens or its default visual cannot show 32-bit true colour.
bool Connect();

// Releases the connection (nothing without one); no other is opened in this program run.
void Disconnect();

// A window of the canvas's size with a background pixmap and the title, mapped; false when
// the server refuses it.
bool Open_Window(std::string_view title);

void Set_Title(std::string_view title);

// Copies the canvas into the background pixmap and lets the server repaint the window.
void Show(const std::vector<uint32_t>& canvas);

void Close_Window();

// The window's image as the server shows it (opaque ARGB, row by row).
bool Read_Window(std::vector<uint32_t>& pixels);

}  // namespace zov::platform::x11
