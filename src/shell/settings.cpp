#include "shell/settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "base/ascii.h"
#include "base/paths.h"
#ifdef _WIN32
#include "platform/win32/registry_settings.h"
#endif

namespace tw {
namespace {

constexpr char kWaveSource[] = "WaveSource";
constexpr char kDictionarySource[] = "DictionarySource";
constexpr char kAlwaysOnTop[] = "AlwaysOnTop";
constexpr char kAlwaysPlayAgain[] = "AlwaysPlayAgain";
constexpr char kPlaySoundOnStartup[] = "PlaySoundOnStartup2";
constexpr char kClickDelay[] = "ClickDelay";
constexpr char kSortByEquity[] = "SortByEquity";
constexpr char kDefaultWave[] = "Quorvane.wav";
constexpr char kProgramGroup[] = "Tilewright/";

// The longest text each value may hold; a longer one is a failed read, as a fixed read buffer
// would make it, and leaves the default.
constexpr int kPathLimit = 260;
constexpr int kFlagLimit = 1;
constexpr int kDelayLimit = 4;

// The program's settings take a few hundred bytes; a file far larger is no settings file of its.
constexpr qint64 kMostSettingsBytes = 1 << 20;

// Why the INI file at `path` is not read, or nothing: it must be absent or a regular file of at
// most 1 MB. A pipe would hold the program's start for ever, a huge file take gigabytes.
QString UnusableIniFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  if (!info.isFile()) return QString("The settings file %1 is not a regular file").arg(path);
  if (info.size() > kMostSettingsBytes) return QString("The settings file %1 is larger than 1 MB").arg(path);
  return {};
}

std::unique_ptr<QSettings> IniSettings(const QString& path, QString& problem) {
  problem = UnusableIniFile(path);
  if (!problem.isEmpty()) {
    problem += ", so it is left alone: the program starts with its defaults and keeps no setting.";
    return nullptr;
  }
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::unique_ptr<QSettings> PlatformSettings(QString& problem) {
#ifdef _WIN32
  (void)problem;  // the registry has no file to be wrong
  // The user's own key, which every user may write (the machine's needs an administrator); the
  // values an older set-up left under the machine's key are taken over once. Qt's native format
  // keeps each text as a REG_SZ value of the same name.
  AdoptMachineSettings(kSettingsKey, kSettingsValueNames);
  return std::make_unique<QSettings>("HKEY_CURRENT_USER\\Software\\Tessarix Scanner", QSettings::NativeFormat);
#else
  // Where Qt keeps a user's INI settings of this organisation and application.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return IniSettings(folder + "/Tessarix Scanner/Tessarix Scanner.ini", problem);
#endif
}

}  // namespace

int LeadingDecimal(const QString& text) { return LeadingDecimal(std::string_view(text.toStdString())); }

SettingsStore::SettingsStore() : settings_(PlatformSettings(problem_)) {}

SettingsStore::SettingsStore(const QString& iniFile) : settings_(IniSettings(iniFile, problem_)) {}

SettingsStore::~SettingsStore() = default;

ProgramSettings SettingsStore::Read() const {
  ProgramSettings settings;
  if (!settings_) return settings;
  settings_->sync();
  // The program's own values, in their group, do not make the six settings present.
  if (settings_->childKeys().isEmpty()) return settings;

  const auto text = [this](const char* name, int limit) -> QString {
    const QString value = settings_->value(name).toString();
    return value.size() > limit ? QString() : value;
  };
  const auto readFlag = [&text](const char* name, bool& flag) {
    const QString value = text(name, kFlagLimit);
    if (!value.isEmpty()) flag = LeadingDecimal(value) != 0;
  };

  settings.waveSource = text(kWaveSource, kPathLimit);
  if (settings.waveSource.isEmpty()) settings.waveSource = kDefaultWave;
  settings.dictionarySource = text(kDictionarySource, kPathLimit);
  readFlag(kAlwaysOnTop, settings.alwaysOnTop);
  readFlag(kAlwaysPlayAgain, settings.alwaysPlayAgain);
  readFlag(kPlaySoundOnStartup, settings.playSoundOnStartup);
  readFlag(kSortByEquity, settings.sortByEquity);
  const QString delay = text(kClickDelay, kDelayLimit);
  if (!delay.isEmpty()) settings.clickDelay = LeadingDecimal(delay);
  return settings;
}

bool SettingsStore::Write(const ProgramSettings& settings) {
  if (!settings_) return false;
  const auto flag = [](bool on) { return QString(on ? "1" : "0"); };
  settings_->setValue(kAlwaysOnTop, flag(settings.alwaysOnTop));
  settings_->setValue(kAlwaysPlayAgain, flag(settings.alwaysPlayAgain));
  settings_->setValue(kPlaySoundOnStartup, flag(settings.playSoundOnStartup));
  settings_->setValue(kClickDelay, QString::number(settings.clickDelay));
  settings_->setValue(kSortByEquity, flag(settings.sortByEquity));
  settings_->setValue(kWaveSource, settings.waveSource);
  settings_->setValue(kDictionarySource, settings.dictionarySource);
  settings_->sync();
  return settings_->status() == QSettings::NoError && settings_->isWritable();
}

bool SettingsStore::WriteDictionarySource(const QString& path) {
  if (!settings_) return false;
  settings_->setValue(kDictionarySource, path);
  settings_->sync();
  return settings_->status() == QSettings::NoError && settings_->isWritable();
}

QString SettingsStore::ProgramValue(const QString& name) const {
  if (!settings_) return {};
  return settings_->value(kProgramGroup + name).toString();
}

bool SettingsStore::WriteProgramValue(const QString& name, const QString& value) {
  if (!settings_) return false;
  settings_->setValue(kProgramGroup + name, value);
  settings_->sync();
  return settings_->status() == QSettings::NoError && settings_->isWritable();
}

QString DefaultSoundFile() { return QString::fromStdString(PathToUtf8(ProgramDirectory() / "Quorvane.wav")); }

}  // namespace tw
