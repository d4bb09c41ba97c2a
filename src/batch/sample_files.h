// Samples written one a file into a folder, each whole or not at all.
#pragma once

#include <string>

namespace samplegen::batch {

class TSampleFiles {
 public:
  explicit TSampleFiles(std::string dir) : Dir_(std::move(dir)) {}

  // Makes the folder if it is missing; false (with Error) when it cannot.
  bool Open();
  // Writes the text to a hidden file beside `name` and renames it over
  // `name`, so a reader never sees half a sample and a failed write leaves
  // no file behind. False, with Error and FailedPath, when it fails.
  bool Write(const std::string& name, const std::string& text);

  int Error() const { return Error_; }
  const std::string& FailedPath() const { return FailedPath_; }

 private:
  bool Fail(const std::string& path);

  std::string Dir_;
  int Error_ = 0;
  std::string FailedPath_;
};

}  // namespace samplegen::batch
