// The window's message boxes, wide enough that a window manager can show
// their whole caption: a short text would make a box narrower than its title.
#pragma once

#include <QMessageBox>

namespace samplegen {

// Room a title bar takes beside its caption: the icon and the buttons.
inline constexpr int TitleBarAllowance = 120;

// Widens the box's layout to its caption's width plus that allowance.
void FitCaption(QMessageBox& box);

}  // namespace samplegen
