// What an http_call asks for: the server and object name to request, the
// verb and body, and where (and whether) the response is saved.
#pragma once

#include <string>
#include <string_view>

namespace netora {

struct UrlParts {
  bool tls = false;    // the URL began with "https://"
  std::string server;  // host, optionally with ":port" (and user info)
  std::string path;    // from the first '/' on, query included; may be empty
};

// Skips a leading "http://" or "https://" (any case); the server runs to
// the first '/', the rest is the path.
UrlParts splitUrl(std::string_view url);

struct HttpTarget {
  UrlParts url;
  std::string objectName;  // the encoded request target, never empty
  bool isForm = false;
  bool post = false;
  std::string body;       // encoded post data
  std::string saveName;   // as the host will see it in the text out
  // A save name made from the URL is the host's directory (empty: the
  // current one) and one file name from the URL. Both empty when the host
  // named the file itself.
  std::string saveDirectory;
  std::string saveLeaf;
  bool mustSave = false;  // save even a short response
};

// Builds the request and the saving rules from the call's arguments.
HttpTarget makeHttpTarget(std::string_view url, std::string_view postData,
                          std::string_view localPath);

// The last path segment, after the last '/' or '\' and before '?';
// "default.htm" when it is empty, "." or "..". A '\' that is the second
// byte of a CP932 character does not separate.
std::string lastSegment(std::string_view path);

// A form's save name: a three-letter extension is replaced by ".htm",
// anything else gets ".htm" appended.
std::string withHtmExtension(std::string_view name);

// True when the name ends in ".txt", ".htm" or ".html" (any case).
bool looksLikeText(std::string_view name);

}  // namespace netora
