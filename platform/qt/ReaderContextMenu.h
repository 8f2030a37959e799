#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>

#include "app/HostText.h"

class QPoint;
class QWebEngineView;

namespace dochost {

// Shows the context menu over the page with the entries app/ReaderMenu offers where the reader
// opened it, in the reader's language.
class ReaderContextMenu : public QObject {
  Q_OBJECT
 public:
  // The menu belongs to `window`: the view's children get the reader's mouse filter.
  ReaderContextMenu(QWidget* window, QWebEngineView* view, const THostLanguage& language,
                    QObject* parent);

  // Whether search across the documentation is there now.
  std::function<bool()> searchOffered;
  // Whether a print job is under way.
  std::function<bool()> printing;

  // The menu on screen, or null.
  QMenu* menu() const { return menu_; }

 signals:
  void searchChosen();
  void printChosen();
  // Back (-1) or Forward (+1), which the window's way through the history carries out.
  void historyChosen(int step);

 private:
  void show(const QPoint& position);

  QWidget* window_;
  QWebEngineView* view_;
  const THostLanguage& language_;
  QPointer<QMenu> menu_;
};

}  // namespace dochost
