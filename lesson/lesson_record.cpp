#include "lesson/lesson_record.h"

#include "lesson/record_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sonvirel {
namespace {

std::string reasonOf(int error) {
  switch (error) {
  case EACCES:
  case EPERM:
  case EROFS:
    return "keine Schreibrechte";
  case ENOSPC:
  case EDQUOT:
    return "der Datenträger ist voll";
  case ENOTDIR:
  case EEXIST:
    return "an Stelle des Ordners steht eine Datei";
  default:
    return std::strerror(error);
  }
}

std::string notSaved(int error, const std::filesystem::path& where) {
  return "Der Übungsverlauf kann nicht gespeichert werden: " + reasonOf(error) + " (" +
         where.string() + ").";
}

// Writes all of text at the end of fd, in as few writes as the kernel allows (one, but
// for a signal or a full disk); on failure the file is cut back to its length before.
int appendAll(int fd, const std::string& text, off_t before) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      if (::ftruncate(fd, before) != 0) {
        // The file keeps the part written; the next pass starts on a line of its own.
      }
      return error;
    }
    done += static_cast<std::size_t>(n);
  }
  // No fdatasync: the lines before are on disk already and never rewritten, and a pass
  // in a loop must not wait for the disk before the next one starts.
  return 0;
}

class OpenFile {
public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

std::filesystem::path absoluteDirectory(const char* value) {
  if (!value || !*value)
    return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

} // namespace

std::string LessonRecord::append(const LessonPass& pass) const {
  if (folder_.empty())
    return "Der Übungsverlauf kann nicht gespeichert werden: weder XDG_DATA_HOME noch HOME "
           "nennt einen Ordner.";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error)
    return notSaved(error.value(), folder_);
  const std::filesystem::path path = file();
  const OpenFile file(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (file.fd() < 0)
    return notSaved(errno, path);
  // Another program appending waits here, so that the header is written once and each
  // line after a whole one.
  while (::flock(file.fd(), LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0)
    return notSaved(errno, path);
  std::string text;
  if (status.st_size == 0) {
    text.append(RecordHeader);
    text.push_back('\n');
  } else {
    char last = '\n';
    if (::pread(file.fd(), &last, 1, status.st_size - 1) != 1)
      return notSaved(errno, path);
    if (last != '\n')
      text.push_back('\n'); // a line cut short stays as it is, on its own
  }
  text += recordLine(pass);
  text += '\n';
  if (const int failed = appendAll(file.fd(), text, status.st_size))
    return notSaved(failed, path);
  return {};
}

LessonRecord::Reading LessonRecord::read() const {
  Reading reading;
  const std::filesystem::path path = file();
  std::error_code error;
  if (folder_.empty() || !std::filesystem::exists(path, error))
    return reading;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reading.problem = "Der Übungsverlauf kann nicht gelesen werden (" + path.string() + ").";
    return reading;
  }
  std::string text(LargestRead, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.gcount() == static_cast<std::streamsize>(LargestRead) && in.peek() != EOF)
    reading.problem =
        "Der Übungsverlauf ist zu groß; nur sein Anfang wird gelesen (" + path.string() + ").";
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (first && line.starts_with("\xEF\xBB\xBF"))
      line.remove_prefix(3);
    const bool header = first && line == RecordHeader;
    first = false;
    if (header || line.empty())
      continue;
    if (std::optional<LessonPass> pass = readRecordLine(line))
      reading.passes.push_back(std::move(*pass));
    else
      ++reading.unreadableLines;
  }
  return reading;
}

std::filesystem::path lessonRecordFolder() {
  std::filesystem::path data = absoluteDirectory(std::getenv("XDG_DATA_HOME"));
  if (data.empty()) {
    const std::filesystem::path home = absoluteDirectory(std::getenv("HOME"));
    if (home.empty())
      return {};
    data = home / ".local" / "share";
  }
  return data / "sonvirel";
}

std::string unreadableLinesText(int count) {
  if (count == 1)
    return "1 Zeile des Übungsverlaufs ist nicht lesbar; sie bleibt unverändert in der Datei.";
  return std::to_string(count) +
         " Zeilen des Übungsverlaufs sind nicht lesbar; sie bleiben unverändert in der Datei.";
}

} // namespace sonvirel
