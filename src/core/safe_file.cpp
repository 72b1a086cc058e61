/*
 * Reads and writes files through POSIX calls. ReadRegularFile opens without blocking, checks
 * through the open descriptor that it is a regular file within the limit and reads it whole,
 * leaving out empty on any fault. SaveFileAtomically first runs CheckSaveTarget, then writes a
 * mkstemp file in the target's folder, syncs it and renames it over the target found by
 * ResolveTarget, so a symbolic link keeps pointing at the new file. Every failure returns a
 * FileFault and sets error through Fail.
 */
#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace korvan {
namespace {

// write may take fewer bytes than asked, so the loop advances by what was written; EINTR is
// retried, and a zero return counts as failure so the loop cannot spin.
bool WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// "a.txt" gives ".", "/a" gives "/", "/x/y" gives "/x".
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

const char* KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Any errno not listed, such as ENOSPC, becomes IoFailed.
FileFault FaultOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return FileFault::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileFault::NoAccess;
    default:
      return FileFault::IoFailed;
  }
}

FileFault Fail(FileFault fault, std::string& error, std::string text) {
  error = std::move(text);
  return fault;
}

// The file a save replaces: a symbolic link's target (which need not exist yet).
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself; a path that is no link, or cannot be examined, is returned
  // unchanged.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string resolved(real);
    std::free(real);
    return resolved;
  }
  // A dangling link: the name it holds, relative to the link's folder.
  char target[PATH_MAX];
  // readlink writes no terminating NUL, so n is used as the length.
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  if (n <= 0) return path;
  const std::string t(target, static_cast<size_t>(n));
  // A relative target is joined to the link's folder: link "/a/b/l" holding "x" gives "/a/b/x".
  return t[0] == '/' ? t : DirectoryOf(path) + "/" + t;
}

}  // namespace

FileFault ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                          size_t limit) {
  out.clear();
  // Non-blocking, so that opening a FIFO with no writer does not wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    const FileFault f = FaultOfErrno(e);
    return Fail(
        f, error,
        path + (f == FileFault::Missing ? ": no such file" : ": " + std::string(std::strerror(e))));
  }
  struct stat st {};
  FileFault fault = FileFault::None;
  // fstat on the descriptor checks the very file that was opened, not whatever the path names
  // later.
  if (::fstat(fd, &st) != 0) {
    fault = Fail(FileFault::IoFailed, error, path + ": " + std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    fault =
        Fail(FileFault::NotRegular, error, path + " is " + KindText(st.st_mode) + ", not a file");
  } else if (static_cast<uintmax_t>(st.st_size) > limit) {
    fault = Fail(FileFault::TooLarge, error, path + " is too large");
  } else {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
      if (r < 0 && errno == EINTR) continue;
      // A read of zero ends the loop early if the file shrank; the shortfall is reported below.
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    if (got < out.size()) fault = Fail(FileFault::IoFailed, error, path + ": cannot be read");
  }
  ::close(fd);
  // On any fault the caller never sees partial data.
  if (fault != FileFault::None) out.clear();
  return fault;
}

FileFault CheckSaveTarget(const std::string& path, std::string& error) {
  if (path.empty()) return Fail(FileFault::Missing, error, "no file name given");
  const std::string target = ResolveTarget(path);
  struct stat st {};
  // stat follows the resolved target; a missing file (ENOENT) is allowed, any other stat failure
  // is not.
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      return Fail(FileFault::NotRegular, error,
                  path + " is " + KindText(st.st_mode) + ", not a file; nothing written");
    if (::access(target.c_str(), W_OK) != 0)
      return Fail(FileFault::NoAccess, error, path + " is write protected; nothing written");
  } else if (errno != ENOENT) {
    return Fail(FaultOfErrno(errno), error, path + ": " + std::strerror(errno));
  }
  // The folder must be writable and searchable because the temporary file is created and renamed
  // inside it.
  const std::string folder = DirectoryOf(target);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Fail(FileFault::Missing, error, "the folder " + folder + " does not exist");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Fail(FileFault::NoAccess, error, "the folder " + folder + " is write protected");
  return FileFault::None;
}

FileFault SaveFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                             std::string& error) {
  if (const FileFault f = CheckSaveTarget(path, error); f != FileFault::None) return f;
  const std::string target = ResolveTarget(path);
  const std::string folder = DirectoryOf(target);
  // The temporary file sits beside the target so the rename stays on one filesystem; mkstemp fills
  // in the XXXXXX in place, hence temp.data().
  std::string temp = folder + "/.korvan-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    const int e = errno;
    return Fail(FaultOfErrno(e), error, "cannot write in " + folder + ": " + std::strerror(e));
  }
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so it is restored at once; with umask 022 a new file
    // gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  // fsync before the rename puts the data on disk before it replaces the old file.
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int e = ok ? 0 : errno;
  // A close error counts only when the writes succeeded, so the first errno is the one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  FileFault fault = FileFault::None;
  if (!ok) {
    fault = Fail(FileFault::IoFailed, error,
                 "cannot write " + path + ": " + std::strerror(e ? e : EIO));
  } else if (::rename(temp.c_str(), target.c_str()) != 0) {
    e = errno;
    fault = Fail(FaultOfErrno(e), error, "cannot replace " + path + ": " + std::strerror(e));
  }
  // On failure only the temporary file is removed; the target is untouched.
  if (fault != FileFault::None) {
    ::unlink(temp.c_str());
    return fault;
  }
  // Syncing the folder makes the rename itself durable; if the folder cannot be opened the save
  // still reports success.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return FileFault::None;
}

}  // namespace korvan
