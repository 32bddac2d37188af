// Form encoding, the ampersand escape and how a call's URL and arguments
// become a request and a save name.
#include <gtest/gtest.h>

#include "plugins/inet/form_encoding.h"
#include "plugins/inet/http_target.h"
#include "plugins/inet/transfer_settings.h"

namespace netora {
namespace {

TEST(FormEncode, KeepsSafeBytesAndEscapesTheRest) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"abcXYZ019*-.@_", "abcXYZ019*-.@_"},
      {"a b", "a+b"},
      {"name=value", "name=value"},
      {"a=1&b=2", "a=1&b=2"},
      {"a=x&&y", "a=x%26y"},          // a doubled ampersand is one literal
      {"a=1=2", "a=1%3D2"},           // '=' inside a value
      {"a&b=1", "a%26b=1"},           // '&' inside a name
      {"a&&b=1", "a%26%26b=1"},       // ... even doubled: only a value knows "&&"
      {"a=1&&&b=2", "a=1%26&b=2"},    // a literal, then the next pair
      {"q=\x93\xfa\x96\x7b", "q=%93%FA%96%7B"},  // CP932 bytes, capital hex
      {"p=100%/~+", "p=100%25%2F%7E%2B"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formEncode(c.in), c.out) << c.in;
}

TEST(RepAmp, DoublesAmpersandsSoThatTheyArriveAsLiterals) {
  EXPECT_EQ(repAmp("Tom & Jerry"), "Tom && Jerry");
  EXPECT_EQ(formEncode("title=" + repAmp("Tom & Jerry") + "&n=1"), "title=Tom+%26+Jerry&n=1");
}

TEST(RepAmp, StopsAtTheOutputLimit) {
  EXPECT_EQ(repAmp(std::string(20000, 'x')).size(), kRepAmpLimit);
  const std::string amps = repAmp(std::string(9000, '&'));
  EXPECT_GE(amps.size(), kRepAmpLimit);
  EXPECT_LE(amps.size(), kRepAmpLimit + 1);
}

TEST(SplitUrl, SchemeServerAndPath) {
  struct Case {
    const char* url;
    bool tls;
    const char* server;
    const char* path;
  } cases[] = {
      {"http://www.example.jp/a/b.htm", false, "www.example.jp", "/a/b.htm"},
      {"HTTP://host:8080/x?y=1", false, "host:8080", "/x?y=1"},
      {"host/path/", false, "host", "/path/"},
      {"https://secure.example/", true, "secure.example", "/"},
      {"http://host", false, "host", ""},
      {"http:///nohost", false, "", "/nohost"},
  };
  for (const Case& c : cases) {
    const UrlParts p = splitUrl(c.url);
    EXPECT_EQ(p.tls, c.tls) << c.url;
    EXPECT_EQ(p.server, c.server) << c.url;
    EXPECT_EQ(p.path, c.path) << c.url;
  }
}

TEST(HttpTarget, RequestAndSaveRules) {
  struct Case {
    const char* url;
    const char* post;
    const char* local;
    const char* object;
    bool post_;
    bool form;
    const char* saveName;
    bool mustSave;
  } cases[] = {
      // a directory URL into a directory: default.htm, text while short
      {"http://h/", "", "C:\\WEB\\", "/", false, false, "C:\\WEB\\default.htm", false},
      {"http://h", "", "", "/", false, false, "default.htm", false},
      {"http://h/docs/readme.txt", "", "out/", "/docs/readme.txt", false, false, "out/readme.txt", false},
      // anything not .txt/.htm/.html is always saved
      {"http://h/img/logo.png", "", "", "/img/logo.png", false, false, "logo.png", true},
      {"http://h/page.HTML", "", "", "/page.HTML", false, false, "page.HTML", false},
      // an explicit file name is always saved
      {"http://h/a.htm", "", "/tmp/x/saved.txt", "/a.htm", false, false, "/tmp/x/saved.txt", true},
      // a query without post data is a form GET with the query encoded
      {"http://h/cgi/find.cgi?k=a b", "", "", "/cgi/find.cgi?k=a+b", false, true, "find.htm", false},
      {"http://h/find?k=1", "", "", "/find?k=1", false, true, "find.htm", false},
      // with post data the query is dropped
      {"http://h/post.asp?drop=1", "a=1", "", "/post.asp", true, true, "post.htm", false},
      {"http://h/index.html", "a=1", "", "/index.html", true, true, "index.html.htm", false},
  };
  for (const Case& c : cases) {
    const HttpTarget t = makeHttpTarget(c.url, c.post, c.local);
    EXPECT_EQ(t.objectName, c.object) << c.url;
    EXPECT_EQ(t.post, c.post_) << c.url;
    EXPECT_EQ(t.isForm, c.form) << c.url;
    EXPECT_EQ(t.saveName, c.saveName) << c.url;
    EXPECT_EQ(t.mustSave, c.mustSave) << c.url;
  }
}

TEST(ProxyText, PlainOrPerScheme) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* proxy;
  } cases[] = {
      {"proxy:8080", "http", "proxy:8080"},
      {"proxy:8080", "ftp", "proxy:8080"},
      {"http=web:80 ftp=files:21", "ftp", "files:21"},
      {"http=web:80;ftp=files:21", "http", "web:80"},
      {"http=web:80", "https", "web:80"},
      {"http=web:80", "ftp", ""},
      {"", "http", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(proxyFor(c.text, c.scheme), c.proxy) << c.text << " " << c.scheme;
}

}  // namespace
}  // namespace netora
