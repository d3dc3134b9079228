// The S3 client asks again after what may pass and never after a refusal:
// every operation behind a proxy that injects one fault of a real store or
// network in front of the local S3 server, which then answers as usual.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <random>

#include "storage/s3_client.h"
#include "support/fault_proxy.h"
#include "support/local_s3.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::storage {
namespace {

using std::chrono::milliseconds;
using testing::Fault;
using testing::FaultKind;
using testing::FaultProxy;
using testing::LocalS3Server;
using testing::SeenRequest;
using testing::TempFolder;

// S3 takes no part under 5 MiB but the last; the local server takes any, and
// small ones keep these tests light.
constexpr std::uint64_t part_size = 64 << 10;

// Sends the operations of S3Client through a proxy that spoils chosen requests, and checks which
// faults lead to another attempt. A test arms the proxy with a method, a piece of the target and a
// fault, runs an Operation through a client on the proxy, and then looks at the recorded waits and
// requests. Preparation and checks go straight to the server, so they neither meet the fault nor
// count as requests. Passing faults must cost one wait and still give the whole result, lasting
// ones must fail at once, and a last test fixes the limit of three attempts.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

class RetryFixture : public ::testing::Test {
 protected:
  // One server serves a whole suite, which is why the objects of different tests need keys that do
  // not clash.
  static void SetUpTestSuite() { server_ = new LocalS3Server; }
  static void TearDownTestSuite() { delete server_; }

  S3Settings settings() {
    S3Settings settings = server_->client_settings();
    // The credentials stay those of the server, but the requests now go to the proxy in front of
    // it.
    settings.endpoint = proxy_.endpoint();
    settings.part_size = part_size;
    // Long enough for every answer of the local server, short enough for a stall.
    settings.data_timeout = std::chrono::seconds(1);
    // Stands in for sleeping: it notes the wait and returns at once. It is also the moment when a
    // proxy that refused connections begins to accept them again, so the next attempt can get
    // through.
    settings.retry.pause = [this](milliseconds wait) {
      {
        const std::lock_guard lock(mutex_);
        waits_.push_back(wait);
      }
      proxy_.listen_again();
    };
    return settings;
  }

  // Straight to the local server, past the proxy.
  static S3Client direct() { return S3Client(server_->client_settings()); }

  std::vector<milliseconds> waits() {
    // Returns a copy made under the lock, so a test can compare it without holding on to the
    // shared vector.
    const std::lock_guard lock(mutex_);
    return waits_;
  }

  // How many requests with this method and a target holding `part` came.
  std::size_t seen(const std::string& method, const std::string& part) const {
    std::size_t count = 0;
    for (const SeenRequest& request : proxy_.requests()) {
      if (request.method == method && request.target.find(part) != std::string::npos) ++count;
    }
    return count;
  }

  // A key of its own for every test and operation.
  std::string key(const std::string& operation) const {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->name()) + "-" + operation;
    // The name of a parameterised test holds a slash before the parameter. With it replaced, a key
    // reads "retry/IsNeverAskedAgain-NoSuchKey404-get.bin" and stays in one folder.
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    return "retry/" + name + ".bin";
  }

  static LocalS3Server* server_;
  // A new proxy for each test, so its list of requests starts empty but then grows over all
  // operations of that test.
  FaultProxy proxy_{server_->port()};
  TempFolder folder_;
  std::mutex mutex_;
  std::vector<milliseconds> waits_;
};

LocalS3Server* RetryFixture::server_ = nullptr;

// One operation of the client, the request of it that meets the fault, and
// the check that the operation came out whole.
struct Operation {
  const char* name;
  const char* method;
  // Which request the fault meets: a piece of its target; "{key}" stands for the key.
  const char* target;
  bool streams_a_body;  // part of the few that a stall is tried on, each costing a data time-out
  // Prepares what it needs, performs the operation through the given client and checks the outcome
  // with direct().
  std::function<void(S3Client&, const std::string& key)> run;
};

// Holds the list of operations for both parameterised suites. Many of the functions in it capture
// this, so they must not outlive the fixture.
class Operations : public RetryFixture {
 protected:
  const std::string small_ = random_bytes(30000, 1);  // one request, broken off halfway
  // 65536 + 10000 = 75536 bytes, which goes up as a full part and a second one of 10000 bytes.
  const std::string large_ = random_bytes(part_size + 10000, 2);

  std::string file_with(const std::string& bytes) {
    const std::filesystem::path file = folder_.path() / "upload.bin";
    testing::write_file(file, bytes);
    return file.string();
  }

  std::vector<Operation> operations() {
    return {
        {"get", "GET", "{key}", true,
         [this](S3Client& client, const std::string& key) {
           direct().put_object(key, small_);
           EXPECT_TRUE(client.get_object(key) == small_);
         }},
        {"list", "GET", "list-type=2", false,
         [](S3Client& client, const std::string& key) {
           // Keys below the operation's own key, in sorted order, so the listing can be compared
           // as it comes.
           const std::vector<std::string> keys = {key + "/a", key + "/b", key + "/c"};
           for (const std::string& each : keys) direct().put_object(each, "x");
           EXPECT_EQ(client.list_keys(key + "/"), keys);
         }},
        {"put", "PUT", "{key}", false,
         [this](S3Client& client, const std::string& key) {
           client.put_object(key, small_);
           EXPECT_TRUE(direct().get_object(key) == small_);
         }},
        {"upload", "PUT", "{key}", false,
         [this](S3Client& client, const std::string& key) {
           client.upload_file(file_with(small_), key);
           EXPECT_TRUE(direct().get_object(key) == small_);
           // What reached the proxy last is the whole file, sent again from its start.
           EXPECT_TRUE(proxy_.requests().back().body == small_);
         }},
        {"initiate", "POST", "?uploads", false,
         [this](S3Client& client, const std::string& key) {
           // The file is larger than one part, so the upload begins with a POST that asks for an
           // upload ID; that request meets the fault.
           client.upload_file(file_with(large_), key);
           EXPECT_TRUE(direct().get_object(key) == large_);
         }},
        {"part", "PUT", "partNumber=2", true,
         [this](S3Client& client, const std::string& key) {
           client.upload_file(file_with(large_), key);
           EXPECT_TRUE(direct().get_object(key) == large_);
           // The requests of the earlier "initiate" operation are in this list too. They sent the
           // same bytes as their second part, so the check holds for them as well.
           for (const SeenRequest& request : proxy_.requests()) {
             if (request.target.find("partNumber=2") != std::string::npos) {
               // Everything from offset 65536 on, the 10000 bytes of the last part.
               EXPECT_TRUE(request.body == large_.substr(part_size)) << "a part is sent whole on every attempt";
             }
           }
         }},
        {"complete", "POST", "uploadId=", true,
         [this](S3Client& client, const std::string& key) {
           // The PUT requests of the parts carry an upload ID too; the method POST is what singles
           // out the completing request.
           client.upload_file(file_with(large_), key);
           EXPECT_TRUE(direct().get_object(key) == large_);
         }},
        {"download", "GET", "{key}", true,
         [this](S3Client& client, const std::string& key) {
           direct().put_object(key, small_);
           const std::filesystem::path file = folder_.path() / "downloaded.bin";
           client.download_file(key, file, folder_.path());
           EXPECT_TRUE(testing::read_file(file) == small_) << "no bytes of the broken attempt are kept";
         }},
        {"delete", "DELETE", "{key}", false,
         [](S3Client& client, const std::string& key) {
           // Stored directly, so the DELETE is the only request of this operation that the proxy
           // sees.
           direct().put_object(key, "x");
           client.delete_object(key);
           EXPECT_THROW(direct().get_object(key), NoSuchKey);
         }},
    };
  }

  std::string target_of(const Operation& operation, const std::string& key) const {
    const std::string target = operation.target;
    // A key made by key() can be searched for in a target as it is, since it holds only characters
    // that need no percent-encoding.
    return target == "{key}" ? key : target;
  }
};

// A fault that a second attempt gets past, with the bounds, both included, for the single wait it
// may cost.
struct PassingFault {
  const char* name;
  Fault fault;
  bool stalls;  // costs a data time-out per operation: tried on the operations that stream a body
  milliseconds shortest_wait, longest_wait;
  // Lets GoogleTest print the case by its name instead of the bytes of the struct.
  friend void PrintTo(const PassingFault& test_case, std::ostream* out) { *out << test_case.name; }
};

class PassingFaultTest : public Operations, public ::testing::WithParamInterface<PassingFault> {};

TEST_P(PassingFaultTest, IsAskedAgainOnceAndTheOperationComesOutWhole) {
  const PassingFault& passing = GetParam();
  for (const Operation& operation : operations()) {
    // A stall lasts until the data time-out of one second, so it is tried just on the operations
    // marked for it.
    if (passing.stalls && !operation.streams_a_body) continue;
    SCOPED_TRACE(operation.name);
    const std::string key = this->key(operation.name);
    // Counted beforehand because the proxy keeps the requests of earlier operations, and some of
    // those match as well: "initiate" has already sent a "partNumber=2" when "part" begins.
    const std::size_t faulted_before = seen(operation.method, target_of(operation, key));
    // Empties the waits of the operation before, so that the size checked below belongs to this
    // one.
    waits_.clear();
    proxy_.arm(operation.method, target_of(operation, key), passing.fault);
    S3Client client(settings());
    operation.run(client, key);
    const std::vector<milliseconds> spent = waits();
    // Exactly one wait means one failed attempt and one that succeeded. The assertion has to stop
    // the test, since the next lines read the first element.
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_GE(spent[0], passing.shortest_wait);
    EXPECT_LE(spent[0], passing.longest_wait);
    // A refused connection never reaches the proxy: the request arrives once.
    const std::size_t attempts = passing.fault.kind == FaultKind::refused ? 1 : 2;
    EXPECT_GE(seen(operation.method, target_of(operation, key)) - faulted_before, attempts);
  }
}

// Without a code the reply carries only its status, as a gateway's might; the third argument is
// the wait the store asks for, in seconds.
Fault reply(int status, const char* code = "", const char* retry_after = "") {
  return Fault{FaultKind::reply, status, code, retry_after};
}

Fault fault(FaultKind kind) { return Fault{kind, 0, "", ""}; }

// The middle wait of 200 ms, less or more a quarter.
const milliseconds first_shortest{150}, first_longest{250};

// Not the status alone decides: a 400 with the code RequestTimeout is asked again, while other 400
// replies are among the lasting faults. The reply asking for 2 seconds lies above the band of the
// first back-off, so the wait must be exactly 2000 ms.
INSTANTIATE_TEST_SUITE_P(
    Faults, PassingFaultTest,
    ::testing::Values(
        PassingFault{"InternalError500", reply(500, "InternalError"), false, first_shortest, first_longest},
        PassingFault{"BadGateway502", reply(502), false, first_shortest, first_longest},
        PassingFault{"SlowDown503", reply(503, "SlowDown"), false, first_shortest, first_longest},
        PassingFault{"GatewayTimeout504", reply(504), false, first_shortest, first_longest},
        PassingFault{"RequestTimeout400", reply(400, "RequestTimeout"), false, first_shortest, first_longest},
        PassingFault{"SlowDownAskingForTwoSeconds", reply(503, "SlowDown", "2"), false, milliseconds(2000),
                     milliseconds(2000)},
        PassingFault{"BodyBrokenOff", fault(FaultKind::broken_body), false, first_shortest, first_longest},
        PassingFault{"ConnectionRefused", fault(FaultKind::refused), false, first_shortest, first_longest},
        PassingFault{"StallBeforeTheReply", fault(FaultKind::stall), true, first_shortest, first_longest},
        PassingFault{"StallInTheBody", fault(FaultKind::stall_mid_body), true, first_shortest, first_longest}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal that another attempt would not change, with the full text that the error must carry.
struct LastingFault {
  const char* name;
  Fault fault;
  std::string text;
  friend void PrintTo(const LastingFault& test_case, std::ostream* out) { *out << test_case.name; }
};

class LastingFaultTest : public Operations, public ::testing::WithParamInterface<LastingFault> {};

// Arms one refusal per operation, so a client that did ask again would get through to the server
// and succeed, which the test reports as a failure.
TEST_P(LastingFaultTest, IsNeverAskedAgain) {
  const LastingFault& lasting = GetParam();
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    const std::string key = this->key(operation.name);
    waits_.clear();
    proxy_.arm(operation.method, target_of(operation, key), lasting.fault);
    // The requests of earlier operations are taken off, so the difference of 1 below stands for
    // this attempt alone.
    const std::size_t before = seen(operation.method, target_of(operation, key));
    S3Client client(settings());
    try {
      operation.run(client, key);
      ADD_FAILURE() << "the operation succeeded";
    } catch (const StorageError& error) {
      EXPECT_EQ(error.what(), lasting.text);
      // The text and this flag together show that the refusal reached the caller as the store's
      // answer, not as a fault of the connection.
      EXPECT_TRUE(error.reported_by_store());
    }
    EXPECT_EQ(seen(operation.method, target_of(operation, key)) - before, 1u);
    EXPECT_TRUE(waits().empty());
  }
}

// The refusals are answered to reading and writing operations alike, so even a PUT may meet
// NoSuchKey. A reply without a code leaves no text of the store to quote, and the error names the
// HTTP status instead.
INSTANTIATE_TEST_SUITE_P(
    Faults, LastingFaultTest,
    ::testing::Values(
        LastingFault{"AccessDenied403", reply(403, "AccessDenied"), "AccessDenied: Injected AccessDenied"},
        LastingFault{"SignatureDoesNotMatch403", reply(403, "SignatureDoesNotMatch"),
                     "SignatureDoesNotMatch: Injected SignatureDoesNotMatch"},
        LastingFault{"NoSuchKey404", reply(404, "NoSuchKey"), "NoSuchKey: Injected NoSuchKey"},
        LastingFault{"InvalidArgument400", reply(400, "InvalidArgument"), "InvalidArgument: Injected InvalidArgument"},
        LastingFault{"BadRequestWithoutBody400", reply(400), "The store answered with HTTP status 400"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RetryFixture, ThreeAttemptsInAllWithALongerWaitBeforeTheThird) {
  const std::string key = this->key("get");
  direct().put_object(key, "the object");
  S3Client client(settings());

  // The last argument arms the fault for two requests, so the third attempt is the first to reach
  // the server.
  proxy_.arm("GET", key, reply(500, "InternalError"), 2);
  EXPECT_EQ(client.get_object(key), "the object");
  std::vector<milliseconds> spent = waits();
  ASSERT_EQ(spent.size(), 2u);
  EXPECT_TRUE(spent[0] >= first_shortest && spent[0] <= first_longest) << spent[0].count();
  // After the second failure the middle wait is 800 ms, and a quarter less or more gives 600 to
  // 1000.
  EXPECT_TRUE(spent[1] >= milliseconds(600) && spent[1] <= milliseconds(1000)) << spent[1].count();

  waits_.clear();
  // Three faults use up all the attempts, so the error of the last one must come out.
  proxy_.arm("GET", key, reply(503, "SlowDown"), 3);
  try {
    client.get_object(key);
    FAIL() << "the third failure was not the end";
  } catch (const StorageError& error) {
    EXPECT_STREQ(error.what(), "SlowDown: Injected SlowDown");
  }
  // There is no wait after the third failure, since no attempt follows it.
  EXPECT_EQ(waits().size(), 2u);
  // Three requests from the call that succeeded and three from the one that failed; a fourth
  // attempt would make it 7.
  EXPECT_EQ(seen("GET", key), 6u);
}

}  // namespace
}  // namespace parvela::storage
