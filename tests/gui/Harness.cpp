#include "tests/gui/Harness.h"

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWebEngineView>

namespace dochost::testing {

namespace fs = std::filesystem;

PlacedSystem::PlacedSystem(const std::u16string& executable, std::vector<std::u16string> arguments)
    : LinuxSystem(0, nullptr) {
  params_ = {executable};
  for (auto& a : arguments) params_.push_back(std::move(a));
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

fs::path FixturePath(const std::string& name) {
  return fs::path(DOCHOST_FIXTURES) / name;
}

QWebEngineProfile& TestProfile() {
  static auto* profile = new QWebEngineProfile();
  return *profile;
}

Host::Host(const std::string& fixture, std::vector<std::u16string> arguments,
           const std::string& subfolder)
    : folder_(subfolder.empty() ? temp_.path() : temp_.path() / fs::u8path(subfolder)) {
  fs::create_directories(folder_);
  if (!fixture.empty()) fs::copy(FixturePath(fixture), folder_, fs::copy_options::recursive);
  system_ = std::make_unique<PlacedSystem>((folder_ / "dochost").u16string(), std::move(arguments));
  window_ = std::make_unique<MainWindow>(application_, *system_, locale_, &TestProfile());
  QObject::connect(window_->browser().page(), &QWebEnginePage::loadFinished,
                   [this](bool) { loaded_ = true; });
}

Host::~Host() {
  window_.reset();
  QCoreApplication::processEvents();
}

bool Host::show() {
  window_->show();
  return WaitFor([this] { return loaded_; });
}

QVariant Host::eval(const QString& script, int timeoutMs) {
  // Shared, because an answer may still come after this call gave up waiting.
  struct Answer {
    bool done = false;
    QVariant value;
  };
  auto answer = std::make_shared<Answer>();
  window_->browser().page()->runJavaScript(script, [answer](const QVariant& value) {
    answer->value = value;
    answer->done = true;
  });
  WaitFor([&] { return answer->done; }, timeoutMs);
  return answer->value;
}

bool Host::waitForScript(const QString& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    // A short wait per try: a script sent while the page's renderer restarts gets no answer.
    if (eval(condition, 1000).toBool()) return true;
    WaitFor([] { return false; }, 20);
  }
  return false;
}

bool Host::logged(const std::u16string& line) {
  for (const auto& l : log())
    if (l == line) return true;
  return false;
}

bool Host::killRenderer() {
  qint64 pid = 0;
  WaitFor([&] { return (pid = window_->browser().page()->renderProcessPid()) > 0; });
  return pid > 0 && kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

}  // namespace dochost::testing

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace dochost::testing {

LocalWebServer::LocalWebServer(const fs::path& root) : root_(root), server_(new QTcpServer) {
  server_->listen(QHostAddress::LocalHost, 0);
  QObject::connect(server_, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.split(' ').value(1);
        requested_.append(QString::fromUtf8(path));
        QFile file(QString::fromStdString((root_ / path.mid(1).toStdString()).string()));
        QByteArray body;
        QByteArray status = "404 Not Found";
        if (!path.contains("..") && file.open(QIODevice::ReadOnly)) {
          body = file.readAll();
          status = "200 OK";
        }
        // Service workers must come as script.
        const QByteArray type = path.endsWith(".js") ? "text/javascript" : "text/html";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "; charset=utf-8\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

LocalWebServer::~LocalWebServer() {
  delete server_;
}

QString LocalWebServer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_->serverPort()).arg(path);
}

}  // namespace dochost::testing
