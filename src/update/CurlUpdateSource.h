// SPDX-License-Identifier: GPL-3.0-or-later
// The update source over the network, on libcurl: the listing and the files
// of the server's update folder, over FTP with explicit TLS ("ftp" scheme,
// TLS required for the control and the data connection) or over HTTPS. The
// certificate and the host name are always verified; there is no fallback to
// a plain connection. The account is anonymous unless a user is given; a
// password lives in memory only.
#pragma once

#include <atomic>
#include <string>

#include "update/Updater.h"

struct TCurlUpdateConfig {
  std::string Scheme = "ftp";  // "ftp" (explicit TLS) or "https"
  std::string Server;          // host name, optionally ":port"
  std::string Folder = "UPDATE";
  std::string CaFile;  // extra trusted certificate(s); empty: the system's store
  std::string User;    // empty: anonymous
  std::string Password;
  long ConnectTimeoutMs = 15000;
  // Polled while connecting and transferring: set, the transfer stops.
  const std::atomic<bool>* Cancel = nullptr;
};

class TCurlUpdateSource : public TUpdateSource {
 public:
  explicit TCurlUpdateSource(TCurlUpdateConfig config);
  bool List(std::string& listing, std::string& error) override;
  TFetch Fetch(const std::string& name, const TWrite& write, const TProgress& progress,
               std::string& error) override;
  // The folder's URL, ending in '/'; empty when the scheme is not one of the two.
  std::string FolderUrl() const;

 private:
  TCurlUpdateConfig config_;
};
