// The real web client against a local cpp-httplib server on loopback, and the scripted client.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_web_client.h"
#include "platform/net/scripted_web_client.h"

namespace eng {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// ---- a minimal PNG encoder (stored deflate blocks), so tests own their image bytes ----

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void putBe32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

std::string pngChunk(const std::string& type, const std::string& data) {
  std::string out;
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  out += type + data;
  putBe32(out, crc32(type + data));
  return out;
}

std::string encodePng(const Bitmap& bmp) {
  std::string raw;  // filter byte 0 (none) before every row
  for (int y = 0; y < bmp.height; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(bmp.pixel(0, y)), static_cast<std::size_t>(bmp.width) * 4);
  }
  std::string z = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n >= raw.size();
    z.push_back(last ? '\x01' : '\x00');
    z.push_back(static_cast<char>(n & 0xff));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xff));
    z.push_back(static_cast<char>((~n >> 8) & 0xff));
    z.append(raw, pos, n);
    if (last) break;
  }
  putBe32(z, (b << 16) | a);

  std::string ihdr;
  putBe32(ihdr, static_cast<std::uint32_t>(bmp.width));
  putBe32(ihdr, static_cast<std::uint32_t>(bmp.height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", z) +
         pngChunk("IEND", "");
}

// 3x2 pixels, every one different, alpha included, so a channel swap or a row mix-up shows.
Bitmap testBitmap() {
  Bitmap bmp(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = bmp.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(40 * x + 10);
      p[1] = static_cast<std::uint8_t>(100 * y + 20);
      p[2] = static_cast<std::uint8_t>(200 - 30 * x);
      p[3] = static_cast<std::uint8_t>(255 - 60 * (x + y));
    }
  }
  return bmp;
}

// ---- a local HTTP/1.1 server on loopback, every reply closes the connection ----

constexpr std::size_t kCap = 64 * 1024;
constexpr long kTotalTimeoutMs = 300;

class TestServer {
 public:
  TestServer() {
    // One request per connection, so a transfer never waits behind another on a reused socket.
    server_.set_keep_alive_max_count(1);
    // This cpp-httplib listens with a backlog of 5, and the tests open a dozen connections at
    // once: a connection dropped from a full queue is retried only after a second, long past the
    // client's timeout. Listening again on the bound socket raises the backlog.
    server_.set_socket_options([this](socket_t fd) {
      httplib::default_socket_options(fd);
      listenFd_ = fd;
    });
    addRoutes();
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0 || ::listen(listenFd_, SOMAXCONN) != 0) {
      ADD_FAILURE() << "test server could not listen";
      return;
    }
    listener_ = std::thread([this] {
      if (!server_.listen_after_bind()) ADD_FAILURE() << "test server stopped accepting";
      listenerDone_ = true;
    });
    // stop() does nothing until the accept loop runs, so wait for it before any test can end.
    while (!server_.is_running() && !listenerDone_) std::this_thread::sleep_for(1ms);
  }

  ~TestServer() {
    stopping_ = true;  // long handlers watch this, so stop() does not wait out their delay
    if (listener_.joinable()) {
      server_.stop();
      listener_.join();
    }
  }

  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void addRoutes() {
    using Req = httplib::Request;
    using Res = httplib::Response;
    server_.Get("/text", [](const Req&, Res& res) { res.set_content("hello from the web", "text/plain"); });
    server_.Get("/image.png",
                [](const Req&, Res& res) { res.set_content(encodePng(testBitmap()), "image/png"); });
    server_.Get("/not-an-image",
                [](const Req&, Res& res) { res.set_content("this is text, not pixels", "text/plain"); });
    server_.Get("/redirect", [](const Req&, Res& res) { res.set_redirect("/text"); });
    server_.Get("/loop", [](const Req&, Res& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const Req&, Res& res) { res.set_redirect("file:///etc/hostname"); });
    server_.Get("/slow", [this](const Req&, Res& res) {
      // Far longer than the client's total timeout; gives up early when the server stops.
      for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("too late", "text/plain");
    });
    server_.Get("/big-chunked", [](const Req&, Res& res) {
      // 1 MiB with no announced length: only the client's running count can stop it.
      const auto provide = [](std::size_t offset, httplib::DataSink& sink) {
        constexpr std::size_t kPiece = 16 * 1024;
        if (offset >= 64 * kPiece) {
          sink.done();
          return true;
        }
        const std::string piece(kPiece, 'x');
        return sink.write(piece.data(), piece.size());  // false once the client has hung up
      };
      res.set_chunked_content_provider("application/octet-stream", provide);
    });
    server_.Get("/big-announced", [](const Req&, Res& res) {
      res.set_content(std::string(kCap + 1, 'y'), "application/octet-stream");
    });
    server_.Get("/exactly-cap", [](const Req&, Res& res) {
      res.set_content(std::string(kCap, 'z'), "application/octet-stream");
    });
    server_.set_error_handler([](const Req&, Res& res) {
      if (res.status == 404) res.set_content("no such page", "text/plain");
    });
  }

  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listenerDone_{false};
  int listenFd_{-1};
  int port_{0};
  std::thread listener_;
};

// A port nothing listens on: bound once to learn a free number, then released.
int refusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

WebSettings testSettings() {
  WebSettings s;
  s.connectTimeoutMs = 2000;
  s.totalTimeoutMs = kTotalTimeoutMs;
  s.maxBodyBytes = kCap;
  return s;
}

// Pumps like a frame loop until `done` or a generous deadline. No single pump may take long:
// that is the client's promise never to hold up a frame (a bound, not a speed measurement).
void pumpUntil(WebClient& client, const std::function<bool()>& done) {
  const auto deadline = Clock::now() + 10s;
  auto longest = Clock::duration::zero();
  while (!done() && Clock::now() < deadline) {
    const auto before = Clock::now();
    client.pump();
    longest = std::max(longest, Clock::now() - before);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(done()) << "requests did not finish before the deadline";
  EXPECT_LT(longest, 50ms) << "a single pump() blocked for "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
}

class WebClientCurl : public ::testing::Test {
 protected:
  TestServer server;
  CurlWebClient client{testSettings()};
};

struct Case {
  std::string name;
  std::string url;  // a path on the test server, or a full URL
  WebKind kind;
  bool ok;
  long status;
  std::string error;  // exact text; empty when ok or when only `errorHas` is known
  std::string errorHas;
  std::string body;
};

TEST_F(WebClientCurl, RequestsInFlightTogetherEachEndWithTheirOwnOutcome) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/text";
  const std::string capText = "body larger than " + std::to_string(kCap) + " bytes";
  const std::vector<Case> cases = {
      {"text", "/text", WebKind::Text, true, 200, "", "", "hello from the web"},
      {"redirect followed", "/redirect", WebKind::Text, true, 200, "", "", "hello from the web"},
      {"body exactly at the cap", "/exactly-cap", WebKind::Text, true, 200, "", "", std::string(kCap, 'z')},
      {"not found", "/missing", WebKind::Text, false, 404, "HTTP 404", "", "no such page"},
      {"image that is not one", "/not-an-image", WebKind::Image, false, 200, "could not decode image", "", ""},
      {"chunked body over the cap", "/big-chunked", WebKind::Text, false, 200, capText, "", ""},
      {"announced body over the cap", "/big-announced", WebKind::Text, false, 200, capText, "", ""},
      {"slower than the total timeout", "/slow", WebKind::Text, false, 0, "", "timed out", ""},
      {"redirect to a file", "/to-file", WebKind::Text, false, 302, "", "file", ""},
      {"endless redirects", "/loop", WebKind::Text, false, 302, "", "redirect", ""},
      {"file url asked directly", "file:///etc/hostname", WebKind::Text, false, 0, "", "file", ""},
      {"nobody listening", refused, WebKind::Text, false, 0, "", "connect", ""},
  };

  std::map<std::string, std::vector<WebResponse>> got;
  for (const Case& c : cases) {
    const std::string url = c.url.front() == '/' ? server.url(c.url) : c.url;
    client.get(url, c.kind, [&got, name = c.name](const WebResponse& r) { got[name].push_back(r); });
  }
  EXPECT_EQ(client.pending(), cases.size());
  EXPECT_TRUE(got.empty()) << "callbacks must wait for pump()";

  pumpUntil(client, [&] { return client.pending() == 0; });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(got[c.name].size(), 1u) << "callback must run exactly once";
    const WebResponse& r = got[c.name][0];
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    if (c.ok) { EXPECT_EQ(r.error, ""); }
    if (!c.error.empty()) { EXPECT_EQ(r.error, c.error); }
    if (!c.errorHas.empty()) { EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error; }
    if (!c.ok) { EXPECT_FALSE(r.error.empty()); }
    if (!c.body.empty()) { EXPECT_EQ(r.body, c.body); }
    EXPECT_EQ(r.image, nullptr);
  }
}

TEST_F(WebClientCurl, ImageArrivesDecodedAtItsPixelSize) {
  std::vector<WebResponse> got;
  client.get(server.url("/image.png"), WebKind::Image, [&](const WebResponse& r) { got.push_back(r); });
  pumpUntil(client, [&] { return !got.empty(); });

  ASSERT_EQ(got.size(), 1u);
  const WebResponse& r = got[0];
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_NE(r.image, nullptr);
  const Bitmap want = testBitmap();
  EXPECT_EQ(r.image->bitmap.width, want.width);
  EXPECT_EQ(r.image->bitmap.height, want.height);
  EXPECT_EQ(r.image->bitmap.rgba, want.rgba);
  EXPECT_FLOAT_EQ(r.image->nativeWidth, 3.0f);
  EXPECT_FLOAT_EQ(r.image->nativeHeight, 2.0f);
  EXPECT_EQ(r.body, encodePng(want)) << "the raw bytes stay available";
}

TEST_F(WebClientCurl, CancelledRequestNeverCallsBack) {
  int slowCalls = 0;
  int textCalls = 0;
  const RequestId slow = client.get(server.url("/slow"), WebKind::Text, [&](const WebResponse&) { ++slowCalls; });
  const RequestId text = client.get(server.url("/text"), WebKind::Text, [&](const WebResponse&) { ++textCalls; });
  client.pump();
  client.cancel(slow);
  EXPECT_EQ(client.pending(), textCalls == 0 ? 1u : 0u);
  pumpUntil(client, [&] { return client.pending() == 0; });
  // Long enough for the slow request to have timed out, had it not been dropped.
  const auto until = Clock::now() + std::chrono::milliseconds(kTotalTimeoutMs + 200);
  while (Clock::now() < until) {
    client.pump();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(slowCalls, 0);
  EXPECT_EQ(textCalls, 1);
  client.cancel(text);  // already finished: harmless
  client.cancel(12345);
}

TEST_F(WebClientCurl, CallbackMayStartAndCancelRequests) {
  // A 1 ms budget makes both requests end almost together, usually in the same pump. Whichever
  // callback runs first cancels the other (finished alongside it or still in flight, it must
  // not call back) and starts a follow-up, which must run on a later pump.
  WebSettings quick = testSettings();
  quick.totalTimeoutMs = 1;
  CurlWebClient c{quick};
  std::vector<std::string> order;
  int followUps = 0;
  RequestId a = 0, b = 0;
  auto onDone = [&](const std::string& name) {
    return [&, name](const WebResponse&) {
      order.push_back(name);
      c.cancel(name == "a" ? b : a);
      c.get(server.url("/text"), WebKind::Text, [&](const WebResponse&) { ++followUps; });
      EXPECT_EQ(followUps, 0) << "a request started from a callback must not finish inside it";
    };
  };
  a = c.get(server.url("/slow"), WebKind::Text, onDone("a"));
  b = c.get(server.url("/slow"), WebKind::Text, onDone("b"));
  pumpUntil(c, [&] { return c.pending() == 0; });
  EXPECT_EQ(order.size(), 1u) << "the cancelled sibling must not call back";
  EXPECT_EQ(followUps, 1);
}

TEST_F(WebClientCurl, DestroyingTheClientWithTransfersInFlightIsSilent) {
  int calls = 0;
  {
    CurlWebClient c{testSettings()};
    c.get(server.url("/slow"), WebKind::Text, [&](const WebResponse&) { ++calls; });
    c.get(server.url("/slow"), WebKind::Text, [&](const WebResponse&) { ++calls; });
    for (int i = 0; i < 5; ++i) {
      c.pump();
      std::this_thread::sleep_for(2ms);
    }
  }
  EXPECT_EQ(calls, 0);
}

TEST(WebDecodeImage, RejectsBytesThatAreNotAnImage) {
  EXPECT_EQ(decodeImage("", "empty"), nullptr);
  EXPECT_EQ(decodeImage("plain words", "words"), nullptr);
  std::string truncated = encodePng(testBitmap());
  truncated.resize(truncated.size() / 2);
  EXPECT_EQ(decodeImage(truncated, "half"), nullptr);
  const ImageRef img = decodeImage(encodePng(testBitmap()), "whole");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->name, "whole");
  EXPECT_EQ(img->bitmap.rgba, testBitmap().rgba);
}

// ---- the scripted client ----

TEST(WebScriptedClient, RepliesOnTheNextPumpFromItsTable) {
  ScriptedWebClient web;
  web.reply("https://a.test/feed", "feed text");
  web.fail("https://a.test/gone", "HTTP 410", 410);
  web.replyImage("https://a.test/pic", makeImage("pic", Bitmap(2, 2)));
  web.reply("https://a.test/png", encodePng(testBitmap()));

  std::map<std::string, WebResponse> got;
  auto keep = [&](const WebResponse& r) { got[r.url] = r; };
  web.get("https://a.test/feed", WebKind::Text, keep);
  web.get("https://a.test/gone", WebKind::Text, keep);
  web.get("https://a.test/pic", WebKind::Image, keep);
  web.get("https://a.test/png", WebKind::Image, keep);
  web.get("https://a.test/unknown", WebKind::Text, keep);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(web.pending(), 5u);

  web.pump();
  EXPECT_EQ(web.pending(), 0u);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(got["https://a.test/feed"].ok);
  EXPECT_EQ(got["https://a.test/feed"].body, "feed text");
  EXPECT_FALSE(got["https://a.test/gone"].ok);
  EXPECT_EQ(got["https://a.test/gone"].status, 410);
  EXPECT_EQ(got["https://a.test/gone"].error, "HTTP 410");
  ASSERT_NE(got["https://a.test/pic"].image, nullptr);
  EXPECT_EQ(got["https://a.test/pic"].image->bitmap.width, 2);
  ASSERT_NE(got["https://a.test/png"].image, nullptr) << "image bytes given as text are decoded";
  EXPECT_EQ(got["https://a.test/png"].image->bitmap.rgba, testBitmap().rgba);
  EXPECT_FALSE(got["https://a.test/unknown"].ok);
  EXPECT_EQ(got["https://a.test/unknown"].error, "no scripted reply");
  EXPECT_EQ(web.requested(), (std::vector<std::string>{"https://a.test/feed", "https://a.test/gone",
                                                        "https://a.test/pic", "https://a.test/png",
                                                        "https://a.test/unknown"}));
}

TEST(WebScriptedClient, HoldCancelAndRequestsFromCallbacks) {
  ScriptedWebClient web;
  web.reply("u1", "one");
  web.reply("u2", "two");
  std::vector<std::string> seen;
  RequestId second = 0;
  web.hold(true);
  web.get("u1", WebKind::Text, [&](const WebResponse& r) {
    seen.push_back(r.body);
    web.cancel(second);  // queued in the same batch: must not be answered
    web.get("u2", WebKind::Text, [&](const WebResponse& r2) { seen.push_back("later " + r2.body); });
  });
  second = web.get("u2", WebKind::Text, [&](const WebResponse& r) { seen.push_back(r.body); });

  web.pump();
  EXPECT_TRUE(seen.empty()) << "held requests stay pending";
  EXPECT_EQ(web.pending(), 2u);

  web.release();
  web.pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"one"}));
  EXPECT_EQ(web.pending(), 1u) << "a request made from a callback waits for the next pump";
  web.pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "later two"}));
  web.pump();
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace eng
