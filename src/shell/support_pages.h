#pragma once
// The Help menu's four support operations: the help pages, the community forum, a bug report and
// a feature request. By default each opens one of the program's own help pages, installed in the
// "help" folder beside the program, in the user's browser.

#include <QString>
#include <QUrl>

class QWidget;

namespace tw {

// The address of one of the program's own help pages; `from` says where it was asked for.
QUrl HelpPageUrl(const QString& page, const QString& from = {});

class ShellServices;

class SupportPages {
 public:
  explicit SupportPages(ShellServices& services);
  virtual ~SupportPages() = default;

  virtual void ShowHelp();
  virtual void ShowForum();
  // `context` says where the report was asked for (the Help menu passes "hlpmenu").
  virtual void ReportBug(const QString& context, QWidget* owner);
  virtual void RequestFeature();

 protected:
  void OpenPage(const QString& page, const QString& from = {});

 private:
  ShellServices& services_;
};

}  // namespace tw
