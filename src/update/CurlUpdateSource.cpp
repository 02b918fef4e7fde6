// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/CurlUpdateSource.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// Lists an update folder and downloads files from it through libcurl, over HTTPS or FTP with TLS.
// List and Fetch put pointers to their callbacks in a TTransfer on their own stack and pass it to
// Run, which performs one blocking transfer on a fresh handle. Meanwhile libcurl hands data to
// OnData and polls OnProgress with that TTransfer. A cancel gets back to Run through the Cancelled
// flag.
struct TTransfer {
  const std::atomic<bool>* Cancel = nullptr;
  const TUpdateSource::TWrite* Write = nullptr;
  const TUpdateSource::TProgress* Progress = nullptr;
  bool Cancelled = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  std::size_t n = size * count;
  // Any count other than n makes libcurl stop with a write error, which Run reports as Failed, not
  // Cancelled.
  return (*t->Write)(data, n) ? n : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<TTransfer*>(user);
  if (t->Cancel && t->Cancel->load()) {
    t->Cancelled = true;
    return 1;
  }
  // List leaves Progress null, and Fetch may point it at an empty function; both mean no reports.
  if (t->Progress && *t->Progress && !(*t->Progress)(static_cast<std::uint64_t>(now))) {
    t->Cancelled = true;
    return 1;
  }
  return 0;
}

// curl_easy_init would do this set-up itself if needed, but call_once keeps it to one run when
// sources are made on several threads.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

TCurlUpdateSource::TCurlUpdateSource(TCurlUpdateConfig config) : config_(std::move(config)) { GlobalInit(); }

std::string TCurlUpdateSource::FolderUrl() const {
  if ((config_.Scheme != "ftp" && config_.Scheme != "https") || config_.Server.empty() ||
      config_.Server.find_first_of("/@?# ") != std::string::npos)
    return "";
  std::string url = config_.Scheme + "://" + config_.Server + "/";
  if (!config_.Folder.empty()) url += config_.Folder + "/";
  return url;
}

namespace {

TUpdateSource::TFetch Run(const TCurlUpdateConfig& config, const std::string& url, TTransfer& t, std::string& error) {
  if (url.empty()) {
    error = "no update server";
    return TUpdateSource::TFetch::Failed;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return TUpdateSource::TFetch::Failed;
  char errbuf[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  t.Cancel = config.Cancel;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // Only the two secured schemes, and no redirect that could leave them.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // For ftp, fails the transfer unless control and data connections both use TLS.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config.CaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, config.CaFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, config.ConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (!config.User.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, config.User.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, config.Password.c_str());
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // libcurl skips OnProgress by default; without this line Cancel would go unnoticed.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  // Turns an HTTP status of 400 or above into an error, so an error page is not written as file
  // content.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  CURLcode rc = curl_easy_perform(c);
  // Tested before rc, since a stop asked for by OnProgress also comes back as an error code.
  if (t.Cancelled) return TUpdateSource::TFetch::Cancelled;
  if (rc != CURLE_OK) {
    error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    return TUpdateSource::TFetch::Failed;
  }
  return TUpdateSource::TFetch::Ok;
}

}  // namespace

bool TCurlUpdateSource::List(std::string& listing, std::string& error) {
  listing.clear();
  TUpdateSource::TWrite write = [&](const void* data, std::size_t size) {
    // A listing is a few lines; a server that sends more is not one.
    if (listing.size() + size > (1u << 20)) return false;
    listing.append(static_cast<const char*>(data), size);
    return true;
  };
  TTransfer t;
  t.Write = &write;
  return Run(config_, FolderUrl(), t, error) == TFetch::Ok;
}

TUpdateSource::TFetch TCurlUpdateSource::Fetch(const std::string& name, const TWrite& write,
                                               const TProgress& progress, std::string& error) {
  // The name is ours, never the server's; still, nothing that leaves the folder.
  if (name.empty() || name.find_first_of("/\\?#%") != std::string::npos || name == "..") {
    error = "bad file name";
    return TFetch::Failed;
  }
  TTransfer t;
  t.Write = &write;
  t.Progress = &progress;
  std::string url = FolderUrl();
  // An empty folder URL goes on unchanged, so Run answers "no update server" instead of taking the
  // bare name for a URL.
  return Run(config_, url.empty() ? url : url + name, t, error);
}
