#include "platform/qt/CrashRecovery.h"

#include <QTimer>

#include "base/Text.h"
#include "platform/qt/HostPages.h"
#include "platform/qt/QtText.h"

namespace dochost {

CrashRecovery::CrashRecovery(QWebEnginePage* page, HostPages& hostPages,
                             std::function<QUrl()> startPage,
                             std::function<void(const QString& line)> diagnostic, QObject* parent)
    : QObject(parent),
      page_(page),
      hostPages_(hostPages),
      startPage_(std::move(startPage)),
      diagnostic_(std::move(diagnostic)) {
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            rendererTerminated(status);
          });
  clock_.start();
}

void CrashRecovery::rendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status) {
  const TAfterRendererStop after =
      AfterRendererStop(crashLimit_, status == QWebEnginePage::NormalTerminationStatus,
                        hostPages_.isShown(), clock_.elapsed());
  if (after == TAfterRendererStop::Nothing) return;
  const TRendererEnd end =
      status == QWebEnginePage::CrashedTerminationStatus  ? TRendererEnd::Crashed
      : status == QWebEnginePage::KilledTerminationStatus ? TRendererEnd::Killed
                                                          : TRendererEnd::Stopped;
  // The line is written before the page is shown again, whatever follows.
  diagnostic_(FromU16(RendererStopLine(end, after)));
  // The host's own page stays: it is what the reader reads after the crashes.
  if (after == TAfterRendererStop::HostPageAgain) {
    hostPages_.showAgain();
    return;
  }
  QUrl url = page_->url();
  if (!ShowsCrashedPageAtItsAddress(AsciiLower(ToU16(url.scheme())))) url = startPage_();
  // The reader keeps the documentation: the page is shown again, unless it keeps crashing,
  // when reloading would only loop.
  if (after == TAfterRendererStop::GiveUp) {
    QTimer::singleShot(0, this, [this, url] { hostPages_.showKeepsStopping(url); });
    return;
  }
  QTimer::singleShot(0, this, [this, url] { page_->load(url); });
}

}  // namespace dochost
