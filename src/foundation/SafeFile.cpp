// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/SafeFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "foundation/Texts.h"

namespace {

constexpr Text3 txNoEntry{"Datei oder Verzeichnis nicht gefunden", "No such file or folder",
                          "Fichier ou dossier introuvable"};
constexpr Text3 txAccess{"Zugriff verweigert", "Permission denied", "Accès refusé"};
constexpr Text3 txNoSpace{"Kein Platz mehr auf dem Datenträger", "No space left on the disk",
                          "Plus de place sur le disque"};
constexpr Text3 txTooBig{"Datei zu groß", "File too large", "Fichier trop volumineux"};
constexpr Text3 txReadOnly{"Das Dateisystem ist schreibgeschützt", "Read-only file system",
                           "Système de fichiers en lecture seule"};
constexpr Text3 txIsDir{"Ist ein Verzeichnis", "Is a folder", "Est un dossier"};
constexpr Text3 txNotDir{"Ein Teil des Pfades ist kein Verzeichnis", "A part of the path is not a folder",
                         "Une partie du chemin n'est pas un dossier"};
constexpr Text3 txNameTooLong{"Dateiname zu lang", "File name too long", "Nom de fichier trop long"};
constexpr Text3 txLoop{"Zu viele symbolische Verknüpfungen", "Too many symbolic links",
                       "Trop de liens symboliques"};
constexpr Text3 txIo{"Ein-/Ausgabefehler", "Input/output error", "Erreur d'entrée/sortie"};
constexpr Text3 txTooManyFiles{"Zu viele offene Dateien", "Too many open files", "Trop de fichiers ouverts"};
constexpr Text3 txBusy{"Datei wird gerade benutzt", "File is in use", "Fichier en cours d'utilisation"};
constexpr Text3 txExists{"Datei existiert bereits", "File exists already", "Le fichier existe déjà"};
constexpr Text3 txNoMemory{"Nicht genug Speicher", "Out of memory", "Mémoire insuffisante"};
constexpr Text3 txNotRegular{"Keine gewöhnliche Datei (etwa eine Pipe, ein Gerät oder ein Verzeichnis)",
                             "Not a regular file (a pipe, a device or a folder)",
                             "Pas un fichier ordinaire (un tube, un périphérique ou un dossier)"};
constexpr Text3 txSystemError{"Systemfehler", "System error", "Erreur système"};

// Names stay within the file system's limit with the suffix added.
constexpr std::size_t kRandomChars = 8;
constexpr std::size_t kSuffixChars = 1 + 1 + kRandomChars + 5;  // "." name "." XXXXXXXX ".tmp~"
constexpr int kNameTries = 100;

std::string RandomChars() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char raw[kRandomChars];
  if (getrandom(raw, sizeof raw, GRND_NONBLOCK) != ssize_t(sizeof raw)) {
    // No entropy yet (early boot): time and pid still differ between tries.
    static unsigned long long counter = 0;
    unsigned long long v = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (std::uint64_t(getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull);
    for (unsigned char& c : raw) {
      c = static_cast<unsigned char>(v);
      v = v * 6364136223846793005ull + 1442695040888963407ull;
      c ^= static_cast<unsigned char>(v >> 56);
    }
  }
  std::string s(kRandomChars, 'x');
  for (std::size_t i = 0; i < kRandomChars; ++i) s[i] = kAlphabet[raw[i] % (sizeof kAlphabet - 1)];
  return s;
}

void SplitPath(const std::string& path, std::string& dir, std::string& base) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// The rename is only durable once the folder's entry is on the disk. By then
// the new file is in place, so a file system that cannot flush a folder
// (some network and FUSE ones) is no reason to report the save as failed.
void SyncFolder(const std::string& dir) {
  const int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  fsync(d);
  close(d);
}

}  // namespace

std::string FileErrorText(int err) {
  switch (err) {
    case 0: return {};
    case kErrNotRegularFile: return txNotRegular.Get();
    case ENOENT: return txNoEntry.Get();
    case EACCES:
    case EPERM: return txAccess.Get();
    case ENOSPC:
    case EDQUOT: return txNoSpace.Get();
    case EFBIG: return txTooBig.Get();
    case EROFS: return txReadOnly.Get();
    case EISDIR: return txIsDir.Get();
    case ENOTDIR: return txNotDir.Get();
    case ENAMETOOLONG: return txNameTooLong.Get();
    case ELOOP: return txLoop.Get();
    case EIO: return txIo.Get();
    case EMFILE:
    case ENFILE: return txTooManyFiles.Get();
    case EBUSY:
    case ETXTBSY: return txBusy.Get();
    case EEXIST: return txExists.Get();
    case ENOMEM: return txNoMemory.Get();
    default: return std::string(txSystemError.Get()) + " " + std::to_string(err);
  }
}

// ---- writing ----------------------------------------------------------------

TSafeFile::~TSafeFile() { Discard(); }

bool TSafeFile::Fail(int err) {
  if (err_ == 0) err_ = err ? err : EIO;
  return false;
}

bool TSafeFile::Open(const std::string& path) {
  Discard();
  err_ = 0;
  target_ = path;
  tmp_.clear();
  if (path.empty()) return Fail(ENOENT);
  // Through a link the file it points to is replaced, not the link; a link
  // that points nowhere is replaced itself.
  struct stat lst{};
  if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  struct stat old{};
  const bool exists = stat(target_.c_str(), &old) == 0;
  // A pipe or a device is written into, never replaced by a regular file; a
  // folder is not a file at all.
  if (exists && !S_ISREG(old.st_mode)) return Fail(S_ISDIR(old.st_mode) ? EISDIR : kErrNotRegularFile);

  std::string dir, base;
  SplitPath(target_, dir, base);
  if (base.empty()) return Fail(EISDIR);
  if (base.size() + kSuffixChars > NAME_MAX) base.resize(NAME_MAX - kSuffixChars);
  for (int i = 0; i < kNameTries; ++i) {
    const std::string part = names_ ? names_() : RandomChars();
    std::string name = (dir == "/" ? "/" : dir + "/") + "." + base + "." + part + ".tmp~";
    // O_EXCL never follows a link at the name; O_NOFOLLOW says so twice.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      tmp_ = std::move(name);
      break;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  if (fd_ < 0) return Fail(EEXIST);
  if (exists) {
    // Owner first: changing it clears set-id bits that the mode then restores.
    // Only root may give a file away; anyone else keeps their own.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) (void)fchown(fd_, old.st_uid, old.st_gid);
    if (fchmod(fd_, old.st_mode & 07777) != 0) {
      const int e = errno;
      Discard();
      return Fail(e);
    }
  }
  return true;
}

bool TSafeFile::Write(const void* data, std::size_t n) {
  if (err_) return false;
  if (fd_ < 0) return Fail(EBADF);
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t k = write(fd_, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return Fail(k < 0 ? errno : ENOSPC);
    p += k;
    n -= std::size_t(k);
  }
  return true;
}

bool TSafeFile::Commit() {
  if (fd_ < 0) return Fail(EBADF);
  if (err_) {
    Discard();
    return false;
  }
  int e = 0;
  if (fsync(fd_) != 0) e = errno;
  if (close(fd_) != 0 && e == 0) e = errno;
  fd_ = -1;
  if (e == 0 && rename(tmp_.c_str(), target_.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(tmp_.c_str());
    tmp_.clear();
    return Fail(e);
  }
  tmp_.clear();
  std::string dir, base;
  SplitPath(target_, dir, base);
  SyncFolder(dir);
  return true;
}

void TSafeFile::Discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!tmp_.empty()) {
    unlink(tmp_.c_str());
    tmp_.clear();
  }
}

int SaveFileSafely(const std::string& path, std::string_view bytes) {
  TSafeFile f;
  if (f.Open(path) && f.Write(bytes.data(), bytes.size()) && f.Commit()) return 0;
  return f.Errno();
}

// ---- reading ----------------------------------------------------------------

int OpenRegularFile(const std::string& path, int& err) {
  err = 0;
  struct stat st{};
  // Refused before opening: opening a device may already do something.
  if (stat(path.c_str(), &st) != 0) {
    err = errno;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile;
    return -1;
  }
  // Something else may take the name in between: open without waiting for a
  // writer and look again at what was opened.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (fstat(fd, &st) != 0) {
    err = errno;
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile;
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

int ReadRegularFile(const std::string& path, std::string& out) {
  out.clear();
  int err = 0;
  const int fd = OpenRegularFile(path, err);
  if (fd < 0) return err;
  char buf[65536];
  for (;;) {
    const ssize_t k = read(fd, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      err = errno;
      break;
    }
    if (k == 0) break;
    out.append(buf, std::size_t(k));
  }
  close(fd);
  return err;
}
