/*
 * Makes the output folder and writes each sample to a .part file in it, renamed into place once
 * complete; failures go through Fail, which keeps errno and the path for the caller.
 */
#include "batch/sample_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace samplegen::batch {

bool TSampleFiles::Fail(const std::string& path) {
  // Taken first, as the string copy below may change errno.
  Error_ = errno;
  FailedPath_ = path;
  return false;
}

bool TSampleFiles::Open() {
  if (::mkdir(Dir_.c_str(), 0777) == 0) return true;
  struct stat st {};
  if (errno == EEXIST && ::stat(Dir_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  // The name belongs to something other than a folder, which ENOTDIR tells better than "file
  // exists".
  if (errno == EEXIST) errno = ENOTDIR;
  return Fail(Dir_);
}

bool TSampleFiles::Write(const std::string& name, const std::string& text) {
  const std::string path = Dir_ + "/" + name;
  const std::string temp = Dir_ + "/." + name + ".part";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(temp);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Must come before close and unlink, which may overwrite errno.
      Fail(path);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some write errors show only at close, so the rename waits for its success.
  if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    Fail(path);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace samplegen::batch
