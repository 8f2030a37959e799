#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "app/Platform.h"

namespace dochost {

// Receives what the page-side hook reports over the page's web channel: the navigations it
// stops, the file links followed and the documents' calls to print.
class NavigationEndpoint : public QObject {
  Q_OBJECT
 public:
  explicit NavigationEndpoint(QObject* parent) : QObject(parent) {}
  // `kind` names the report (PageReportNamed); `sources` are the documents from the sender up to
  // the top (and on through a pop-up's opener); `features` are what window.open asked of a new
  // window.
  Q_INVOKABLE void navigate(const QString& kind, const QString& url, const QVariant& sources,
                            const QVariant& features);

 signals:
  void reported(TPageReport kind, const QString& url, const QStringList& sources,
                const QString& features);
};

}  // namespace dochost
