// The main window's controls and menus. Positions are kept in dialog units and converted for an
// 8-point font, so the window keeps its long-standing proportions.

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

#include "base/progress.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/dialogs/lowercase_edit.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/result_list.h"
#include "shell/status_label.h"
#include "shell/support_pages.h"
#include "solver/result_filter.h"

// After our headers: windows.h makes macros of min and max.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace tw {
namespace {

constexpr int kClientUnitsWide = 168;
constexpr int kClientUnitsHigh = 312;
// The labels reach up to the fields beside them, so a wider font than the window was drawn for
// never cuts their text.
constexpr int kLabelUnits = 43;

// The window menu's own commands; the platform keeps the low four bits of a command for itself.
[[maybe_unused]] constexpr unsigned kSystemAbout = 16;
[[maybe_unused]] constexpr unsigned kSystemOptions = 32;


template <typename Widget>
Widget* Place(Widget* widget, const QRect& rect) {
  widget->setGeometry(rect);
  return widget;
}

QComboBox* DropDownList(QWidget* parent, const QRect& rect) {
  auto* box = Place(new QComboBox(parent), rect);
  box->setEditable(false);
  return box;
}

}  // namespace

void MainWindow::BuildControls() {
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  QPalette blue = client_->palette();
  blue.setColor(QPalette::Window, kWindowBlue);
  client_->setPalette(blue);
  client_->resize(DialogUnitsX(kClientUnitsWide), DialogUnitsY(kClientUnitsHigh));

  // A combo box is as high as its font needs; it keeps its place but not its drop-down height.
  const auto comboRect = [](int x, int y, int width) { return QRect(DialogUnitsX(x), DialogUnitsY(y) - 1, DialogUnitsX(width), DialogUnitsY(13)); };

  gameList_ = DropDownList(client_, comboRect(3, 3, 162));
  board_ = Place(new BoardView(client_), DialogUnits(3, 17, 162, 148));
  clearButton_ = Place(new BitmapButton(Bitmap::ClearBoardCommand, client_), DialogUnits(3, 169, 80, 8));
  autoPlay_ = Place(new AutoPlaySwitch(client_), DialogUnits(85, 169, 80, 8));
  Place(new FieldLabel("Your letters:", client_), DialogUnits(3, 182, kLabelUnits, 8));
  rack_ = Place(new QLineEdit(client_), DialogUnits(47, 180, 52, 12));
  rack_->setMaxLength(kRackSize);
  // Letters are taken in lower case as they are typed, as the solver wants them.
  rack_->setValidator(new LowercaseValidator(rack_));
  progress_ = Place(new QProgressBar(client_), DialogUnits(101, 180, 64, 12));
  progress_->setTextVisible(false);
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(0);
  Place(new FieldLabel("Cell filter:", client_), DialogUnits(3, 196, kLabelUnits, 8));
  cellFilter_ = DropDownList(client_, comboRect(47, 194, 118));
  Place(new FieldLabel("Word filter:", client_), DialogUnits(3, 211, kLabelUnits, 8));
  wordFilter_ = DropDownList(client_, comboRect(47, 208, 118));
  checkButton_ = Place(new BitmapButton(Bitmap::CheckCommand, client_), DialogUnits(3, 225, 39, 8));
  scanButton_ = Place(new BitmapButton(Bitmap::ScanCommand, client_), DialogUnits(44, 225, 39, 8));
  solveButton_ = Place(new BitmapButton(Bitmap::SolveCommand, client_), DialogUnits(85, 225, 39, 8));
  playButton_ = Place(new BitmapButton(Bitmap::PlayCommand, client_), DialogUnits(126, 225, 39, 8));
  results_ = Place(new ResultListView(client_), DialogUnits(3, 235, 162, 63));
  status_ = Place(new StatusLabel(client_), DialogUnits(0, 301, 168, 11));
  status_->setAutoFillBackground(true);
  QPalette face = status_->palette();
  face.setColor(QPalette::Window, QColor(214, 211, 206));
  status_->setPalette(face);

  for (const char* text : kCellFilterTexts) cellFilter_->addItem(text);
  for (const char* text : kWordFilterTexts) wordFilter_->addItem(text);

  // Tab order follows the window from top to bottom.
  setTabOrder(gameList_, rack_);
  setTabOrder(rack_, cellFilter_);
  setTabOrder(cellFilter_, wordFilter_);
  setTabOrder(wordFilter_, results_);
}

void MainWindow::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setNativeMenuBar(false);

  // Each item's text carries its shortcut after a tab, as the menu shows it.
  const auto item = [this](QMenu* menu, const QString& text, auto handler, const char* keys = nullptr) {
    QAction* action = menu->addAction(text);
    if (keys) {
      action->setShortcut(QKeySequence(keys));
      action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, handler);
    return action;
  };

  QMenu* game = menuBar_->addMenu("&Game");
  item(game, "&Open...\tCtrl+O", [this] { OpenPosition(); }, "Ctrl+O");
  item(game, "Save &As...\tCtrl+A", [this] { SavePositionAs(); }, "Ctrl+A");
  game->addSeparator();
  item(game, "E&xit\tCtrl+X", [this] { close(); }, "Ctrl+X");

  QMenu* options = menuBar_->addMenu("&Options");
  item(options, "&Edit Dictionary...\tCtrl+E", [this] { EditDictionary(); }, "Ctrl+E");
  item(options, "&Program Options...\tCtrl+P", [this] { ProgramOptions(); }, "Ctrl+P");
  item(options, "Auto-play &log...", [this] { ShowAutoPlayLog(); });
  options->addSeparator();
  item(options, "Request a feature", [this] { support_.RequestFeature(); });

  QMenu* rooms = menuBar_->addMenu("Rooms");
  item(rooms, "Pogo", [this] { services_.OpenUrl(QUrl("https://www.pogo.com/games/scrabble")); });

  QMenu* help = menuBar_->addMenu("&Help");
  item(help, "&About...", [this] { ShowAbout(); });
  item(help, "Website", [this] { support_.ShowForum(); });
  item(help, "Instructions", [this] { support_.ShowHelp(); });
  help->addSeparator();
  item(help, "&Submit a bug report", [this] { support_.ReportBug("hlpmenu", nullptr); });

  contextMenu_ = new QMenu("Context", this);
  item(contextMenu_, "Definition", [this] { ShowDefinition(); });

  menuBar_->adjustSize();
  menuBar_->setGeometry(0, 0, client_->width(), menuBar_->sizeHint().height());
  client_->move(0, menuBar_->height());
  // The user may make the window taller, for more rows of the result list, and wider, for longer
  // words in it; never smaller than its controls.
  setMinimumSize(client_->width(), menuBar_->height() + client_->height());
  resize(minimumSize());
  baseClientHeight_ = client_->height();
  baseResults_ = results_->geometry();
  baseStatus_ = status_->geometry();
}

// The window menu gains About and Program Options where the platform lets a program extend it.
void MainWindow::ExtendSystemMenu() {
#ifdef _WIN32
  HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
  if (!menu) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kSystemAbout, L"&About Tilewright...");
  AppendMenuW(menu, MF_STRING, kSystemOptions, L"&Program Options...");
#endif
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
#ifdef _WIN32
  const MSG* msg = static_cast<const MSG*>(message);
  if (msg->message == WM_SYSCOMMAND) {
    const auto command = static_cast<unsigned>(msg->wParam & 0xFFF0);
    if (command == kSystemAbout || command == kSystemOptions) {
      if (command == kSystemAbout) ShowAbout();
      else ProgramOptions();
      *result = 0;
      return true;
    }
  }
#endif
  return QDialog::nativeEvent(eventType, message, result);
}

}  // namespace tw
