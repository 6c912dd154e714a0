// Facts about the machine and its screen that the program asks for. Each can be fixed by the
// program at start-up or by a test.
#pragma once

#include <cstdint>
#include <optional>

namespace kel::platform {

// Available physical memory in bytes: the host's MemAvailable, or the value set.
std::uint64_t AvailablePhysicalMemory();
void SetAvailablePhysicalMemory(std::optional<std::uint64_t> bytes);

// Bits per pixel of the screen's drawing surface: 16 (the devices' usual depth) until the
// program or a test sets it.
int ScreenBitsPerPixel();
void SetScreenBitsPerPixel(int bits);

// Dots per inch of the screen as the main frame stores it at start-up; 96 until then.
int GetScreenDpi();
void SetScreenDpi(int dpi);

// The longest time between the two taps of a double tap, in milliseconds: 500 (the system's
// default) until the program or a test sets it.
std::uint32_t DoubleClickTimeMs();
void SetDoubleClickTimeMs(std::uint32_t ms);

// The platform's major version is 5 or more: always so here.
bool IsOsVersion5OrLater();

}  // namespace kel::platform
