/*
 * Builds a new popup menu each time the view asks for one. What the view reports about the spot,
 * the page's history and the two callbacks is gathered into one record, from which ReaderMenu
 * decides the entries and whether they are enabled. Copying a link and the editing entries are
 * carried out here; search, printing and history steps leave as signals for the owner to act on.
 */
#include "platform/qt/ReaderContextMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/ReaderMenu.h"
#include "platform/qt/QtText.h"

namespace dochost {

namespace {

// The page's own action behind an editing entry.
QWebEnginePage::WebAction PageAction(TReaderMenuCommand command) {
  switch (command) {
    case TReaderMenuCommand::Cut:
      return QWebEnginePage::Cut;
    case TReaderMenuCommand::Copy:
      return QWebEnginePage::Copy;
    case TReaderMenuCommand::Paste:
      return QWebEnginePage::Paste;
    case TReaderMenuCommand::SelectAll:
      return QWebEnginePage::SelectAll;
    default:
      return QWebEnginePage::NoWebAction;
  }
}

}  // namespace

ReaderContextMenu::ReaderContextMenu(QWidget* window, QWebEngineView* view,
                                     const THostLanguage& language, QObject* parent)
    : QObject(parent), window_(window), view_(view), language_(language) {
  // With this policy the view emits customContextMenuRequested instead of showing a menu of its
  // own.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, &ReaderContextMenu::show);
}

void ReaderContextMenu::show(const QPoint& position) {
  const QWebEngineContextMenuRequest* request = view_->lastContextMenuRequest();
  if (!request) return;
  // A menu still open goes first, so at most one is on screen; menu_ is a QPointer, null once a
  // closed menu has deleted itself, and deleting null does nothing.
  delete menu_;
  auto* menu = new QMenu(window_);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QWebEnginePage* page = view_->page();
  const QUrl link = request->linkUrl();
  const std::u16string linkAddress =
      link.isEmpty() ? std::u16string() : AddressOf(link);
  const auto flags = request->editFlags();
  // An unset callback counts as false: without searchOffered, search is not offered.
  const TReaderMenuSpot spot{
      .Link = linkAddress,
      .Editable = request->isContentEditable(),
      .CanCut = flags.testFlag(QWebEngineContextMenuRequest::CanCut),
      .CanCopy = flags.testFlag(QWebEngineContextMenuRequest::CanCopy),
      .CanPaste = flags.testFlag(QWebEngineContextMenuRequest::CanPaste),
      .CanSelectAll = flags.testFlag(QWebEngineContextMenuRequest::CanSelectAll),
      .SearchOffered = searchOffered && searchOffered(),
      .CanGoBack = page->history()->canGoBack(),
      .CanGoForward = page->history()->canGoForward(),
      .Printing = printing && printing(),
  };
  for (const TReaderMenuEntry& entry : ReaderMenu(spot)) {
    if (entry.Command == TReaderMenuCommand::Separator) {
      menu->addSeparator();
      continue;
    }
    const QString text = FromU16(language_[entry.Text]);
    QAction* action = nullptr;
    switch (entry.Command) {
      case TReaderMenuCommand::CopyLinkAddress:
        // The link is captured by value, since the request may be gone by the time the reader
        // chooses the entry.
        action = menu->addAction(text, this, [link] {
          QGuiApplication::clipboard()->setText(link.toString(QUrl::FullyEncoded));
        });
        break;
      case TReaderMenuCommand::SearchDocumentation:
        action = menu->addAction(text, this, &ReaderContextMenu::searchChosen);
        break;
      case TReaderMenuCommand::Print:
        action = menu->addAction(text, this, &ReaderContextMenu::printChosen);
        break;
      case TReaderMenuCommand::Back:
        action = menu->addAction(text, this, [this] { emit historyChosen(-1); });
        break;
      case TReaderMenuCommand::Forward:
        action = menu->addAction(text, this, [this] { emit historyChosen(1); });
        break;
      default:
        // The page is the context object, so the entry does nothing once the page is destroyed.
        action = menu->addAction(text, page, [page, pageAction = PageAction(entry.Command)] {
          page->triggerAction(pageAction);
        });
        break;
    }
    if (action) action->setEnabled(entry.Enabled);
  }

  menu_ = menu;
  // popup() returns at once rather than waiting for a choice; position is relative to the view,
  // while the menu needs screen coordinates.
  menu->popup(view_->mapToGlobal(position));
}

}  // namespace dochost
