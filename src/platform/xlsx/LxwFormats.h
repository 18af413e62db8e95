#pragma once
#include <cstdint>

#include "platform/spreadsheet/Style.h"

// The model's formats as libxlsxwriter's format constants (LXW_BORDER_*, LXW_ALIGN_*).
namespace zk::lxw {

// A border line; LXW_BORDER_NONE for no line.
uint8_t Border(const BorderLine& b);
// Horizontal and vertical alignment; LXW_ALIGN_NONE where the file's default applies
// (general horizontally, bottom vertically).
uint8_t Horizontal(int horizontal);
uint8_t Vertical(int vertical);

} // namespace zk::lxw
