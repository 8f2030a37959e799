#pragma once

#include <QStyledItemDelegate>

namespace dochost {

// Draws a search result: the page's title, and an excerpt with the matched words marked, laid
// out as plain text with formats so that nothing of the page is read as markup.
class SearchResultDelegate : public QStyledItemDelegate {
 public:
  // `listWidth` is how wide an item is drawn when the list is not known.
  SearchResultDelegate(int listWidth, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int listWidth_;
};

}  // namespace dochost
