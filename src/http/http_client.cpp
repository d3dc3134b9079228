#include "http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "http/ascii.h"

namespace parvela::http {
namespace {

void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpErrorKind kind_of(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timeout;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpErrorKind::connect;
    default:
      return HttpErrorKind::other;
  }
}

using Clock = std::chrono::steady_clock;

// Digits only, and small enough to hold: no sign, fraction, blank or suffix.
std::optional<long long> whole_number(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

// One transfer on a multi handle, driven by the reader: libcurl only runs
// while the reader waits for the next bytes, so none of the caller's code
// ever runs inside a libcurl callback.
class Transfer {
 public:
  Transfer(const std::string& address, const HttpOptions& options) : data_timeout_(options.data_timeout) {
    initialise_curl_once();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (easy_ == nullptr || multi_ == nullptr) {
      release();
      throw HttpError(HttpErrorKind::other, "libcurl could not be initialised");
    }
    error_text_[0] = '\0';
    curl_easy_setopt(easy_, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.ca_bundle.empty()) {
      curl_easy_setopt(easy_, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
    } else {
      curl_easy_setopt(easy_, CURLOPT_CAINFO, options.ca_bundle.c_str());
    }
    // Loopback never goes through a proxy, whatever the environment says.
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &Transfer::on_connected);
    curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, static_cast<long>(Stream::max_piece));
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_text_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  }

  ~Transfer() { release(); }

  void set_json_post(const std::string& json) {
    request_headers_ = curl_slist_append(request_headers_, "Content-Type: application/json");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, request_headers_);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
    curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, json.c_str());
  }

  void follow_redirects() {
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
  }

  // libcurl refuses some bad values in its own parser, with an error that
  // cannot be told from a network failure, and lets others through; so it is
  // told to leave the header alone, and the length is judged and kept here.
  void judge_content_length() {
    curl_easy_setopt(easy_, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    judges_length_ = true;
  }

  void start() {
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      throw HttpError(HttpErrorKind::other, "libcurl could not start the request");
    }
    added_ = true;
  }

  // Runs libcurl until body bytes are waiting or the transfer has ended.
  void wait_for_body() {
    if (!done_) perform();
    while (!done_ && pending() == 0) {
      wait_for_data();
      perform();
    }
  }

  void run_to_end() {
    if (!done_) perform();
    while (!done_) {
      wait_for_data();
      perform();
    }
  }

  long status() const {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }

  const Headers& headers() const { return headers_; }

  std::optional<long long> content_length() const { return content_length_; }

  std::string take_body() {
    std::string body = body_.substr(consumed_);
    body_.clear();
    consumed_ = 0;
    return body;
  }

  std::string_view next_piece() {
    if (consumed_ == body_.size()) {
      body_.clear();
      consumed_ = 0;
      // The time the reader spent on the last piece is not time spent waiting.
      last_data_ = Clock::now();
      wait_for_body();
    }
    const std::string_view piece = std::string_view(body_).substr(consumed_, Stream::max_piece);
    consumed_ += piece.size();
    return piece;
  }

 private:
  void release() {
    if (added_) curl_multi_remove_handle(multi_, easy_);
    if (request_headers_ != nullptr) curl_slist_free_all(request_headers_);
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }

  std::size_t pending() const { return body_.size() - consumed_; }

  void perform() {
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) throw HttpError(HttpErrorKind::other, curl_multi_strerror(code));
    if (running == 0) finish();
  }

  // Sleeps until the sockets have news or libcurl's own timers are due, but
  // not past the end of the wait for data.
  void wait_for_data() {
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_data_);
    if (connected_ && idle >= data_timeout_) {
      throw HttpError(HttpErrorKind::timeout, "No data received for " + std::to_string(idle.count()) + " ms");
    }
    const auto wait = connected_ ? std::min(data_timeout_ - idle, std::chrono::milliseconds(1000))
                                 : std::chrono::milliseconds(1000);
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
  }

  void finish() {
    done_ = true;
    if (bad_length_) throw InvalidContentLength(*bad_length_);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE || message->data.result == CURLE_OK) continue;
      const CURLcode result = message->data.result;
      throw HttpError(kind_of(result), error_text_[0] != '\0' ? error_text_ : curl_easy_strerror(result));
    }
    if (framed_by_length() && received_ < *content_length_) {
      throw HttpError(HttpErrorKind::other,
                      "transfer closed with " + std::to_string(*content_length_ - received_) + " bytes remaining to read");
    }
  }

  // The wait for data starts once the connection stands and the request is
  // about to go out; establishing the connection has its own time-out.
  static int on_connected(void* self, char*, char*, int, int) {
    static_cast<Transfer*>(self)->connected_ = true;
    static_cast<Transfer*>(self)->last_data_ = Clock::now();
    return CURL_PREREQFUNC_OK;
  }

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    transfer->last_data_ = Clock::now();
    transfer->header_line(std::string_view(data, size * count));
    // Ends the transfer; finish() then reports the bad length.
    return transfer->bad_length_ ? 0 : size * count;
  }

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<Transfer*>(self)->last_data_ = Clock::now();
    static_cast<Transfer*>(self)->take_body_bytes(std::string_view(data, size * count));
    return size * count;
  }

  // With the length judged here, the body ends after that many bytes even
  // when the server keeps the connection open, and bytes beyond it are dropped.
  void take_body_bytes(std::string_view bytes) {
    if (framed_by_length()) {
      bytes = bytes.substr(0, static_cast<std::size_t>(*content_length_ - received_));
      if (received_ + static_cast<long long>(bytes.size()) == *content_length_) done_ = true;
    }
    received_ += static_cast<long long>(bytes.size());
    body_.append(bytes);
  }

  // A chunked body carries its own framing, which libcurl reads.
  bool framed_by_length() const { return judges_length_ && content_length_ && !headers_.find("Transfer-Encoding"); }

  // Every reply of a redirect chain (and every interim reply) starts with its
  // status line; only the fields of the last one are kept.
  void header_line(std::string_view line) {
    if (line.starts_with("HTTP/")) {
      headers_.clear();
      content_length_.reset();
      return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      // The blank line that ends the headers. libcurl follows only 3xx replies.
      if (framed_by_length() && *content_length_ == 0 && status() / 100 != 3) done_ = true;
      return;
    }
    const std::string_view name = trim_blanks(line.substr(0, colon));
    const std::string_view value = trim_blanks(line.substr(colon + 1));
    headers_.add(std::string(name), std::string(value));
    if (judges_length_ && equal_ignoring_case(name, "Content-Length")) {
      content_length_ = whole_number(value);
      if (!content_length_) bad_length_ = std::string(value);
    }
  }

  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* request_headers_ = nullptr;
  bool added_ = false;
  bool done_ = false;
  bool connected_ = false;
  std::chrono::milliseconds data_timeout_;
  Clock::time_point last_data_ = Clock::now();
  char error_text_[CURL_ERROR_SIZE];
  Headers headers_;
  bool judges_length_ = false;
  std::optional<long long> content_length_;
  std::optional<std::string> bad_length_;
  long long received_ = 0;  // body bytes of the final reply
  std::string body_;
  std::size_t consumed_ = 0;
};

Reply post_json(const std::string& address, const std::string& json, const HttpOptions& options) {
  Transfer transfer(address, options);
  transfer.set_json_post(json);
  transfer.start();
  transfer.run_to_end();
  return Reply{transfer.status(), transfer.headers(), transfer.take_body()};
}

Stream::Stream(const std::string& address, const HttpOptions& options)
    : transfer_(std::make_unique<Transfer>(address, options)) {
  transfer_->follow_redirects();
  transfer_->judge_content_length();
  transfer_->start();
  transfer_->wait_for_body();
}

Stream::~Stream() = default;

long Stream::status() const { return transfer_->status(); }

const Headers& Stream::headers() const { return transfer_->headers(); }

std::optional<long long> Stream::content_length() const { return transfer_->content_length(); }

std::string_view Stream::next_piece() { return transfer_->next_piece(); }

}  // namespace parvela::http
