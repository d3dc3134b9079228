// Linked beside the program's own main(): reports the moment the login window
// has been exposed and painted, then ends the process at once. Writes the
// steady clock's reading in nanoseconds, which the benchmark shares.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace {

void report_and_end() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("exposed %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
  std::fflush(stdout);
  std::_Exit(0);
}

class ExposureWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(object);
    if (event->type() == QEvent::Expose && window && window->isExposed() && window->title() == "Login") {
      // The expose event is where the window paints; report once it has.
      QTimer::singleShot(0, report_and_end);
    }
    return false;
  }
};

void watch_exposure() { qApp->installEventFilter(new ExposureWatch(qApp)); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watch_exposure)
