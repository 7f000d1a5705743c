/*
 * Finds, reads, lists and replaces files, mostly by bare name inside one data directory. A name
 * passes IsBareFileName, then FindDataFile matches it to an entry on disk, ignoring case if the
 * exact spelling is absent, and the resulting path is opened, removed or renamed. Whole-file
 * writes go to a temporary file in the target's directory that is renamed over the target once
 * complete, so a failed write leaves the old content. dataDir is shared by all the lookups, so
 * SetDataDirectory has to come before them.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/quote.h"

namespace platform {
namespace {

std::string dataDir = ".";

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::string Join(std::string_view name) {
  std::string path = dataDir;
  // Adds a slash only where one is lacking; an empty dataDir leaves the name relative to the
  // working directory.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// A directory entry that may be opened: a regular file, or a symbolic link to a regular file
// that stays inside the data directory. A link that leaves the directory is treated as absent.
bool UsableEntry(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link is not taken for the regular file it
  // points to and goes on to the check of its target.
  const auto link = std::filesystem::symlink_status(path, ec);
  if (ec) return false;
  if (std::filesystem::is_regular_file(link)) return true;
  if (!std::filesystem::is_symlink(link) || !std::filesystem::is_regular_file(path, ec)) return false;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (ec) return false;
  const std::filesystem::path root = std::filesystem::canonical(dataDir, ec);
  if (ec) return false;
  // Compares whole path components, not characters: with root /a/data, the target /a/data2/f
  // differs at the second component and is refused, while /a/data/f uses up the root and passes.
  const auto mismatch = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  return mismatch.first == root.end();
}

// Opens a file FindDataFile accepted, reading only: the path as resolved, never following a
// link put there since, and only when it is still a regular file.
std::FILE* OpenForReading(const std::string& path, const char* mode) {
  std::error_code ec;
  // Resolving first lets an accepted link be opened in spite of O_NOFOLLOW, which then fails only
  // if the last component has become a link since.
  const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  if (ec) return nullptr;
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // The type is checked on the open descriptor, so it holds for the very file that will be read.
  // F_SETFL with 0 then takes O_NONBLOCK off again.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, mode);
  // The stream owns the descriptor only once fdopen succeeds; until then it must be closed here.
  if (!f) ::close(fd);
  return f;
}

}  // namespace

// A path that is no directory leaves the previous setting in force.
bool SetDataDirectory(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  dataDir = dir;
  return true;
}

const std::string& DataDirectory() { return dataDir; }

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
  }
  // Two dots in a row are refused anywhere, so "a..b" is not a bare name either.
  return name.find("..") == std::string_view::npos;
}

// Returns the path with the spelling found on disk, or an empty string when the name is not bare
// or no usable entry matches.
std::string FindDataFile(std::string_view name) {
  if (!IsBareFileName(name)) return {};
  std::error_code ec;
  const std::string exact = Join(name);
  if (UsableEntry(exact)) return exact;
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
    const std::string n = entry.path().filename().string();
    if (!SameNoCase(n, name) || !UsableEntry(entry.path())) continue;
    // Several spellings of one name: take the first in sorted order, so the choice is stable.
    if (found.empty() || n < found) found = n;
  }
  return found.empty() ? std::string() : Join(found);
}

bool DataFileExists(std::string_view name) { return !FindDataFile(name).empty(); }

// Modes starting with 'r' need an existing file and go through OpenForReading. Other modes reuse
// the spelling of an existing file, or create the name as given.
std::FILE* OpenDataFile(std::string_view name, const char* mode) {
  if (!IsBareFileName(name)) return nullptr;
  std::string path = FindDataFile(name);
  if (!path.empty() && mode[0] == 'r') return OpenForReading(path, mode);
  if (path.empty()) {
    if (mode[0] == 'r') return nullptr;
    path = Join(name);
    // Something that is no usable file (a link leading out, a FIFO) is never written through.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}

std::vector<std::string> ListDataFiles(std::string_view ext) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
    if (!UsableEntry(entry.path())) continue;
    const std::string n = entry.path().filename().string();
    const std::size_t dot = n.rfind('.');
    // A name with no dot, or only a leading one, has no extension here: ".txt" is skipped, "A.TXT"
    // matches "txt".
    if (dot == std::string::npos || dot == 0) continue;
    if (SameNoCase(std::string_view(n).substr(dot + 1), ext)) names.push_back(n);
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

bool ReadBlock(std::FILE* f, void* data, std::size_t size, std::size_t* got) {
  // A null file counts as zero bytes read, so the call fails unless size is 0.
  const std::size_t n = f ? std::fread(data, 1, size, f) : 0;
  if (got) *got = n;
  return n == size;
}

bool ReadTextLine(std::FILE* f, std::string& line, std::size_t keep) {
  line.clear();
  if (!f) return false;
  int c;
  bool any = false;
  std::size_t length = 0;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Characters beyond keep are read and dropped, so the next call starts at the next line;
    // length goes on counting them.
    if (length++ < keep) line.push_back(static_cast<char>(c));
  }
  // A carriage return is stripped only from a line that was kept whole. With keep = 3, "ab\r" has
  // length 3 and becomes "ab"; in a longer line the last kept character is from its middle and
  // stays.
  if (length <= keep && !line.empty() && line.back() == '\r') line.pop_back();
  // An empty line still returns true; false means the end came before any character.
  return any;
}

namespace {

// The process id of a temporary file of ours, NAME.tmpPID-N; 0 for any other name.
long TemporaryFileOwner(const std::string& name) {
  // For "a.sav.tmp123-4", at is 5 and dash is 12, so the digits between them give 123.
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return 0;
  const std::size_t dash = name.find('-', at + 4);
  // At most nine digits are accepted, so stol cannot overflow and the value fits a 32-bit process
  // id.
  if (dash == std::string::npos || dash == at + 4 || dash + 1 == name.size() || dash - at - 4 > 9) return 0;
  for (std::size_t k = at + 4; k < name.size(); ++k)
    if (k != dash && !std::isdigit(static_cast<unsigned char>(name[k]))) return 0;
  return std::stol(name.substr(at + 4, dash - at - 4));
}

// A run killed while it wrote leaves its temporary file: those of processes that are gone
// are removed when a file is next written in the same directory.
void RemoveStaleTemporaryFiles(const std::string& path) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const long pid = TemporaryFileOwner(entry.path().filename().string());
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 sends nothing and only tests for the process. Only ESRCH proves it gone; a process
    // we may not signal fails with another error and keeps its file.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(entry.path(), ec)))
      std::filesystem::remove(entry.path(), ec);
  }
}

// WriteWholeFile without the file's name in the reason, for the messages that name it already.
bool WriteReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& reason) {
  auto fail = [&](const std::string& why) {
    reason = why;
    return false;
  };
  if (path.empty()) return fail("no file name");
  struct stat st;
  // A path that does not exist yet passes, since stat fails on it; a directory or device is
  // refused.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail("not a regular file");
  static unsigned serial = 0;
  // Staying in the target's directory keeps the rename on one file system. The process id and
  // serial keep names apart between and within runs, and TemporaryFileOwner parses this very form.
  const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(std::strerror(errno));
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    // errno is kept because close and unlink may change it.
    const int e = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(std::strerror(e));
  }
  // Cleared so that a callback returning false without a system error is reported as "write
  // failed", not with a stale reason.
  errno = 0;
  bool ok = write(f);
  // ok stands last, so the flush and the error test run even after the callback has failed.
  ok = std::fflush(f) == 0 && !std::ferror(f) && ok;
  int e = errno;
  // The stream is closed in either case; its error is used only when nothing failed before.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    e = errno;
  }
  // Until this rename the target is untouched, and it replaces the target in one step.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(e ? std::strerror(e) : "write failed");
  }
  RemoveStaleTemporaryFiles(path);
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                    std::string& error) {
  std::string reason;
  if (WriteReplacing(path, write, reason)) return true;
  error = "cannot write " + Escape(path, 200) + ": " + reason;
  return false;
}

}  // namespace platform

namespace platform {

bool WriteDataFileAtomic(std::string_view name, const void* data, std::size_t size, std::string* error) {
  std::string reason;
  if (!IsBareFileName(name)) {
    reason = "not a bare file name";
  } else {
    // An existing file keeps its spelling on disk.
    std::string target = FindDataFile(name);
    if (target.empty()) target = Join(name);
    // A saved simulation is on the disk before it replaces the old one.
    if (WriteReplacing(target, [&](std::FILE* f) {
          // fflush must come before fsync, which writes out only what has already left the
          // stream's buffer.
          return std::fwrite(data, 1, size, f) == size && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
        }, reason))
      return true;
  }
  if (error) *error = reason;
  return false;
}

bool ReadDataFile(std::string_view name, std::vector<unsigned char>& bytes) {
  bytes.clear();
  std::FILE* f = OpenDataFile(name, "rb");
  if (!f) return false;
  unsigned char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // fread returns 0 at the end and on an error alike; ferror tells them apart. After an error,
  // bytes still holds what was read.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool RemoveDataFile(std::string_view name) {
  const std::string path = FindDataFile(name);
  return !path.empty() && std::remove(path.c_str()) == 0;
}

bool RenameDataFile(std::string_view from, std::string_view to) {
  const std::string path = FindDataFile(from);
  // The test for an existing target ignores case, so a rename that changes only the case of a name
  // is refused.
  if (path.empty() || !IsBareFileName(to) || DataFileExists(to)) return false;
  return std::rename(path.c_str(), Join(to).c_str()) == 0;
}

// Takes any path, not just a name in the data directory, and follows links. The caller owns the
// returned stream; on null, error holds the message.
std::FILE* OpenRegularFile(const std::string& path, std::string& error) {
  const std::string name = Escape(path, 200);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    error = name + " is not a regular file";
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    // The message is built before close, which may change errno.
    error = "cannot read " + name + ": " + std::strerror(errno);
    ::close(fd);
  }
  return f;
}

}  // namespace platform
