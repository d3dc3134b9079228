/*
 * Shows one page in headless Chromium and returns the harness's report on it as JSON. The page and
 * the harness go side by side into a temporary folder, the URL fragment tells the harness which
 * page to load and in which mode, and the report comes back through the DOM that Chromium dumps on
 * its standard output. A browser that fails to start, hangs or reports nothing ends in an
 * exception.
 */
#include "headless_chromium.h"

#include <stdexcept>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/platform.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::listings::maps::testing {
namespace {

bool running_as_root() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

QString qt_path(const std::filesystem::path& path) { return QString::fromStdString(platform::path_utf8(path)); }

}  // namespace

std::optional<std::filesystem::path> find_chromium() {
  const QString found = QStandardPaths::findExecutable("chromium");
  if (found.isEmpty()) return std::nullopt;
  return platform::utf8_path(found.toStdString());
}

nlohmann::json show_in_chromium(const std::filesystem::path& chromium, const std::string& page, HarnessMode mode) {
  parvela::testing::TempFolder folder;
  parvela::testing::write_file(folder.path() / "page.html", page);
  std::filesystem::copy_file(PARVELA_MAP_HARNESS, folder.path() / "harness.html");

  // The harness is a file: page and needs --allow-file-access-from-files to read into page.html
  // beside it.
  QStringList arguments = {"--headless",
                           "--disable-gpu",
                           "--disable-quic",
                           "--no-first-run",
                           "--disable-background-networking",
                           "--disable-component-update",
                           "--disable-sync",
                           "--user-data-dir=" + qt_path(folder.path() / "profile"),
                           "--allow-file-access-from-files",
                           "--dump-dom"};
  if (mode == HarnessMode::check) arguments << "--virtual-time-budget=20000";
  // Chromium refuses to start as root with its sandbox on.
  if (running_as_root()) arguments << "--no-sandbox";
  const char* mode_name = mode == HarnessMode::check ? "check" : "timing";
  QUrl harness = QUrl::fromLocalFile(qt_path(folder.path() / "harness.html"));
  // Gives harness.html#page.html&check or harness.html#page.html&timing.
  harness.setFragment(QString("page.html&") + mode_name);
  arguments << harness.toString(QUrl::FullyEncoded);

  QProcess browser;
  browser.setProcessChannelMode(QProcess::SeparateChannels);
  browser.start(qt_path(chromium), arguments);
  if (!browser.waitForStarted(10000)) throw std::runtime_error("chromium did not start");
  if (!browser.waitForFinished(90000)) {
    // Waits up to 5 s for the killed process to end, so that it no longer uses the folder when
    // that is destroyed.
    browser.kill();
    browser.waitForFinished(5000);
    throw std::runtime_error("chromium did not finish within 90 s");
  }
  const QByteArray dom = browser.readAllStandardOutput();
  const QByteArray start = "<pre id=\"result\">";
  const qsizetype from = dom.indexOf(start);
  const qsizetype to = dom.indexOf("</pre>", from);
  // Covers a missing opening tag, a missing closing tag and an element left empty.
  if (from < 0 || to < 0 || to == from + start.size()) {
    throw std::runtime_error("the harness reported nothing; chromium said: " +
                             browser.readAllStandardError().right(2000).toStdString());
  }
  // Base64 holds no < or &, so writing the DOM out as HTML leaves the report unchanged.
  const QByteArray report = QByteArray::fromBase64(dom.mid(from + start.size(), to - from - start.size()));
  return nlohmann::json::parse(report.toStdString());
}

}  // namespace parvela::listings::maps::testing
