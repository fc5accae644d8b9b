#pragma once
// The main window: the game list, the board view, the rack field, the two filters, the command
// buttons, the AUTO PLAY switch, the result list, the progress bar and the status line, with the
// menus and their shortcuts. It owns the word list, the live board, the result store and the
// game screen, which the game watch keeps on the game every half second.

#include <QBasicTimer>
#include <QDialog>

#include <map>
#include <memory>

#include "autoplay/auto_play.h"
#include "autoplay/game_watch.h"
#include "autoplay/move_entry.h"
#include "capture/game_screen.h"
#include "dictionary/refused_words.h"
#include "dictionary/word_list.h"
#include "platform/desktop.h"
#include "recognition/look.h"
#include "shell/events.h"
#include "shell/look_folder.h"
#include "shell/settings.h"
#include "solver/leave_values.h"
#include "solver/play_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;

namespace tw {

class AutoPlaySwitch;
class BitmapButton;
class BoardView;
class ResultListView;
class ShellServices;
class SupportPages;

inline constexpr char kWindowCaption[] = "Tilewright 2.4 - Pogo Version";
// "1" when the user chose the shipped look over a learned one.
inline constexpr char kUseShippedLook[] = "UseShippedLook";
// Scan says it in a message box, Play in the status line.
inline constexpr auto& kGameMissing = kGameClosed;

class MainWindow : public QDialog, private WatchWindow {
  Q_OBJECT
 public:
  // Builds the window and runs its start-up: reads the settings, loads the word list, prepares
  // the result list and the filters and starts the timers.
  // `desktop` is where the game is seen and played; it must outlive the window.
  MainWindow(Desktop& desktop, ShellServices& services, SettingsStore& settings, SupportPages& support,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Commands, as the buttons, menus and keys run them.
  void Solve();
  void ClearBoard();
  void OpenPosition();
  void SavePositionAs();
  // False when nothing was read: no game window, no game area, or a board or rack partly hidden.
  bool Scan();
  void Play();
  void ShowDefinition();
  void ShowAbout();
  void ProgramOptions();
  void EditDictionary();
  void CheckWord();
  // Opens the auto-play log, a text file in the program's data folder.
  void ShowAutoPlayLog();

  // The result list: refilled through the filters; the selected row previewed on the board.
  void FillResultList();
  void PreviewSelectedRow();
  void BlinkStep();

  // One tick of the game watch (timer 101): the next tick counts its 500 ms from this one's end.
  void WatchGame();
  // One tick of auto play (timer 102): on the player's turn it runs Scan, Solve and Play.
  void AutoPlayTick();
  // Presses AUTO PLAY once the game watch has found a game (pressed without one, the switch
  // would go straight back off).
  void AutoPlayWhenGameFound() { autoPlayWhenFound_ = true; }
  // Scales every wait of the Play command; for tests that play whole games, never a setting.
  void SetPlayWaitScale(double scale) { playWaitScale_ = scale; }
  // The game list's only entry names the game screen's window, which becomes the current game.
  void RefreshGameList() override;

  // The parts of the window, for the program's own tools and for tests.
  BoardView& Board() const { return *board_; }
  ResultListView& ResultList() const { return *results_; }
  QComboBox& GameList() const { return *gameList_; }
  QComboBox& CellFilterBox() const { return *cellFilter_; }
  QComboBox& WordFilterBox() const { return *wordFilter_; }
  QLineEdit& RackField() const { return *rack_; }
  QProgressBar& ProgressBar() const { return *progress_; }
  QLabel& StatusLine() const { return *status_; }
  BitmapButton& SolveButton() const { return *solveButton_; }
  BitmapButton& PlayButton() const { return *playButton_; }
  AutoPlaySwitch& AutoPlayButton() const { return *autoPlay_; }
  QMenuBar& MenuBar() const { return *menuBar_; }
  QMenu& ContextMenu() const { return *contextMenu_; }

  Desktop& GameDesktop() const { return desktop_; }
  GameScreen& Screen() { return gameScreen_; }
  const ProgramSettings& Settings() const { return settings_; }
  WordList& Dictionary() { return dictionary_; }
  const PlayStore& Results() const { return store_; }
  // The words the game refused from the list in use; their plays are not listed.
  const RefusedWords& Refused() const { return refused_; }
  static QString AutoPlayLogFile();
  // Why auto play last stopped by itself; empty after the user switched it off or on.
  const QString& AutoPlayStopReason() const { return autoPlayStopReason_; }
  int SelectedPlay() const { return selectedPlay_; }
  WindowId CurrentGameWindow() const { return currentGame_; }
  // The anchor the last Scan read the board at: moves are placed from it.
  Point ScanAnchor() const { return scanAnchor_; }
  bool AutoPlayOn() const { return autoPlayOn_; }
  // The look of the game the program finds and reads: the user's, or the shipped one.
  const Look& GameLook() const { return look_; }
  bool Searching() const { return searching_; }
  // How often a search lets the window handle events (15 ms; once at its start in any case).
  // Tests set 0 to be let in at every chance, however fast the search.
  void SetSearchPumpInterval(int milliseconds) { pumpIntervalMs_ = milliseconds; }
  bool Playing() const { return playing_; }
  bool TimerRunning(MainWindowTimer id) const;
  // Keeps the board, the letters and the window's place for the next start, as closing does:
  // for a session that ends without closing the window.
  void KeepForNextStart() {
    KeepBoardForNextStart();
    KeepPlace();
  }

 protected:
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The result list takes what the window gains in height and width.
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void BuildControls();
  void BuildMenus();
  void ExtendSystemMenu();
  void Connect();
  void Initialise();
  void StartupActions();
  void SetStatus(const QString& text);
  void ShowStatus(const std::string& text) override { SetStatus(QString::fromStdString(text)); }
  // A time as the status line shows it: "1.050".
  static QString SecondsText(uint32_t milliseconds);
  void StartTimer(MainWindowTimer id, int milliseconds);
  void StopTimer(MainWindowTimer id);
  void WithdrawPreview();
  void ClearResults();
  // Sizes the result list's columns for its rows and the window's width.
  void FitResultColumns();
  // The leave values that fit the word list in use, or none; `note` says which the list shows.
  const LeaveValues* UsableLeaves(QString* note = nullptr) const;
  void AutoPlayToggled();
  void ApplyTopmost();
  // The board as it is without the previewed play, which is not on it yet.
  BoardGrid BoardWithoutPreview() const;
  void KeepBoardForNextStart();
  // The refused words of the list in use, read again whenever the list changes.
  void LoadRefusedWords();
  void Log(const QString& text);
  void RestoreKeptBoard();
  // The window's place and height, kept at closing and taken again at the next start.
  void KeepPlace();
  void RestorePlace();
  void KeepOnScreen();
  // Moves the window beside the game when it covers it, and on a first start once the game is
  // found.
  void StayBesideGame();
  // Tells the user, once for each list, that the list in use is in capitals and read as lower case.
  void SayWhenReadFromCapitals();
  // A search or a play is running. Both pump events, and a command that changed the board or the
  // results meanwhile would pull them from under it.
  bool CommandRunning() const { return searching_ || playing_; }

  // Move entry and auto play reach the window through this. It is a part of its own because the
  // window's SelectedPlay() is the slot number its users read.
  class PlaySide final : public PlayWindow {
   public:
    explicit PlaySide(MainWindow& window) : window_(window) {}
    bool AutoPlayOn() const override { return window_.autoPlayOn_; }
    void PressAutoPlay() override;
    void ShowStatus(const std::string& text) override { window_.ShowStatus(text); }
    void PumpEvents() override;
    WindowId CurrentGameWindow() const override { return window_.currentGame_; }
    const tw::Play* SelectedPlay() const override;
    bool SelectNextPlay() override;
    void FinishSelectedPlay() override;
    void RaiseAboveGame() override;
    bool Scan() override { return window_.Scan(); }
    void Solve() override { window_.Solve(); }
    void Play() override { window_.Play(); }
    void PlayMade(const tw::Play& play) override;
    void PlayRefused(const tw::Play& play) override;
    void AutoPlayStopped(const std::string& reason) override;

   private:
    MainWindow& window_;
  };

  Desktop& desktop_;
  ShellServices& services_;
  SettingsStore& settingsStore_;
  SupportPages& support_;

  ProgramSettings settings_;
  WordList dictionary_;
  PlayStore store_{dictionary_};
  RefusedWords refused_;
  // The shipped leave values; none when they could not be read, and then why.
  std::optional<LeaveValues> leaves_;
  QString leavesProblem_;
  // The column the result list ranks a solve's plays by, highest first: Score, or Equity.
  int rankingColumn_ = 0;
  // The rack of the last solve, whose leaves the Equity column values.
  std::string solvedRack_;
  QString autoPlayStopReason_;
  // Why the user's look was refused at start-up (empty when it was not); said once shown.
  std::string lookProblem_;
  // The user may go back to the shipped look although a learned one is there (and forward again).
  const Look look_ =
      settingsStore_.ProgramValue(kUseShippedLook) == "1" ? Look::Shipped() : LoadStartupLook(lookProblem_);
  GameScreen gameScreen_{desktop_, look_.Templates(), look_.Glyphs()};
  GameWatch watch_{gameScreen_, *this};
  PlaySide playSide_{*this};
  MoveEntry moveEntry_{gameScreen_, playSide_};
  AutoPlayStep autoPlayStep_{gameScreen_, playSide_};
  WindowId currentGame_ = 0;
  Point scanAnchor_;
  int selectedPlay_ = -1;
  bool autoPlayOn_ = false;
  bool autoPlayWhenFound_ = false;
  double playWaitScale_ = 1.0;
  // What the last Solve found, as the status line says it; empty once its plays are cleared.
  QString solveReport_;
  bool searching_ = false;
  int pumpIntervalMs_ = 15;
  bool playing_ = false;
  bool autoPlayTicking_ = false;
  bool editingDictionary_ = false;
  // A filter or the selected cell changed while a play ran: the list is refilled after it.
  bool refillAfterPlay_ = false;
  // Closing waits for the running search, play or auto-play turn to return.
  bool closeWhenIdle_ = false;
  std::map<MainWindowTimer, QBasicTimer> timers_;  // by the program's own timer ids

  QMenuBar* menuBar_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  QWidget* client_ = nullptr;
  QComboBox* gameList_ = nullptr;
  BoardView* board_ = nullptr;
  BitmapButton* clearButton_ = nullptr;
  AutoPlaySwitch* autoPlay_ = nullptr;
  QLineEdit* rack_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QComboBox* cellFilter_ = nullptr;
  QComboBox* wordFilter_ = nullptr;
  BitmapButton* checkButton_ = nullptr;
  BitmapButton* scanButton_ = nullptr;
  BitmapButton* solveButton_ = nullptr;
  BitmapButton* playButton_ = nullptr;
  ResultListView* results_ = nullptr;
  QLabel* status_ = nullptr;
  // Where the client area, the result list and the status line lie at the window's least height.
  int baseClientHeight_ = 0;
  QRect baseResults_;
  QRect baseStatus_;
  bool placeRestored_ = false;
  WindowId placedBeside_ = 0;

};

}  // namespace tw
