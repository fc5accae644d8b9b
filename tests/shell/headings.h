#pragma once
// Whether a list's heading shows whole, as the user sees it.

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

namespace tw::test {

// Whether the heading of `column`, in a section `width` pixels wide, leaves room for its whole
// text, beside the sort indicator when it is the sorted heading: the label area the style gives
// the text against the text's width.
inline bool HeadingShowsWhole(const QHeaderView& header, int column, int width) {
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.state |= QStyle::State_Horizontal;
  option.rect = QRect(0, 0, width, header.height());
  option.sortIndicator =
      column == header.sortIndicatorSection() ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
  const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
  const QString heading = header.model()->headerData(column, Qt::Horizontal).toString();
  return header.fontMetrics().horizontalAdvance(heading) <= label.width();
}

}  // namespace tw::test
