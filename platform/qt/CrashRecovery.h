#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

#include "app/CrashLimit.h"

namespace dochost {

class HostPages;

// Shows the page again when its renderer stops, and the host's page saying so once it keeps
// stopping.
class CrashRecovery : public QObject {
  Q_OBJECT
 public:
  // `startPage` is the first page the window was asked for, where a crashed page without an
  // address of its own goes; `diagnostic` writes a line to the log.
  CrashRecovery(QWebEnginePage* page, HostPages& hostPages, std::function<QUrl()> startPage,
                std::function<void(const QString& line)> diagnostic, QObject* parent);

 private:
  void rendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status);

  QWebEnginePage* page_;
  HostPages& hostPages_;
  std::function<QUrl()> startPage_;
  std::function<void(const QString& line)> diagnostic_;
  // When the page's renderer stopped, within the last few seconds.
  TCrashLimit crashLimit_;
  QElapsedTimer clock_;
};

}  // namespace dochost
