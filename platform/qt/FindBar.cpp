#include "platform/qt/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>
#include <algorithm>

#include "app/HostKeys.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ViewOverlay.h"

namespace dochost {

namespace {

QToolButton* Button(QWidget* parent, QStyle::StandardPixmap icon, const QString& name,
                    const QString& key) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(QStringLiteral("%1 (%2)").arg(name, key));
  // A button with only an icon has no name of its own for a screen reader.
  button->setAccessibleName(name);
  button->setAutoRaise(true);
  // The keyboard stays in the field while the reader clicks through the matches.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

FindBar::FindBar(QWebEngineView* view, QWidget* parent, const THostLanguage& language)
    : QFrame(parent),
      view_(view),
      // In the view's top right corner, as small as its contents.
      overlay_(new ViewOverlay(this, view,
                               [this](const QRect& space) {
                                 adjustSize();
                                 move(space.right() + 1 - width(), space.top());
                               })),
      language_(language),
      field_(new QLineEdit(this)),
      count_(new QLabel(this)) {
  const auto text = [&language](THostText id) { return FromU16(language[id]); };
  setObjectName(QStringLiteral("findBar"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setAccessibleName(text(THostText::FindInPage));

  field_->setPlaceholderText(text(THostText::FindInPage));
  // A placeholder is gone once the reader types; the name stays.
  field_->setAccessibleName(text(THostText::FindInPage));
  field_->setClearButtonEnabled(true);
  field_->setMinimumWidth(200);
  field_->installEventFilter(this);
  // The bar is laid out when it opens and keeps its size: the label is as wide as the longest
  // text it shows in this language from the start (counts up to three digits each).
  const QFontMetrics metrics = count_->fontMetrics();
  count_->setMinimumWidth(
      std::max(metrics.horizontalAdvance(text(THostText::NoMatches)),
               metrics.horizontalAdvance(FromU16(MatchCount(language, 888, 888)))));

  // The keys named are the host's bindings for the same actions.
  auto* previous = Button(this, QStyle::SP_ArrowUp, text(THostText::PreviousMatch),
                          FromU16(HostKeyName(THostAction::FindPrevious)));
  auto* next = Button(this, QStyle::SP_ArrowDown, text(THostText::NextMatch),
                      FromU16(HostKeyName(THostAction::FindNext)));
  auto* close = Button(this, QStyle::SP_TitleBarCloseButton, text(THostText::Close),
                       FromU16(KeyName(kCloseKey)));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(field_);
  layout->addWidget(count_);
  layout->addWidget(previous);
  layout->addWidget(next);
  layout->addWidget(close);

  connect(field_, &QLineEdit::textChanged, this, [this] { find({}); });
  connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
  connect(next, &QToolButton::clicked, this, &FindBar::findNext);
  connect(close, &QToolButton::clicked, this, &FindBar::dismiss);
  // A new page has no matches yet; the next Enter searches it.
  connect(view_->page(), &QWebEnginePage::loadStarted, count_, &QLabel::clear);

  hide();
}

void FindBar::open() {
  const bool wasOpen = isVisible();
  reveal();
  // Searching the same text again would step to the next match; only a reopened bar
  // searches afresh.
  if (!wasOpen && !field_->text().isEmpty()) find({});
}

void FindBar::openWith(const QString& text) {
  // A new text is searched as it is set (the field's textChanged); only the same text is
  // searched here. A second search would step on to the next match.
  const bool same = field_->text() == text;
  field_->setText(text);
  reveal();
  if (same && !text.isEmpty()) find({});
}

void FindBar::reveal() {
  overlay_->show();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void FindBar::dismiss() {
  hide();
  count_->clear();
  view_->page()->findText(QString());
  view_->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext() {
  if (isVisible()) {
    find({});
  } else {
    open();
  }
}

void FindBar::findPrevious() {
  if (isVisible()) {
    find(QWebEnginePage::FindBackward);
  } else {
    open();
  }
}

QString FindBar::matchText() const {
  return count_->text();
}

void FindBar::find(QWebEnginePage::FindFlags flags) {
  const QString text = field_->text();
  if (text.isEmpty()) {
    count_->clear();
    view_->page()->findText(QString());
    return;
  }
  // Results arrive later; one for text the reader has since changed is dropped.
  QPointer<FindBar> self(this);
  view_->page()->findText(text, flags, [self, text](const QWebEngineFindTextResult& result) {
    if (self && self->field_->text() == text) self->showResult(result);
  });
}

void FindBar::showResult(const QWebEngineFindTextResult& result) {
  if (result.numberOfMatches() == 0) {
    count_->setText(FromU16(language_[THostText::NoMatches]));
  } else {
    count_->setText(FromU16(MatchCount(language_, result.activeMatch(), result.numberOfMatches())));
  }
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (ToKeyPress(*key).key == kCloseKey.key) {
      dismiss();
      return true;
    }
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (key->modifiers() & Qt::ShiftModifier) {
          findPrevious();
        } else {
          findNext();
        }
        return true;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace dochost
