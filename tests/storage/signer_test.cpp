// Requests signed by libcurl's signer, checked against the signature AWS
// publishes for its S3 GET example and, for the keys and queries the program
// sends, against the tests' own signer built from the published algorithm.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "http/http_client.h"
#include "sigv4_reference.h"
#include "storage/s3_client.h"
#include "support/capture_server.h"
#include "support/temp_folder.h"

namespace parvela::storage {
namespace {

using testing::CapturedRequest;
using testing::CaptureServer;
using testing::reference_signature;
using testing::uri_encode;

constexpr char example_access_key[] = "AKIAIOSFODNN7EXAMPLE";
constexpr char example_secret_key[] = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
constexpr char empty_payload_hash[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr char published_signature[] = "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41";

// One field ("Credential", "SignedHeaders", "Signature") of an Authorization value.
std::string authorization_field(const std::string& authorization, const std::string& name) {
  const std::size_t start = authorization.find(name + "=");
  if (start == std::string::npos) return "";
  const std::size_t value = start + name.size() + 1;
  return authorization.substr(value, authorization.find(',', value) - value);
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

// The signature the store would compute for the captured request.
std::string expected_signature(const CapturedRequest& request, const std::string& region, const std::string& secret) {
  testing::CanonicalRequest canonical{request.method, request.path(), "", {}, request.header("x-amz-content-sha256")};
  std::vector<std::string> query = split(request.query(), '&');
  std::sort(query.begin(), query.end());
  for (const std::string& parameter : query) canonical.query += (canonical.query.empty() ? "" : "&") + parameter;
  for (const std::string& name : split(authorization_field(request.header("Authorization"), "SignedHeaders"), ';')) {
    canonical.headers.emplace_back(name, request.header(name));
  }
  return reference_signature(canonical, request.header("x-amz-date"), region, secret);
}

void answer_ok(const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); }

TEST(PublishedExampleTest, TheReferenceSignerGivesThePublishedSignature) {
  const testing::CanonicalRequest example{"GET",
                                          "/test.txt",
                                          "",
                                          {{"host", "examplebucket.s3.amazonaws.com"},
                                           {"range", "bytes=0-9"},
                                           {"x-amz-content-sha256", empty_payload_hash},
                                           {"x-amz-date", "20130524T000000Z"}},
                                          empty_payload_hash};
  EXPECT_EQ(reference_signature(example, "20130524T000000Z", "us-east-1", example_secret_key), published_signature);
}

TEST(PublishedExampleTest, LibcurlReproducesTheGetObjectExampleWithTheDateFixed) {
  CaptureServer server(answer_ok);
  http::Request request;
  request.address = server.endpoint() + "/test.txt";
  request.headers = {"Host: examplebucket.s3.amazonaws.com", "Range: bytes=0-9", "x-amz-date: 20130524T000000Z",
                     std::string("x-amz-content-sha256: ") + empty_payload_hash};
  request.signature = http::AwsSignature{"aws:amz:us-east-1:s3", example_access_key, example_secret_key};
  EXPECT_EQ(http::send(request, {}).status, 206);  // the range was served

  const std::string authorization = server.requests().at(0).header("Authorization");
  EXPECT_TRUE(authorization.starts_with("AWS4-HMAC-SHA256 ")) << authorization;
  EXPECT_EQ(authorization_field(authorization, "Credential"),
            "AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request");
  EXPECT_EQ(authorization_field(authorization, "SignedHeaders"), "host;range;x-amz-content-sha256;x-amz-date");
  EXPECT_EQ(authorization_field(authorization, "Signature"), published_signature);
}

S3Settings example_settings(const CaptureServer& server) {
  S3Settings settings;
  settings.endpoint = server.endpoint();
  settings.bucket = "examplebucket";
  settings.access_key = example_access_key;
  settings.secret_key = example_secret_key;
  settings.retry.pause = [](std::chrono::milliseconds) {};
  return settings;
}

void expect_signed_as_published(const CapturedRequest& request) {
  const std::string authorization = request.header("Authorization");
  const std::vector<std::string> signed_headers = split(authorization_field(authorization, "SignedHeaders"), ';');
  for (const char* name : {"host", "x-amz-content-sha256", "x-amz-date"}) {
    EXPECT_NE(std::find(signed_headers.begin(), signed_headers.end(), name), signed_headers.end()) << name;
  }
  EXPECT_TRUE(authorization_field(authorization, "Credential").ends_with("/ap-northeast-2/s3/aws4_request"));
  EXPECT_EQ(authorization_field(authorization, "Signature"),
            expected_signature(request, "ap-northeast-2", example_secret_key))
      << request.method << " " << request.target;
}

struct KeyCase {
  const char* name;
  const char* key;
};

class SignedKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The path is the key encoded once, sent as it is (no "./" or "../" removed),
// and the signature covers exactly that path.
TEST_P(SignedKeyTest, IsSentEncodedOnceAndSignedOverThatPath) {
  CaptureServer server(answer_ok);
  S3Client client(example_settings(server));
  EXPECT_EQ(client.get_object(GetParam().key), "x");
  const CapturedRequest request = server.requests().at(0);
  EXPECT_EQ(request.path(), "/examplebucket/" + uri_encode(GetParam().key, true));
  EXPECT_EQ(request.header("x-amz-content-sha256"), empty_payload_hash);
  expect_signed_as_published(request);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SignedKeyTest,
    ::testing::Values(KeyCase{"Korean", "update/데모부동산/강남역.xlsx"}, KeyCase{"Spaces", "update/a b/c  d.txt"},
                      KeyCase{"Parentheses", "new/(nam)new12.01.xlsx"},
                      KeyCase{"SavedCondition",
                              "update/데모부동산/12.01[강남역 #1]100~300만원30~50평-99~99층3`200briefing.txt"},
                      KeyCase{"HashPercentPlus", "update/x/a#b%20c+d.txt"},
                      KeyCase{"DotSegments", "update/./x/../y.txt"}, KeyCase{"LeadingDotDot", "../escape.txt"},
                      KeyCase{"FolderMarker", "update/데모부동산/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignedQueryTest, ListingPagesGoInCanonicalOrderWithTheTokenEncoded) {
  const std::string token = "tok+/=en 한";
  CaptureServer server([&](const httplib::Request& request, httplib::Response& response) {
    const bool first = !request.has_param("continuation-token");
    response.set_content(std::string("<ListBucketResult><IsTruncated>") + (first ? "true" : "false") +
                             "</IsTruncated><NextContinuationToken>" + token +
                             "</NextContinuationToken><Contents><Key>" + (first ? "b" : "a") +
                             "</Key></Contents></ListBucketResult>",
                         "application/xml");
  });
  S3Client client(example_settings(server));
  const std::string prefix = "update/데모 (부동산)+/";
  EXPECT_EQ(client.list_keys(prefix), (std::vector<std::string>{"a", "b"}));

  const std::vector<CapturedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query(), "list-type=2&prefix=" + uri_encode(prefix, false));
  EXPECT_EQ(requests[1].query(),
            "continuation-token=" + uri_encode(token, false) + "&list-type=2&prefix=" + uri_encode(prefix, false));
  for (const CapturedRequest& request : requests) expect_signed_as_published(request);
}

TEST(SignedBodyTest, AnObjectFromMemoryIsSignedOverItsHashAndAFileAsUnsignedPayload) {
  CaptureServer server(answer_ok);
  S3Client client(example_settings(server));
  client.put_object("update/데모부동산/a b.txt", "조건 내용");
  testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "upload.bin";
  std::ofstream(file, std::ios::binary) << "file bytes";
  client.upload_file(file, "update/데모부동산/(file).txt");
  // A body above 1 MiB makes libcurl wait for "100 Continue"; that header must not break the signature.
  const std::filesystem::path large = folder.path() / "large.bin";
  std::ofstream(large, std::ios::binary) << std::string(3 << 20, 'x');
  client.upload_file(large, "large.bin");

  const std::vector<CapturedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].body.size(), 3u << 20);
  EXPECT_EQ(requests[0].body, "조건 내용");
  EXPECT_EQ(requests[0].header("x-amz-content-sha256"), testing::sha256_hex("조건 내용"));
  EXPECT_EQ(requests[1].body, "file bytes");
  EXPECT_EQ(requests[1].header("x-amz-content-sha256"), "UNSIGNED-PAYLOAD");
  for (const CapturedRequest& request : requests) {
    EXPECT_EQ(request.method, "PUT");
    expect_signed_as_published(request);
  }
}

TEST(SignedBodyTest, EveryStepOfAMultipartUploadIsSignedOverItsCanonicalQuery) {
  CaptureServer server([](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "PUT") {
      response.set_header("ETag", "\"etag-" + request.get_param_value("partNumber") + "\"");
    } else if (request.has_param("uploads")) {
      response.set_content("<InitiateMultipartUploadResult><UploadId>id+/=1</UploadId></InitiateMultipartUploadResult>",
                           "application/xml");
    } else {
      response.set_content("<CompleteMultipartUploadResult/>", "application/xml");
    }
  });
  S3Settings settings = example_settings(server);
  settings.part_size = 4;
  S3Client client(settings);
  testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "large.bin";
  std::ofstream(file, std::ios::binary) << "0123456789";
  client.upload_file(file, "update/데모부동산/(큰 파일).tsv");

  const std::vector<CapturedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].method + " " + requests[0].query(), "POST uploads=");
  EXPECT_EQ(requests[1].query(), "partNumber=1&uploadId=id%2B%2F%3D1");
  EXPECT_EQ(requests[3].body, "89");
  EXPECT_EQ(requests[4].method + " " + requests[4].query(), "POST uploadId=id%2B%2F%3D1");
  EXPECT_NE(requests[4].body.find("<PartNumber>3</PartNumber><ETag>\"etag-3\"</ETag>"), std::string::npos)
      << requests[4].body;
  for (const CapturedRequest& request : requests) expect_signed_as_published(request);
}

TEST(SignedBodyTest, AFailedPartAbortsTheMultipartUpload) {
  CaptureServer server([](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "POST") {
      response.set_content("<InitiateMultipartUploadResult><UploadId>u1</UploadId></InitiateMultipartUploadResult>",
                           "application/xml");
    } else if (request.method == "PUT" && request.get_param_value("partNumber") == "2") {
      response.status = 500;
      response.set_content("<Error><Code>InternalError</Code><Message>Try again.</Message></Error>", "application/xml");
    } else {
      response.set_header("ETag", "\"e\"");
    }
  });
  S3Settings settings = example_settings(server);
  settings.part_size = 4;
  testing::TempFolder folder;
  std::ofstream(folder.path() / "large.bin", std::ios::binary) << "0123456789";
  try {
    S3Client(settings).upload_file(folder.path() / "large.bin", "big.bin");
    FAIL() << "the upload succeeded";
  } catch (const StorageError& error) {
    EXPECT_STREQ(error.what(), "InternalError: Try again.");
    EXPECT_TRUE(error.reported_by_store());
  }
  // The store's fault is asked about three times before the upload gives up.
  const std::vector<CapturedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 6u);
  for (std::size_t attempt = 2; attempt < 5; ++attempt) EXPECT_EQ(requests[attempt].body, "4567");
  EXPECT_EQ(requests[5].method + " " + requests[5].target, "DELETE /examplebucket/big.bin?uploadId=u1");
}

}  // namespace
}  // namespace parvela::storage
