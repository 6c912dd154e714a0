// The sizes of the drawn controls double on screens above 96 dots per inch.
#pragma once

#include "platform/system_info.h"

namespace kel {

inline constexpr int kBaseScreenDpi = 96;

// 2 above 96 dpi, else 1.
inline int DpiScale() { return platform::GetScreenDpi() > kBaseScreenDpi ? 2 : 1; }

}  // namespace kel
