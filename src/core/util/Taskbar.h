#pragma once
// The desktop's taskbar. The program hides it at start-up and shows it again on Quit; the Linux
// desktop keeps its own panels, so these only record the request (a restart keeps it hidden).
namespace taskbar {

void hide();
void show();
bool isHidden();

} // namespace taskbar
