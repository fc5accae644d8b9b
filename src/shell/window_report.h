#pragma once
// The main window as text, and the program's main job done once without a hand on the mouse:
// for tests that run the real program (the Windows build under wine among them), for the
// README's pictures, and for bug reports.

#include <QString>

#include <functional>

namespace tw {

class MainWindow;

// The settings in force, the game list's entry, the rack, the board (15 rows, "." for an empty
// cell, a capital for a blank), the status line and the first `maxPlays` rows of the result list
// as shown (each row's visible cells, tab-separated).
QString WindowReport(const MainWindow& window, int maxPlays = 20);

// Waits until the game watch has found the game's board, then scans it, solves it and calls
// `done`; when no board shows within `timeoutMs`, calls `failed` with what the status line says.
// The window must outlive the wait.
void ScanAndSolveWhenFound(MainWindow& window, int timeoutMs, std::function<void()> done,
                           std::function<void(const QString& why)> failed);

}  // namespace tw
