#include "shell/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimerEvent>
#include <QWindow>

#include "model/position_file.h"
#include "base/paths.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/dialogs/about_dialog.h"
#include "shell/dialogs/check_word_dialog.h"
#include "shell/dialogs/edit_dictionary_dialog.h"
#include "shell/dialogs/options_dialog.h"
#include "shell/dialogs/word_list_change.h"
#include "shell/events.h"
#include "shell/services.h"
#include "shell/result_list.h"
#include "shell/support_pages.h"
#include "solver/result_filter.h"

namespace tw {
namespace {

const FileFilter kPositionFiles{"Tessarix Files (*.tsb)", "tsb"};
constexpr char kDefinitionAddress[] = "http://www.dictionary.com/search";
// The list in capitals the user was last told about.
constexpr char kCapitalListNoted[] = "CapitalListNoted";
// The board (as a position file holds it) and the rack at the last closing.
constexpr char kKeptBoard[] = "KeptBoard";
constexpr char kKeptRack[] = "KeptRack";

// Solve's and Scan's texts tell about the board and the plays they found on it; the game watch's
// and Play's tell about the game.
bool TellsAboutTheBoard(const QString& status) {
  for (const char* start : {" Solving...", " Found ", " Scanning", "The selected game has no scrabble board"})
    if (status.startsWith(QLatin1String(start))) return true;
  return false;
}

}  // namespace

MainWindow::MainWindow(Desktop& desktop, ShellServices& services, SettingsStore& settings,
                       SupportPages& support, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      desktop_(desktop),
      services_(services),
      settingsStore_(settings),
      support_(support) {
  setWindowTitle(kWindowCaption);
  setWindowIcon(BitmapResource(Bitmap::ProgramIcon));
  BuildControls();
  BuildMenus();
  ExtendSystemMenu();
  Connect();
  Initialise();
}

MainWindow::~MainWindow() = default;

void MainWindow::Connect() {
  connect(clearButton_, &QAbstractButton::clicked, this, [this] { ClearBoard(); });
  connect(scanButton_, &QAbstractButton::clicked, this, [this] { Scan(); });
  connect(solveButton_, &QAbstractButton::clicked, this, [this] { Solve(); });
  connect(playButton_, &QAbstractButton::clicked, this, [this] { Play(); });
  connect(checkButton_, &QAbstractButton::clicked, this, [this] { CheckWord(); });
  // Keys of their own for the commands a player repeats all evening, beside the menu's five.
  scanButton_->setShortcut(Qt::Key_F5);
  solveButton_->setShortcut(Qt::Key_F6);
  playButton_->setShortcut(Qt::Key_F7);
  connect(new QShortcut(Qt::Key_F8, this), &QShortcut::activated, autoPlay_, &AutoPlaySwitch::Press);
  connect(cellFilter_, &QComboBox::currentIndexChanged, this, [this] { FillResultList(); });
  connect(wordFilter_, &QComboBox::currentIndexChanged, this, [this] { FillResultList(); });
  // Only a choice the user makes: the watch's own refills name the game window already.
  connect(gameList_, &QComboBox::activated, this,
          [this](int index) { currentGame_ = GameListSelection(gameList_->itemText(index).toStdString()); });
  connect(results_, &ResultListView::itemChanged, this, [this] { PreviewSelectedRow(); });
  // A solve's plays are ranked as the user last ranked them: by score or by equity. The option
  // follows the click, so that Options never says one ranking while the list uses the other.
  connect(results_, &ResultListView::sortChosen, this, [this](int column) {
    if (column != ResultTableModel::ScoreColumn && column != ResultTableModel::EquityColumn) return;
    rankingColumn_ = column;
    const bool byEquity = column == ResultTableModel::EquityColumn;
    if (settings_.sortByEquity == byEquity) return;
    settings_.sortByEquity = byEquity;
    if (!settingsStore_.Write(settings_)) SetStatus(kSettingsNotSaved);
  });
  connect(results_, &ResultListView::contextMenuRequested, this,
          [this](const QPoint& where) { contextMenu_->popup(where); });
}

void MainWindow::Initialise() {
  gameScreen_.Window().SetOwnMainWindow(static_cast<WindowId>(winId()));
  settings_ = settingsStore_.Read();
  QCoreApplication::postEvent(this, new QEvent(EventType(MainWindowEvent::StartupActions)));

  dictionary_.SetBusyHandler([this](bool busy) { services_.SetBusy(busy); });
  dictionary_.SetFileName(settings_.dictionarySource.toStdString());
  if (!dictionary_.Load()) services_.ShowMessage(this, "Can't read dictionary");
  {
    LeaveValues leaves;
    std::string error;
    if (leaves.Load(LeaveValues::DefaultPath(), &error)) leaves_ = leaves;
    else leavesProblem_ = QString::fromStdString(error);
  }
  rankingColumn_ = settings_.sortByEquity ? ResultTableModel::EquityColumn : ResultTableModel::ScoreColumn;
  SayWhenReadFromCapitals();
  LoadRefusedWords();
  if (!lookProblem_.empty()) services_.ShowMessage(this, QString::fromStdString(lookProblem_));

  RestoreKeptBoard();
  RestorePlace();
  ClearResults();  // which gives the columns their widths for an empty list
  cellFilter_->setCurrentIndex(AllCells);
  wordFilter_->setCurrentIndex(kAllLengths);

  selectedPlay_ = -1;
  playButton_->setEnabled(false);
  StartTimer(MainWindowTimer::Blink, 300);
  StartTimer(MainWindowTimer::Watch, 500);
  autoPlayOn_ = false;
  autoPlayStep_.ClearBusy();
}

void MainWindow::StartupActions() {
  KeepOnScreen();  // now that the window has its frame
  if (settings_.alwaysOnTop) ApplyTopmost();
  if (!settings_.playSoundOnStartup) return;
  QString sound = settings_.waveSource;
  if (sound.isEmpty() || !QFile(sound).open(QIODevice::ReadOnly))
    sound = DefaultSoundFile();
  services_.PlaySound(sound);
}

void MainWindow::ApplyTopmost() {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, settings_.alwaysOnTop);
  // A shown widget given new flags is hidden and shown again on a new native window; with no
  // other window shown at that moment (Options has just closed), Qt takes the hide for the last
  // window closing and quits. The native window takes the flag as it stands instead.
  if (QWindow* native = windowHandle(); native && isVisible()) {
    overrideWindowFlags(flags);
    native->setFlags(flags);
  } else {
    setWindowFlags(flags);
    show();
  }
}

void MainWindow::SetStatus(const QString& text) {
  // Why auto play stopped by itself stays in place of the idle text until it is started again.
  if (text == kMonitoringGame && !autoPlayOn_ && !autoPlayStopReason_.isEmpty()) {
    status_->setText(autoPlayStopReason_);
    return;
  }
  status_->setText(text);
}

QString MainWindow::SecondsText(uint32_t milliseconds) {
  // Three digits for the milliseconds: two would show 1.050 seconds as "1.50".
  return QString::asprintf("%u.%03u", milliseconds / 1000, milliseconds % 1000);
}

void MainWindow::StartTimer(MainWindowTimer id, int milliseconds) { timers_[id].start(milliseconds, this); }

void MainWindow::StopTimer(MainWindowTimer id) { timers_[id].stop(); }

bool MainWindow::TimerRunning(MainWindowTimer id) const {
  const auto it = timers_.find(id);
  return it != timers_.end() && it->second.isActive();
}

void MainWindow::timerEvent(QTimerEvent* event) {
  for (auto& [id, timer] : timers_) {
    if (timer.timerId() != event->timerId()) continue;
    if (id == MainWindowTimer::Blink) BlinkStep();
    else if (id == MainWindowTimer::Watch) WatchGame();
    else if (id == MainWindowTimer::AutoPlay) AutoPlayTick();
    return;
  }
  QDialog::timerEvent(event);
}

bool MainWindow::event(QEvent* event) {
  switch (static_cast<MainWindowEvent>(event->type())) {
    case MainWindowEvent::StepProgress:
      progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
      return true;
    case MainWindowEvent::StartupActions:
      StartupActions();
      return true;
    case MainWindowEvent::BoardCellChanged:
      if (store_.StoredCount() > 0 && cellFilter_->currentIndex() != AllCells) FillResultList();
      return true;
    case MainWindowEvent::AutoPlayToggled:
      AutoPlayToggled();
      return true;
    default:
      return QDialog::event(event);
  }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Enter solves when SOLVE is enabled and never closes the window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (solveButton_->isEnabled()) Solve();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MainWindow::reject() { close(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // A search, a play and an auto-play turn pump events, so a close can arrive in the middle of
  // one: the window closes when it has returned. A search stops at once; switching auto play off
  // ends the turn after its current command, and a play at its next check.
  if (CommandRunning() || autoPlayTicking_) {
    closeWhenIdle_ = true;
    if (autoPlay_->IsOn()) autoPlay_->Press();
    event->ignore();
    return;
  }
  for (auto& [id, timer] : timers_) timer.stop();
  WithdrawPreview();
  KeepBoardForNextStart();
  KeepPlace();
  ClearResults();
  event->accept();
  QDialog::done(QDialog::Rejected);
}

BoardGrid MainWindow::BoardWithoutPreview() const {
  BoardGrid grid = board_->Model().Grid();
  if (selectedPlay_ == -1) return grid;
  const tw::Play& play = store_[selectedPlay_];
  for (int i = 0; i < play.tilesUsed; ++i) grid[play.cells[i]] = kEmptyCell;
  return grid;
}

// The board and the rack are kept at closing and put back at the next start, so that a position
// typed in and never saved is not lost.
void MainWindow::KeepBoardForNextStart() {
  settingsStore_.WriteProgramValue(kKeptBoard, QString::fromStdString(FormatPosition(BoardWithoutPreview())));
  settingsStore_.WriteProgramValue(kKeptRack, rack_->text());
}

void MainWindow::RestoreKeptBoard() {
  board_->Model().SetGrid(ParsePosition(settingsStore_.ProgramValue(kKeptBoard).toStdString()));
  rack_->setText(settingsStore_.ProgramValue(kKeptRack).left(kRackSize));
  board_->update();
}

void MainWindow::ClearBoard() {
  if (CommandRunning()) return;
  WithdrawPreview();
  ClearResults();
  board_->Model().Clear();
  board_->update();
  if (TellsAboutTheBoard(status_->text())) SetStatus(QString());
}

void MainWindow::OpenPosition() {
  if (CommandRunning()) return;
  const QString file = services_.ChooseFileToOpen(this, kPositionFiles);
  if (file.isEmpty()) return;
  // The file is read before anything is cleared, so a file that cannot be read loses nothing.
  BoardGrid grid;
  std::size_t skipped = 0;
  if (!ReadPositionFile(PathFromUtf8(file.toStdString()), grid, nullptr, &skipped)) {
    services_.ShowMessage(this, "File could not be opened");
    return;
  }
  ClearBoard();
  board_->Model().SetGrid(grid);
  board_->update();
  if (skipped > 0) services_.ShowMessage(this, QString::fromStdString(SkippedLinesText(skipped)));
}

void MainWindow::SavePositionAs() {
  const QString file = services_.ChooseFileToSave(this, kPositionFiles);
  if (file.isEmpty()) return;
  // A previewed play is not on the board yet: the position is saved without it.
  if (!WritePositionFile(PathFromUtf8(file.toStdString()), BoardWithoutPreview()))
    services_.ShowMessage(this, "File could not be opened");
}

void MainWindow::WatchGame() {
  StopTimer(MainWindowTimer::Watch);
  watch_.Tick(autoPlayOn_);
  StayBesideGame();
  if (autoPlayWhenFound_ && currentGame_ != 0) {
    autoPlayWhenFound_ = false;
    if (!autoPlay_->IsOn()) autoPlay_->Press();
  }
  StartTimer(MainWindowTimer::Watch, 500);
}

void MainWindow::RefreshGameList() {
  gameList_->clear();
  currentGame_ = gameScreen_.Window().Id();
  gameList_->addItem(QString::fromStdString(GameListEntry(desktop_, currentGame_)));
  gameList_->setCurrentIndex(0);
}

// Scan reads the picture the watch's last search took; it does not search for the game itself.
bool MainWindow::Scan() {
  if (CommandRunning()) return false;
  WithdrawPreview();
  ClearResults();
  if (currentGame_ == 0 || !desktop_.IsWindow(currentGame_)) {
    // The plays are gone, and the text about them with them.
    if (TellsAboutTheBoard(status_->text())) SetStatus(QString());
    services_.ShowMessage(this, kGameMissing);
    return false;
  }
  SetStatus(" Scanning...");
  const uint32_t start = desktop_.TickCount();
  services_.SetBusy(true);
  const bool hasArea = gameScreen_.HasGameArea();
  scanAnchor_ = gameScreen_.Area().Anchor();
  // Letters read from a board or rack that lies partly out of sight would be wrong: none then.
  const std::string hidden = hasArea ? gameScreen_.Readers().ScanHiddenPart() : std::string();
  if (hasArea && hidden.empty()) {
    BoardGrid grid = EmptyBoard();
    gameScreen_.Readers().ReadBoard(grid);
    board_->Model().SetGrid(grid);
    rack_->setText(QString::fromStdString(gameScreen_.Readers().ReadRackLetters()).remove('.'));
    board_->update();
  }
  services_.SetBusy(false);
  QString done = " Scanning completion time: " + SecondsText(desktop_.TickCount() - start) + " seconds";
  if (const PageScale& scale = gameScreen_.Area().Scale(); !scale.IsOne())
    done += ", the game drawn at " + QString::fromStdString(scale.Percent());
  SetStatus(done);
  if (!hasArea) SetStatus("The selected game has no scrabble board");
  if (!hidden.empty()) SetStatus(QString::fromStdString(hidden));
  return hasArea && hidden.empty();
}

void MainWindow::ShowDefinition() {
  const int row = results_->FirstSelectedRow();
  if (row < 0) return;
  const QString word = results_->ItemText(row, 1).left(15);
  // The word is encoded, so the column text (with its brackets and spaces) stays one query value.
  QUrl url(kDefinitionAddress);
  url.setQuery("q=" + QString::fromLatin1(QUrl::toPercentEncoding(word)), QUrl::StrictMode);
  services_.OpenUrl(url);
}

void MainWindow::ShowAbout() {
  AboutDialog about(services_, this, LookDescription(look_));
  about.exec();
}

void MainWindow::CheckWord() {
  CheckWordDialog check(dictionary_, this);
  check.exec();
}

void MainWindow::EditDictionary() {
  // A search reads the word list while it pumps events: the list must not change under it.
  if (searching_) return;
  EditDictionaryDialog editor(dictionary_, services_, settingsStore_, this, &refused_);
  const std::vector<std::string> refusedBefore = refused_.Words();
  {
    // Auto play's timer keeps running under the dialog; its turn's search must not read a list
    // the editor may replace.
    const QScopedValueRollback editing(editingDictionary_, true);
    editor.exec();
  }
  // A word allowed again is listed again.
  if (refused_.Words() != refusedBefore && store_.StoredCount() > 0 && !CommandRunning()) FillResultList();
  // The editor stored the new list's path; the options must show and keep the same one.
  if (editor.FileChanged()) {
    settings_.dictionarySource = editor.NewFileName();
    SayWhenReadFromCapitals();
    LoadRefusedWords();
  }
}

void MainWindow::SayWhenReadFromCapitals() {
  if (!dictionary_.ReadFromCapitals()) return;
  // Once for each list: the Options and the dictionary editor say it for as long as it is in use.
  const QString file = QString::fromStdString(dictionary_.FileName());
  if (settingsStore_.ProgramValue(kCapitalListNoted) == file) return;
  services_.ShowMessage(this, QString("The word list %1\nis written in capital letters. Its words are read as lower "
                                      "case, so that they can be played.")
                                  .arg(file));
  settingsStore_.WriteProgramValue(kCapitalListNoted, file);
}

void MainWindow::ProgramOptions() {
  if (searching_) return;
  OptionsDialog options(services_, settings_, QString::fromStdString(dictionary_.FileName()), this,
                        CaseNote(dictionary_));
  const bool useLearned = settingsStore_.ProgramValue(kUseShippedLook) != "1";
  options.SetLookChoice({LookDescription(look_), LearnedLookPresent(), useLearned});
  if (options.exec() != QDialog::Accepted) return;
  if (options.UseLearnedLook() != useLearned)
    settingsStore_.WriteProgramValue(kUseShippedLook, options.UseLearnedLook() ? "0" : "1");
  // Let the window repaint where the dialog was before the settings are applied.
  QCoreApplication::processEvents();
  const QString previousList = settings_.dictionarySource;
  settings_ = options.Values();
  ApplyTopmost();
  rankingColumn_ = settings_.sortByEquity ? ResultTableModel::EquityColumn : ResultTableModel::ScoreColumn;
  // A newly named list is read before anything is stored. One that cannot serve is refused: the
  // list in use stays, and so does its setting. The path itself is kept as typed: lowering it
  // would lose the list where file names do not ignore case.
  // An unchanged setting is not read again: the list in use stays, also where it is the default
  // standing in for a stored list that could not be read at start-up.
  const QString chosen = settings_.dictionarySource == previousList ? QString::fromStdString(dictionary_.FileName())
                                                                     : settings_.dictionarySource;
  WordListChange wordList(dictionary_, chosen, services_);
  if (!wordList.Problem().isEmpty()) {
    services_.ShowMessage(this, wordList.Problem());
    settings_.dictionarySource = previousList;
  }
  if (!settingsStore_.Write(settings_)) {
    services_.ShowMessage(this, kSettingsNotSaved);
    return;
  }
  const std::string before = dictionary_.FileName();
  wordList.Apply(dictionary_);
  if (dictionary_.FileName() != before) {
    SayWhenReadFromCapitals();
    LoadRefusedWords();
  }
}

void MainWindow::AutoPlayToggled() {
  autoPlayOn_ = !autoPlayOn_;
  gameScreen_.Window().SetAutoPlay(autoPlayOn_);
  if (autoPlayOn_) {
    autoPlayStopReason_.clear();
    autoPlay_->setToolTip(QString());
    Log("auto play switched on");
    StartTimer(MainWindowTimer::AutoPlay, 1000);
    SetStatus(QString());
  } else {
    // A stop the program made has said why already.
    if (autoPlayStopReason_.isEmpty()) Log("auto play switched off");
    StopTimer(MainWindowTimer::AutoPlay);
    SetStatus(kMonitoringGame);
    autoPlayStep_.ClearBusy();
  }
  if (currentGame_ == 0 && autoPlayOn_) {
    autoPlay_->Press();
    SetStatus(" No games found");
  }
}

}  // namespace tw
