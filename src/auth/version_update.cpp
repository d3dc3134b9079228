/*
 * Leads the user of an outdated client from the first question to a started installer.
 * show_version_update_dialog asks, download_latest_version fetches the file under a progress
 * window, and show_download_success asks again, verifies the signature and starts the program.
 * Failures of the download become VersionUpdateError and end in one error box, while failures to
 * verify or start are shown on the spot and leave the download counted as done.
 */
#include "auth/version_update.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "auth/errors.h"
#include "auth/installer_file_name.h"
#include "auth/installer_signature.h"
#include "http/http_client.h"
#include "platform/platform.h"
#include "platform/temporary_file.h"

namespace parvela {
namespace {

const std::string unexpected_failure = "다운로드 중 예상치 못한 오류가 발생했습니다: ";

// Reading or writing the local installer file failed.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shared by the installer download and the signature fetch, so both use the same CA bundle,
// waiting times and low-speed limit.
http::HttpOptions options_of(const VersionUpdateSettings& settings) {
  http::HttpOptions options;
  options.ca_bundle = settings.ca_bundle;
  options.connect_timeout = settings.timeout;
  options.data_timeout = settings.timeout;
  options.low_speed = settings.low_speed;
  return options;
}

// Reads errno, so it must be called straight after the failed stream operation, before another
// call can change the value.
FileError file_error(const std::filesystem::path& file) {
  return FileError(std::generic_category().message(errno) + ": " + platform::path_utf8(file));
}

// A name beside `target` that no file has yet: target + ".{random}.part".
// The body is written there and takes the installer's place only once it is
// whole, so a download that breaks off leaves an earlier installer of the
// same name as it was, and leaves nothing of its own behind.
std::filesystem::path unused_name_beside(const std::filesystem::path& target) {
  // For "setup.exe" a candidate looks like "setup.exe.12345.part". When exists() fails it returns
  // false, so the loop ends and the trouble surfaces when the file is opened.
  std::random_device random;
  for (;;) {
    std::filesystem::path candidate = target;
    candidate += platform::utf8_path("." + std::to_string(random()) + ".part");
    std::error_code ignored;
    if (!std::filesystem::exists(candidate, ignored)) return candidate;
  }
}

}  // namespace

// Rounds down, so 1536 of 4096 bytes, 37.5 percent, gives 37, and 100 is not reached before the
// last byte.
int whole_percentage(long long downloaded, long long total) {
  return static_cast<int>(std::floor(static_cast<double>(downloaded) / static_cast<double>(total) * 100.0));
}

VersionUpdate::VersionUpdate(UiServices& ui, VersionUpdateSettings settings)
    : ui_(ui), settings_(std::move(settings)) {}

bool VersionUpdate::show_version_update_dialog(const std::string& installer_address) {
  const bool agreed = ui_.ask_yes_no(MessageKind::warning, "버전 업데이트 필요",
                                     "현재 사용 중인 버전이 더 이상 지원되지 않습니다.\n\n"
                                     "최신 버전으로 업데이트가 필요합니다.\n\n"
                                     "지금 최신 버전을 다운로드하시겠습니까?");
  if (!agreed) return false;
  try {
    download_latest_version(installer_address);
    // Also reached when the user puts off the installation, or when verifying or starting the
    // installer failed: show_download_success reports those itself and returns normally.
    return true;
  } catch (const std::exception& error) {
    show_download_error(error.what());
    return false;
  }
}

void VersionUpdate::download_latest_version(const std::string& installer_address) {
  std::unique_ptr<ProgressWindow> progress;
  // Captures the pointer by reference, so it sees the window once there is one; if opening the
  // window itself failed, the pointer is still null and nothing is closed.
  const auto fail = [&progress](const std::string& text) {
    if (progress) progress->close_progress();
    return VersionUpdateError(text);
  };
  try {
    progress = ui_.show_download_progress();
    const std::filesystem::path file = download(installer_address, *progress);
    progress->close_progress();
    // Runs inside the try block, so an exception that escapes it is reported as a download failure
    // too. The window is closed by then, and `fail` calls close_progress a second time.
    show_download_success(file, installer_address);
  } catch (const http::InvalidContentLength& error) {
    // The handlers are tried in order, so the specific kinds must stand before the general ones:
    // FileError is a std::exception and would lose its own text if that handler came first.
    throw fail(unexpected_failure + error.what());
  } catch (const http::HttpError& error) {
    throw fail(std::string("다운로드 중 네트워크 오류가 발생했습니다: ") + error.what());
  } catch (const FileError& error) {
    throw fail(std::string("파일 저장 중 오류가 발생했습니다: ") + error.what());
  } catch (const std::exception& error) {
    throw fail(unexpected_failure + error.what());
  }
}

std::filesystem::path VersionUpdate::download(const std::string& installer_address, ProgressWindow& progress) {
  http::Stream stream(installer_address, options_of(settings_));
  if (stream.status() >= 400 && stream.status() <= 599) {
    throw http::HttpError(http::HttpErrorKind::other,
                          "HTTP status " + std::to_string(stream.status()) + " for url: " + installer_address);
  }
  // The name may come from the reply's headers, so the request has to be made before the target
  // path can be chosen.
  const std::filesystem::path file = get_download_path(
      get_filename_from_response(stream.headers().find("Content-Disposition").value_or(""), installer_address));
  // 0 stands for a length the service did not state; the loop then reports no percentage, which
  // also keeps whole_percentage from dividing by 0.
  const long long total = stream.content_length().value_or(0);

  // Declared before `out`, so on an exception the stream is destroyed, and its file closed, before
  // `part` is.
  platform::TemporaryFile part(unused_name_beside(file));
  std::ofstream out(part.path(), std::ios::binary | std::ios::trunc);
  if (!out) throw file_error(part.path());
  long long downloaded = 0;
  for (auto piece = stream.next_piece(); !piece.empty(); piece = stream.next_piece()) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (!out) throw file_error(part.path());
    downloaded += static_cast<long long>(piece.size());
    if (total > 0) progress.update_progress(whole_percentage(downloaded, total));
  }
  // Closing writes out what is still buffered, so a full disk may show only here. It must come
  // before the move: the name of the installer may only go to complete content, and Windows does
  // not normally rename a file that is open for writing.
  out.close();
  if (!out) throw file_error(part.path());
  if (const std::error_code error = part.move_to(file)) {
    throw FileError(error.message() + ": " + platform::path_utf8(file));
  }
  return file;
}

std::filesystem::path VersionUpdate::get_download_path(const std::string& file_name) const {
  const std::filesystem::path downloads = settings_.home_folder / "Downloads";
  std::error_code ignored;
  // Both choices are const lvalues of the same type, so the reference binds to one of them without
  // a copy. An error from exists() counts as absent and selects the working folder.
  const std::filesystem::path& folder =
      std::filesystem::exists(downloads, ignored) ? downloads : settings_.working_folder;
  return folder / platform::utf8_path(file_name);
}

void VersionUpdate::show_download_success(const std::filesystem::path& file, const std::string& installer_address) {
  const std::string where = platform::path_utf8(file);
  const bool install_now = ui_.ask_yes_no(
      MessageKind::information, "다운로드 완료",
      "최신 버전 다운로드가 완료되었습니다!\n\n파일 위치: " + where + "\n\n지금 설치를 시작하시겠습니까?");
  if (!install_now) {
    ui_.show_message(MessageKind::information, "설치 안내", "나중에 설치하려면 다음 파일을 실행해주세요:\n" + where);
    return;
  }
  try {
    // Must stay ahead of start_program: each failure to verify returns here, so the installer is
    // not started.
    verify_installer(file, installer_address, settings_.installer_public_key, options_of(settings_));
  } catch (const InstallerSignatureError& error) {
    ui_.show_message(MessageKind::error, "실행 오류",
                     std::string("설치 파일을 검증할 수 없습니다: ") + error.what() +
                         "\n\n수동으로 다음 파일을 확인해주세요:\n" + where);
    return;
  }
  try {
    ui_.start_program(file);
  } catch (const std::exception& error) {
    ui_.show_message(MessageKind::error, "실행 오류",
                     std::string("설치 파일을 실행할 수 없습니다: ") + error.what() +
                         "\n\n수동으로 다음 파일을 실행해주세요:\n" + where);
    return;
  }
  // Reached only when start_program returned without an exception; after a failed start the
  // program keeps running.
  ui_.end_program(0);
}

void VersionUpdate::show_download_error(const std::string& error_text) {
  ui_.show_message(MessageKind::error, "다운로드 오류",
                   "다운로드 중 오류가 발생했습니다:\n\n" + error_text + "\n\n수동으로 최신 버전을 다운로드해주세요.");
}

}  // namespace parvela
