/*
 * Works out from a call's arguments what to request and where the response goes. makeHttpTarget
 * splits the URL, chooses verb and body, and then derives the save name. The order matters: the
 * form flag can change the file name, and the finished save name decides whether a short response
 * must be saved too.
 */
#include "plugins/inet/http_target.h"

#include "plugins/inet/form_encoding.h"
#include "plugins/inet/local_path.h"

namespace netora {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool endsInSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

UrlParts splitUrl(std::string_view url) {
  UrlParts parts;
  if (startsWithNoCase(url, "http://")) {
    url.remove_prefix(7);
  } else if (startsWithNoCase(url, "https://")) {
    url.remove_prefix(8);
    parts.tls = true;
  }
  const std::size_t slash = url.find('/');
  parts.server = std::string(url.substr(0, slash));
  if (slash != std::string_view::npos) parts.path = std::string(url.substr(slash));
  return parts;
}

std::string lastSegment(std::string_view path) {
  const std::string plain = withSlashes(path.substr(0, path.find('?')));
  // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole text is the segment.
  std::string segment = plain.substr(plain.rfind('/') + 1);
  if (segment.empty() || segment == "." || segment == "..") return "default.htm";
  return segment;
}

std::string withHtmExtension(std::string_view name) {
  // "index.php" has its dot four from the end and becomes "index.htm"; "a.html" does not and
  // becomes "a.html.htm".
  if (name.size() >= 4 && name[name.size() - 4] == '.') {
    return std::string(name.substr(0, name.size() - 4)) + ".htm";
  }
  return std::string(name) + ".htm";
}

bool looksLikeText(std::string_view name) {
  return endsWithNoCase(name, ".txt") || endsWithNoCase(name, ".htm") ||
         endsWithNoCase(name, ".html");
}

HttpTarget makeHttpTarget(std::string_view url, std::string_view postData,
                          std::string_view localPath) {
  HttpTarget t;
  t.url = splitUrl(url);
  const std::string& path = t.url.path;

  std::string leaf = lastSegment(path);

  t.post = !postData.empty();
  const std::size_t query = path.find('?');
  if (query == std::string::npos) {
    t.objectName = path;
  } else if (t.post) {
    // A post sends only the path before the '?'; its body comes from postData alone.
    t.objectName = path.substr(0, query);
  } else {
    t.objectName = path.substr(0, query + 1) + formEncode(std::string_view(path).substr(query + 1));
    t.isForm = true;
  }
  if (t.objectName.empty()) t.objectName = "/";
  if (t.post) {
    t.isForm = true;
    t.body = formEncode(postData);
  }

  // Must precede the save name, which is built from this leaf.
  if (t.isForm) leaf = withHtmExtension(leaf);
  if (!localPath.empty() && !endsInSeparator(localPath)) {
    t.saveName = std::string(localPath);
    t.mustSave = true;
  } else {
    t.saveDirectory = std::string(localPath);
    t.saveLeaf = leaf;
    t.saveName = t.saveDirectory + leaf;
  }
  // A URL ending in "report.pdf" is saved however short the response, while "index.htm" may come
  // back as text unless the host named the file.
  if (!looksLikeText(t.saveName)) t.mustSave = true;
  return t;
}

}  // namespace netora
