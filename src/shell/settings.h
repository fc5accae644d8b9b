#pragma once
// The six program settings and their store: the registry key "Software\Tessarix Scanner" of the
// user (HKEY_CURRENT_USER) on Windows, a configuration file elsewhere. Every value is stored as
// text: flags as "1" or "0", the click delay in decimal, paths as typed.

#include <QString>

#include <memory>

class QSettings;

namespace tw {

// Said when the settings cannot be stored: in the registry on Windows, in a file elsewhere.
#ifdef _WIN32
inline constexpr char kSettingsNotSaved[] = "Options setting could not be saved in registry file";
#else
inline constexpr char kSettingsNotSaved[] = "Options setting could not be saved in settings file";
#endif

struct ProgramSettings {
  bool alwaysOnTop = true;
  bool alwaysPlayAgain = true;
  bool playSoundOnStartup = false;
  int clickDelay = 500;  // milliseconds between the mouse actions of a move
  // The result list ranks the plays of a solve by equity instead of score, and auto play, which
  // plays the top row, plays by equity.
  bool sortByEquity = false;
  QString waveSource;        // empty: DefaultSoundFile()
  QString dictionarySource;  // empty: the word list beside the program
  friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

// The startup sound beside the program, played when no other is set.
QString DefaultSoundFile();

class SettingsStore {
 public:
  // The platform's store for the program.
  SettingsStore();
  // A settings file of its own, for tests and portable set-ups.
  explicit SettingsStore(const QString& iniFile);
  ~SettingsStore();

  // The stored settings over the defaults. A missing store gives the defaults; a missing, empty
  // or unreadable value keeps its default, except that the sound path becomes "Quorvane.wav"
  // when the store exists but names none.
  ProgramSettings Read() const;
  // False when the store cannot be written.
  bool Write(const ProgramSettings& settings);
  // Records the word list file alone, as the dictionary editor does after choosing another one.
  // False when the store cannot be written.
  bool WriteDictionarySource(const QString& path);

  // What the program keeps for itself beside the six settings (where its window stood, the board
  // left at closing, ...), each under a name of its own in a group apart from them. Empty when
  // absent. False when the store cannot be written.
  QString ProgramValue(const QString& name) const;
  bool WriteProgramValue(const QString& name, const QString& value);

  // Why the store's file is not used (a pipe, a file of gigabytes), for the user; empty when it
  // is. Such a store reads as the defaults and keeps nothing.
  const QString& Problem() const { return problem_; }

 private:
  QString problem_;  // before settings_, which is made with it
  std::unique_ptr<QSettings> settings_;
};

// Decimal value of the leading digits; none gives 0. Saturates instead of overflowing.
int LeadingDecimal(const QString& text);

}  // namespace tw
