#include "http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>

#include "http/ascii.h"
#include "platform/platform.h"

namespace parvela::http {
namespace {

void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpErrorKind kind_of(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::timeout;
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
    case CURLE_GOT_NOTHING: return HttpErrorKind::connect;
    default: return HttpErrorKind::other;
  }
}

// The failures a new attempt may not meet: the connection refused, broken
// off or closed before the reply was whole, and the time-outs.
bool is_transient(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT: return true;
    default: return false;
  }
}

using Clock = std::chrono::steady_clock;

// A dotted-quad address in 127.0.0.0/8, written in the plain four-part form.
bool is_loopback_ipv4(std::string_view host) {
  int parts = 0;
  for (std::string_view rest = host; parts < 4; ++parts) {
    const std::size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    unsigned value = 256;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || value > 255) return false;
    if (parts == 0 && value != 127) return false;
    if (dot == std::string_view::npos) return parts == 3;
    rest.remove_prefix(dot + 1);
  }
  return false;
}

bool is_loopback_host(std::string_view host) {
  return equal_ignoring_case(host, "localhost") || host == "[::1]" || is_loopback_ipv4(host);
}

// The one protocol the address may use: https anywhere, http only on this
// machine, where there is nothing between the two ends to listen in.
const char* protocol_for(const std::string& address) {
  const auto refuse = [&](const std::string& why) { throw HttpError(HttpErrorKind::other, why + ": " + address); };
  CURLU* url = curl_url();
  if (url == nullptr) throw HttpError(HttpErrorKind::other, "libcurl could not be initialised");
  char* scheme = nullptr;
  char* host = nullptr;
  const bool parsed = curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
                      curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                      curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  const std::string scheme_text = scheme ? scheme : "";
  const bool loopback = host != nullptr && is_loopback_host(host);
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(url);
  if (!parsed) refuse("Not a valid address");
  if (scheme_text == "https") return "https";
  if (scheme_text != "http") refuse("Only https and http addresses are supported");
  if (!loopback) refuse("Plain http is allowed only to a loopback host (127.0.0.0/8, ::1, localhost)");
  return "http";
}

bool is_success(long status) { return status >= 200 && status < 300; }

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
  Transfer(const std::string& address, const HttpOptions& options, const char* protocol = "https")
      : data_timeout_(options.data_timeout), body_limit_(options.body_limit) {
    initialise_curl_once();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (easy_ == nullptr || multi_ == nullptr) {
      release();
      throw HttpError(HttpErrorKind::other, "libcurl could not be initialised");
    }
    error_text_[0] = '\0';
    curl_easy_setopt(easy_, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocol);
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
    if (options.deadline) curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(options.deadline->count()));
    if (options.low_speed) {
      curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, options.low_speed->bytes_per_second);
      curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.low_speed->time.count()));
    }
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

  void set_request(const Request& request) {
    set_method(request);
    for (const std::string& header : request.headers) {
      request_headers_ = curl_slist_append(request_headers_, header.c_str());
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, request_headers_);
    curl_easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);
    if (request.signature) {
      curl_easy_setopt(easy_, CURLOPT_AWS_SIGV4, request.signature->provider.c_str());
      curl_easy_setopt(easy_, CURLOPT_USERNAME, request.signature->access_key.c_str());
      curl_easy_setopt(easy_, CURLOPT_PASSWORD, request.signature->secret_key.c_str());
    }
    reply_path_ = request.reply_file;
  }

  // Writes the body of a successful reply to the reply file, which exists
  // afterwards even when the body is empty.
  void finish_reply_file() {
    if (reply_path_.empty() || !is_success(status())) return;
    if (!reply_file_.is_open()) open_reply_file();
    reply_file_.close();
    if (write_failed_ || reply_file_.fail()) {
      throw HttpError(HttpErrorKind::other, "Could not write " + platform::path_utf8(reply_path_));
    }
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

  void set_method(const Request& request) {
    switch (request.method) {
      case Method::get: break;
      case Method::head: curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L); break;
      case Method::delete_: curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
      case Method::put:
        curl_easy_setopt(easy_, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(set_body(request.body)));
        break;
      case Method::post:
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(set_body(request.body)));
        break;
    }
  }

  // Prepares the body to be read by libcurl and returns its length.
  std::uint64_t set_body(const std::variant<std::string, FileBody>& body) {
    curl_easy_setopt(easy_, CURLOPT_READFUNCTION, &Transfer::on_read);
    curl_easy_setopt(easy_, CURLOPT_READDATA, this);
    if (const auto* text = std::get_if<std::string>(&body)) {
      body_text_ = *text;
      body_left_ = text->size();
      return body_left_;
    }
    const FileBody& file = std::get<FileBody>(body);
    body_file_.open(file.file, std::ios::binary);
    body_file_.seekg(static_cast<std::streamoff>(file.offset));
    if (!body_file_) throw HttpError(HttpErrorKind::other, "Could not read " + platform::path_utf8(file.file));
    body_left_ = file.length;
    return body_left_;
  }

  static std::size_t on_read(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<Transfer*>(self)->read_body(data, size * count);
  }

  std::size_t read_body(char* data, std::size_t room) {
    last_data_ = Clock::now();
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(room, body_left_));
    if (body_file_.is_open()) {
      if (!body_file_.read(data, static_cast<std::streamsize>(length))) {
        read_failed_ = true;
        return CURL_READFUNC_ABORT;
      }
    } else {
      std::copy_n(body_text_.data() + (body_text_.size() - body_left_), length, data);
    }
    body_left_ -= length;
    return length;
  }

  void open_reply_file() {
    reply_file_.open(reply_path_, std::ios::binary | std::ios::trunc);
    if (!reply_file_) write_failed_ = true;
  }

  bool writes_to_file() {
    if (reply_path_.empty() || !is_success(status())) return false;
    if (!reply_file_.is_open() && !write_failed_) open_reply_file();
    return true;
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
      throw HttpError(HttpErrorKind::timeout, "No data received for " + std::to_string(idle.count()) + " ms", true);
    }
    const auto wait =
        connected_ ? std::min(data_timeout_ - idle, std::chrono::milliseconds(1000)) : std::chrono::milliseconds(1000);
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
  }

  void finish() {
    done_ = true;
    if (bad_length_) throw InvalidContentLength(*bad_length_);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE || message->data.result == CURLE_OK) continue;
      const CURLcode result = message->data.result;
      if (read_failed_) throw HttpError(HttpErrorKind::other, "Could not read the request body from its file");
      if (write_failed_) throw HttpError(HttpErrorKind::other, "Could not write " + platform::path_utf8(reply_path_));
      if (too_large_) throw BodyTooLarge(*body_limit_);
      throw HttpError(kind_of(result), error_text_[0] != '\0' ? error_text_ : curl_easy_strerror(result),
                      is_transient(result));
    }
    if (framed_by_length() && received_ < *content_length_) {
      throw HttpError(
          HttpErrorKind::other,
          "transfer closed with " + std::to_string(*content_length_ - received_) + " bytes remaining to read", true);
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
    return static_cast<Transfer*>(self)->take_piece(data, size * count);
  }

  // With the length judged here, the body ends after that many bytes even
  // when the server keeps the connection open, and bytes beyond it are dropped.
  std::size_t take_piece(const char* data, std::size_t length) {
    last_data_ = Clock::now();
    std::string_view bytes(data, length);
    if (framed_by_length()) bytes = bytes.substr(0, static_cast<std::size_t>(*content_length_ - received_));
    // Returning less than was handed over ends the transfer; finish() then reports why.
    if (body_limit_ && static_cast<std::size_t>(received_) + bytes.size() > *body_limit_) {
      too_large_ = true;
      return 0;
    }
    if (framed_by_length() && received_ + static_cast<long long>(bytes.size()) == *content_length_) done_ = true;
    received_ += static_cast<long long>(bytes.size());
    if (!writes_to_file()) {
      body_.append(bytes);
    } else if (write_failed_ || !reply_file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      write_failed_ = true;
      return 0;
    }
    return length;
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
  std::optional<std::size_t> body_limit_;
  bool too_large_ = false;
  Clock::time_point last_data_ = Clock::now();
  char error_text_[CURL_ERROR_SIZE];
  Headers headers_;
  bool judges_length_ = false;
  std::optional<long long> content_length_;
  std::optional<std::string> bad_length_;
  long long received_ = 0;  // body bytes of the final reply
  std::string body_;
  std::size_t consumed_ = 0;
  std::string_view body_text_;  // the request's, which outlives the transfer
  std::ifstream body_file_;
  std::uint64_t body_left_ = 0;
  bool read_failed_ = false;
  std::filesystem::path reply_path_;
  std::ofstream reply_file_;
  bool write_failed_ = false;
};

Reply post_json(const std::string& address, const std::string& json, const HttpOptions& options) {
  Transfer transfer(address, options);
  transfer.set_json_post(json);
  transfer.start();
  transfer.run_to_end();
  return Reply{transfer.status(), transfer.headers(), transfer.take_body()};
}

Reply send(const Request& request, const HttpOptions& options) {
  Transfer transfer(request.address, options, protocol_for(request.address));
  transfer.set_request(request);
  transfer.start();
  transfer.run_to_end();
  transfer.finish_reply_file();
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
