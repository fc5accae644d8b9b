/*
 * Opens the program's own help pages, kept in the "help" folder beside the program, through the
 * shell's services. ReportBug passes its context on as the page address's query.
 */
#include "shell/support_library.h"

#include <QUrl>
#include <QUrlQuery>

#include "model/text_file.h"
#include "shell/services.h"

namespace tw {

CSupportLibrary::CSupportLibrary(ShellServices& services) : services_(services) {}

void CSupportLibrary::OpenPage(const QString& page, const QString& query) {
  const QString folder = QString::fromStdString(PathToUtf8(ProgramDirectory() / "help"));
  // The query is set only for a non-empty context. For example, ReportBug("hlpmenu") opens
  // …/help/report-a-bug.html?from=hlpmenu, and the other pages open with no query.
  QUrl url = QUrl::fromLocalFile(folder + "/" + page);
  if (!query.isEmpty()) {
    QUrlQuery from;
    from.addQueryItem("from", query);
    url.setQuery(from);
  }
  services_.OpenUrl(url);
}

void CSupportLibrary::ShowHelp() { OpenPage("instructions.html"); }
void CSupportLibrary::ShowForum() { OpenPage("community.html"); }
void CSupportLibrary::ReportBug(const QString& context, QWidget*) { OpenPage("report-a-bug.html", context); }
void CSupportLibrary::RequestFeature() { OpenPage("request-a-feature.html"); }

}  // namespace tw
