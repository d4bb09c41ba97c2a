// A clipboard that records what it is told, and can refuse to open.
#pragma once

#include <string>
#include <vector>

#include "output/clip.h"
#include "output/platform_error.h"

namespace samplegen::testing_support {

class TFakeClip final : public TClip {
 public:
  bool RefuseOpen = false;
  std::vector<std::string> Calls;
  std::vector<TClipBlock> Blocks;  // what the clipboard holds after Close

  void Open() override {
    if (RefuseOpen) throw EPlatformError("Cannot open clipboard");
    Calls.push_back("open");
  }
  void Clear() override {
    Calls.push_back("empty");
    Pending_.clear();
  }
  void SetBlock(const TClipBlock& block) override {
    Calls.push_back(block.Format == CF_TEXT ? "set CF_TEXT" : "set CF_BITMAP");
    Pending_.push_back(block);
  }
  void Close() override {
    Calls.push_back("close");
    Blocks = Pending_;
  }

 private:
  std::vector<TClipBlock> Pending_;
};

}  // namespace samplegen::testing_support
