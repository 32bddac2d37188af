// NETORA's exported functions and its bind table.
#include <cstdint>
#include <cstring>
#include <string>

#include "plugins/bind/bind_table.h"
#include "plugins/bind/host_args.h"
#include "plugins/bind/host_ui.h"
#include "plugins/inet/call_log.h"
#include "plugins/inet/form_encoding.h"
#include "plugins/inet/ftp_calls.h"
#include "plugins/inet/http_call.h"
#include "text/cp932.h"

namespace {

using brimble::numberArgument;
using brimble::textArgument;

netora::FtpCall ftpCall(const char* server, const char* user, const char* password, const char* proxy,
                        const int32_t* flag) {
  netora::FtpCall call;
  call.login = {std::string(textArgument(server)), std::string(textArgument(user)),
                std::string(textArgument(password)), std::string(textArgument(proxy))};
  call.flag = numberArgument(flag);
  return call;
}

// The confirmation box of ftp_del; true for OK.
bool confirmDelete(const std::string& server, const netora::FtpItem& item) {
  std::string text = tabulon::text::utf8ToCp932OrUnchanged(
      item.kind == netora::ItemKind::Directory ? " 下記のディレクトリ内のファイルを全て削除します。\n\n【ホスト名】"
                                               : " 下記のファイルを削除します。\n\n【ホスト名】");
  text += server;
  text += "\n   ";
  text += item.text;
  return brimble::ask(text, tabulon::text::utf8ToCp932OrUnchanged("ＦＴＰファイル削除"), brimble::Icon::Warning,
                      brimble::Buttons::OkCancel, brimble::Answer::Ok) == brimble::Answer::Ok;
}

int32_t g_ftpGetResult = 0;
int32_t g_ftpPutResult = 0;
int32_t g_ftpDelResult = 0;
int32_t g_logOnResult = 0;
char g_repAmpOutput[netora::kRepAmpLimit + 4];

}  // namespace

extern "C" {

BRIMBLE_EXPORT void http_call(char* url, char* proxy, char* postData, char* localPath, char* textOut,
                              int32_t* resultOut) {
  const std::string urlText(textArgument(url)), proxyText(textArgument(proxy)), post(textArgument(postData)),
      local(textArgument(localPath));
  const netora::HttpOutcome outcome = netora::httpCall(urlText, proxyText, post, local);

  netora::LogEntry entry;
  entry.operation = "HTTP_CALL";
  entry.time = netora::localNow();
  entry.outcome = outcome.result >= 0 ? netora::Outcome::Success : netora::Outcome::Failure;
  entry.code = outcome.result;
  entry.fields = {{"URL        ", netora::withoutPassword(urlText)},
                  {"ProxyServer", netora::withoutPassword(proxyText)},
                  {"File       ", local},
                  {"Post_Pram  ", post}};
  netora::moduleLog().record(entry);

  if (textOut != nullptr) {
    if (outcome.result == netora::kHttpText || outcome.result < -199) {
      std::memcpy(textOut, outcome.text.c_str(), outcome.text.size() + 1);
    } else if (outcome.result == netora::kHttpSaved) {
      std::memcpy(textOut, outcome.saveName.c_str(), outcome.saveName.size() + 1);
    }
  }
  if (resultOut != nullptr) *resultOut = outcome.result;
}

BRIMBLE_EXPORT char* rep_amp(char* text) {
  const std::string out = netora::repAmp(textArgument(text));
  std::memcpy(g_repAmpOutput, out.c_str(), out.size() + 1);
  return g_repAmpOutput;
}

BRIMBLE_EXPORT int32_t* ftp_get(char* server, char* user, char* password, char* proxy, char* localDir,
                                char* serverFiles, int32_t* flag) {
  g_ftpGetResult = netora::ftpGet(ftpCall(server, user, password, proxy, flag), textArgument(localDir),
                                  textArgument(serverFiles), netora::moduleLog());
  return &g_ftpGetResult;
}

BRIMBLE_EXPORT int32_t* ftp_put(char* server, char* user, char* password, char* proxy, char* localFiles,
                                char* serverDir, int32_t* flag) {
  g_ftpPutResult = netora::ftpPut(ftpCall(server, user, password, proxy, flag), textArgument(localFiles),
                                  textArgument(serverDir), netora::moduleLog());
  return &g_ftpPutResult;
}

BRIMBLE_EXPORT int32_t* ftp_del(char* server, char* user, char* password, char* proxy, char* serverFiles,
                                int32_t* flag) {
  g_ftpDelResult = netora::ftpDel(ftpCall(server, user, password, proxy, flag), textArgument(serverFiles),
                                  &confirmDelete, netora::moduleLog());
  return &g_ftpDelResult;
}

BRIMBLE_EXPORT int32_t* log_on(char* logFile, int32_t* append, int32_t* flags) {
  g_logOnResult =
      netora::moduleLog().open(textArgument(logFile), numberArgument(append) != 0, numberArgument(flags));
  return &g_logOnResult;
}

BRIMBLE_EXPORT void log_off() { netora::moduleLog().close(); }

BRIMBLE_EXPORT void version() {
  brimble::showMessage("NETORA.DLL : Ver. 0.95\nDATE       : 1997/ 5/23", "NETORA-Version",
                       brimble::Icon::None);
}

}  // extern "C"

BRIMBLE_BIND_TABLE("netora",
    BRIMBLE_ENTRY(http_call, "AAAAAL"),
    BRIMBLE_ENTRY(rep_amp, "AA"),
    BRIMBLE_ENTRY(ftp_get, "AAAAAALL"),
    BRIMBLE_ENTRY(ftp_put, "AAAAAALL"),
    BRIMBLE_ENTRY(ftp_del, "AAAAALL"),
    BRIMBLE_ENTRY(log_on, "ALLL"),
    BRIMBLE_ENTRY(log_off, ""),
    BRIMBLE_ENTRY(version, ""));
