// Time from spawning the program to its login window being exposed and
// painted. The probe is the program's own main() with a hook that reports the
// exposure; the platform is whatever QT_QPA_PLATFORM names (xcb under Xvfb,
// say), and offscreen on a machine without any display.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

QProcessEnvironment probe_environment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!environment.contains("QT_QPA_PLATFORM") && !environment.contains("DISPLAY") &&
      !environment.contains("WAYLAND_DISPLAY")) {
    environment.insert("QT_QPA_PLATFORM", "offscreen");
  }
  return environment;
}

void BM_LoginWindowOnScreen(benchmark::State& state) {
  const QProcessEnvironment environment = probe_environment();
  state.SetLabel(environment.contains("QT_QPA_PLATFORM") ? environment.value("QT_QPA_PLATFORM").toStdString()
                                                         : "DISPLAY=" + environment.value("DISPLAY").toStdString());
  for (auto _ : state) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto spawned = std::chrono::steady_clock::now();
    probe.start(QStringLiteral(PARVELA_STARTUP_PROBE), {});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
      state.SkipWithError("the probe did not report its login window");
      return;
    }
    const QByteArray line = probe.readAllStandardOutput().trimmed();
    if (!line.startsWith("exposed ")) {
      state.SkipWithError("the probe's report is missing");
      return;
    }
    const std::chrono::steady_clock::time_point exposed{std::chrono::nanoseconds(line.mid(8).toLongLong())};
    state.SetIterationTime(std::chrono::duration<double>(exposed - spawned).count());
  }
}
BENCHMARK(BM_LoginWindowOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
