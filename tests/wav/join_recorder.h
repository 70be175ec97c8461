#pragma once
// Window services for the join that answer as a test tells them and record what the join did.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wav/engine/join_services.h"

namespace vorlandix::testing {

class RecordingServices final : public JoinServices {
 public:
  // Answers.
  std::optional<std::string> outputPath;  // nullopt: the user cancels the save dialog
  bool overwrite = true;
  std::function<void()> onFirstBlock;  // runs once, at the first block, while the join runs
  std::function<void(uint64_t copied)> onEveryBlock;  // runs after every block

  // What the join did.
  int pathQuestions = 0;
  int overwriteQuestions = 0;
  std::vector<JoinMessage> messages;
  std::vector<std::string> subjects;  // the file each message is about
  std::vector<int> positions;
  std::vector<uint64_t> blocks;  // the copied count after each block

  bool AskOutputPath(std::string* path) override {
    ++pathQuestions;
    if (outputPath) {
      *path = *outputPath;
    }
    return outputPath.has_value();
  }
  void ShowMessage(JoinMessage message, const std::string& subject) override {
    messages.push_back(message);
    subjects.push_back(subject);
  }
  bool ConfirmOverwrite() override {
    ++overwriteQuestions;
    return overwrite;
  }
  void SetProgress(int position) override { positions.push_back(position); }
  void AfterBlock(uint64_t copied) override {
    if (blocks.empty() && onFirstBlock) {
      onFirstBlock();
    }
    blocks.push_back(copied);
    if (onEveryBlock) {
      onEveryBlock(copied);
    }
  }
};

}  // namespace vorlandix::testing
