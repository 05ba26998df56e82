#pragma once

class QApplication;

// The program's tool tips appear without delay and stay five seconds,
// however long their text.
namespace ToolTipTiming {

inline constexpr int kShownMs = 5000;

void install(QApplication &application);

} // namespace ToolTipTiming
