// What the NETORA tests share: a temporary directory per test, test servers
// run as child processes on loopback, and the plug-in called through its
// bind table as the host calls it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"

namespace netora::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);
bool exists(const std::string& path);
// Every path below `dir`, relative to it, sorted; directories end in '/'.
std::vector<std::string> treeOf(const std::string& dir);

// Runs a program to its end; true on exit status 0.
bool run(const std::vector<std::string>& argv);

// A test server script (tests/servers/) run by the system's Python. It ends
// when this object closes its standard input, or at the latest after the
// lifetime the script was given.
class ServerProcess {
 public:
  ServerProcess(const std::string& script, const std::vector<std::string>& args);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
};

// The plug-in, loaded once per test program.
class Netora {
 public:
  static Netora& get();
  const brimble::PluginLibrary& library() const { return library_; }

  struct HttpResult {
    int32_t result = 0;
    std::string text;
  };
  HttpResult http(const std::string& url, const std::string& proxy, const std::string& post,
                  const std::string& local, const std::string& textIn = "");
  std::string repAmp(const std::string& text);
  int32_t ftpGet(const std::string& server, const std::string& user, const std::string& password,
                 const std::string& proxy, const std::string& localDir, const std::string& files,
                 int32_t flag);
  int32_t ftpPut(const std::string& server, const std::string& user, const std::string& password,
                 const std::string& proxy, const std::string& localFiles, const std::string& serverDir,
                 int32_t flag);
  int32_t ftpDel(const std::string& server, const std::string& user, const std::string& password,
                 const std::string& proxy, const std::string& files, int32_t flag);
  int32_t logOn(const std::string& file, int32_t append, int32_t flags);
  void logOff();

 private:
  explicit Netora(brimble::PluginLibrary library) : library_(std::move(library)) {}
  brimble::CallResult call(const std::string& name, std::vector<brimble::HostArgument>& args);
  brimble::PluginLibrary library_;
};

}  // namespace netora::testing
