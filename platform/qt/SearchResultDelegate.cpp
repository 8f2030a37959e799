/*
 * Paints a result as a bold title on one line with the excerpt below it, and tells the list how
 * much room that takes. Both paint() and sizeHint() lay the excerpt out through ExcerptLayout(),
 * so the measured height follows the same wrapping rules as the drawing. The texts and match
 * positions come from the item data that SearchPanel sets.
 */
#include "platform/qt/SearchResultDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/qt/SearchPanel.h"

namespace dochost {

namespace {

// Lines of the excerpt shown under a result's title, and the space around a result.
constexpr int kExcerptLines = 3;
constexpr int kPadding = 6;

std::unique_ptr<QTextLayout> ExcerptLayout(const QModelIndex& index, const QFont& font, int width,
                                           bool selected, const QPalette& palette) {
  auto layout =
      std::make_unique<QTextLayout>(index.data(SearchPanel::kExcerptRole).toString(), font);
  QList<QTextLayout::FormatRange> formats;
  const QVariantList highlights = index.data(SearchPanel::kHighlightsRole).toList();
  // Reads start and length in pairs; a last number without a partner is ignored.
  for (int i = 0; i + 1 < highlights.size(); i += 2) {
    QTextLayout::FormatRange range;
    range.start = highlights[i].toInt();
    range.length = highlights[i + 1].toInt();
    range.format.setFontWeight(QFont::Bold);
    // A selected row shows its matches by weight alone, since its light text colour could be hard
    // to read on yellow.
    if (!selected) range.format.setBackground(QColor(255, 230, 120));
    range.format.setForeground(
        palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    formats.append(range);
  }
  // Set before the lines are made, because bold text is wider and changes where they break.
  layout->setFormats(formats);
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(textOption);
  layout->beginLayout();
  qreal y = 0;
  for (int lines = 0; lines < kExcerptLines; ++lines) {
    QTextLine line = layout->createLine();
    // The text ran out before the line limit. Text beyond the limit gets no line and is not drawn.
    if (!line.isValid()) break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

}  // namespace

SearchResultDelegate::SearchResultDelegate(int listWidth, QObject* parent)
    : QStyledItemDelegate(parent), listWidth_(listWidth) {}

void SearchResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // Keeps the style from drawing the title as well; it paints just the background and selection.
  background.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : nullptr;
  if (style) style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
  painter->save();
  painter->setPen(option.palette.color(textRole));
  const QRect area = option.rect.adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2);

  QFont titleFont = option.font;
  titleFont.setBold(true);
  const QFontMetrics titleMetrics(titleFont);
  painter->setFont(titleFont);
  // drawText() takes the baseline, so the ascent moves the title's top to the area's top.
  painter->drawText(area.topLeft() + QPoint(0, titleMetrics.ascent()),
                    titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                            area.width()));

  auto layout = ExcerptLayout(index, option.font, area.width(), selected, option.palette);
  layout->draw(painter, QPointF(area.left(), area.top() + titleMetrics.height()));
  painter->restore();
}

QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QFont titleFont = option.font;
  titleFont.setBold(true);
  // A list 380 wide gives items of 350 and, less the padding on both sides, an excerpt of 338.
  const int width = std::max(100, (option.widget ? option.widget->width() : listWidth_) - 30);
  auto layout = ExcerptLayout(index, option.font, width - 2 * kPadding, false, option.palette);
  // The single kPadding equals the halves paint() trims at top and bottom, 3 + 3. Selection
  // changes colours but no widths, so measuring as unselected fits both.
  const int height = QFontMetrics(titleFont).height() +
                     static_cast<int>(layout->boundingRect().height()) + kPadding;
  return QSize(width, height);
}

}  // namespace dochost
