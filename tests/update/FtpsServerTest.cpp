// SPDX-License-Identifier: GPL-3.0-or-later
// The network client against a real FTPS server started on loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "UpdateTestUtil.h"
#include "update/CurlUpdateSource.h"

namespace {

const std::string kName = "Tafelschmiede30-Update-x86_64.AppImage";
const char* kPython = "/usr/bin/python3";

bool Shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

void WriteFile(const std::string& path, const TBytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class FtpsServer : public ::testing::Test {
 protected:
  TTempDir dir;
  TTestKey key;
  pid_t server = -1;
  int port = 0;
  std::string cert;
  const TBytes program = BytesOf(std::string("#!/bin/sh\necho new\n") + std::string(300000, 'u'));

  void SetUp() override { Start(false); }
  void Start(bool plain) {
    if (!Shell(std::string(kPython) + " -c 'import pyftpdlib, OpenSSL' 2>/dev/null"))
      GTEST_SKIP() << "python3-pyftpdlib or python3-openssl is not installed";
    cert = dir.Path() + "cert.pem";
    // A certificate for the loopback address, trusted by this test alone.
    ASSERT_TRUE(Shell("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
                    "/CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
                    dir.Path() + "key.pem -out " + cert + " 2>/dev/null"));
    std::filesystem::create_directories(dir.Path() + "root/UPDATE");
    WriteFile(dir.Path() + "root/UPDATE/" + kName, program);
    WriteFile(dir.Path() + "root/UPDATE/" + kName + ".sig", key.Sign(program));
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    server = fork();
    if (server == 0) {
      dup2(out[1], 1);
      close(out[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      std::string script = std::string(TAFEL_SOURCE_DIR) + "/tests/update/ftps_server.py";
      std::string root = dir.Path() + "root", keyFile = dir.Path() + "key.pem";
      execl(kPython, kPython, script.c_str(), root.c_str(), cert.c_str(), keyFile.c_str(), plain ? "plain" : nullptr,
            nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    ASSERT_EQ(fscanf(f, "%d", &port), 1) << "the test server did not start";
    fclose(f);
  }
  void TearDown() override {
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
  TCurlUpdateConfig Config() const {
    TCurlUpdateConfig c;
    c.Server = "127.0.0.1:" + std::to_string(port);
    c.CaFile = cert;
    c.ConnectTimeoutMs = 5000;
    return c;
  }
  TUpdateConfig Update(const std::string& downloadDir) const {
    TUpdateConfig u;
    u.FileName = kName;
    u.ProgramDay = {2000, 1, 1};
    u.Today = Today();
    u.PublicKey = key.Public();
    u.DownloadDir = downloadDir;
    return u;
  }
};

TEST_F(FtpsServer, ListsAndDownloadsASignedUpdateOverTls) {
  TCurlUpdateSource source(Config());
  TSearchResult s = SearchUpdate(source, Update(dir.Path()));
  ASSERT_TRUE(s.Connected) << s.Error;
  ASSERT_TRUE(s.Found());
  EXPECT_EQ(s.Entry->Size, program.size());
  EXPECT_TRUE(s.Newer);
  std::atomic<bool> cancel{false};
  TDownloadResult d = DownloadUpdate(source, Update(dir.Path()), nullptr, cancel);
  ASSERT_EQ(d.Status, TDownloadStatus::Verified) << d.Error;
  EXPECT_EQ(ReadWholeFile(d.Path, 1 << 20), program);
}

TEST_F(FtpsServer, ATamperedUpdateIsRefusedAndDeleted) {
  TBytes evil = program;
  evil[10] = '#';
  WriteFile(dir.Path() + "root/UPDATE/" + kName, evil);
  TCurlUpdateSource source(Config());
  std::atomic<bool> cancel{false};
  std::filesystem::create_directories(dir.Path() + "dl");
  TDownloadResult d = DownloadUpdate(source, Update(dir.Path() + "dl/"), nullptr, cancel);
  EXPECT_EQ(d.Status, TDownloadStatus::BadSignature);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() + "dl"));
}

TEST_F(FtpsServer, AServerWhoseCertificateIsNotTrustedIsNotTalkedTo) {
  TCurlUpdateConfig c = Config();
  c.CaFile = dir.Path() + "key.pem";  // not a certificate: nothing is trusted
  TCurlUpdateSource source(c);
  std::string listing, error;
  EXPECT_FALSE(source.List(listing, error));
  EXPECT_TRUE(listing.empty());
  // The right certificate under a name it was not made for.
  c = Config();
  c.Server = "localhost:" + std::to_string(port);
  std::string listing2;
  EXPECT_FALSE(TCurlUpdateSource(c).List(listing2, error));
}

TEST_F(FtpsServer, APlainFtpServerIsRefusedWithoutFallingBack) {
  TearDown();
  Start(true);
  TCurlUpdateSource source(Config());
  std::string listing, error;
  EXPECT_FALSE(source.List(listing, error));
  EXPECT_TRUE(listing.empty());
}

TEST(CurlUpdateSource, NoServerIsAConnectionError) {
  TCurlUpdateConfig c;
  c.Server = "127.0.0.1:1";
  std::string listing, error;
  EXPECT_FALSE(TCurlUpdateSource(c).List(listing, error));
  EXPECT_FALSE(error.empty());
  c.Server = "evil.example/../x";
  EXPECT_EQ(TCurlUpdateSource(c).FolderUrl(), "");
  c.Server = "host";
  c.Scheme = "ftp";
  EXPECT_EQ(TCurlUpdateSource(c).FolderUrl(), "ftp://host/UPDATE/");
  c.Scheme = "http";
  EXPECT_EQ(TCurlUpdateSource(c).FolderUrl(), "");
}

}  // namespace
