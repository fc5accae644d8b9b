/*
 * Builds the address of one of the program's help pages beside the program, and opens each support
 * page through the shell's services.
 */
#include "shell/support_pages.h"

#include <QUrl>
#include <QUrlQuery>

#include "base/paths.h"
#include "shell/services.h"

namespace tw {

QUrl HelpPageUrl(const QString& page, const QString& from) {
  const QString folder = QString::fromStdString(PathToUtf8(ProgramDirectory() / "help"));
  // The page name is joined to the folder as a file path before any query is added. A non-empty
  // `from` becomes one "from" item, so "report-a-bug.html" with "hlpmenu" ends in
  // "report-a-bug.html?from=hlpmenu".
  QUrl url = QUrl::fromLocalFile(folder + "/" + page);
  if (!from.isEmpty()) {
    QUrlQuery query;
    query.addQueryItem("from", from);
    url.setQuery(query);
  }
  return url;
}

SupportPages::SupportPages(ShellServices& services) : services_(services) {}

void SupportPages::OpenPage(const QString& page, const QString& from) { services_.OpenUrl(HelpPageUrl(page, from)); }

void SupportPages::ShowHelp() { OpenPage("instructions.html"); }
void SupportPages::ShowForum() { OpenPage("community.html"); }
void SupportPages::ReportBug(const QString& context, QWidget*) { OpenPage("report-a-bug.html", context); }
void SupportPages::RequestFeature() { OpenPage("request-a-feature.html"); }

}  // namespace tw
