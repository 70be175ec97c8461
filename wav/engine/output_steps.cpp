#include "wav/engine/output_steps.h"

#include "support/files/file_names.h"

namespace vorlandix {
namespace {

// Whether the existing target is one of the inputs under any of its names: replacing it would
// destroy that input's samples before they are read.
bool IsAnInput(const std::string& target, const std::vector<std::string>& inputs) {
  FileIdentity identity;
  if (!GetFileIdentity(target.c_str(), &identity)) {
    return false;
  }
  for (const std::string& input : inputs) {
    FileIdentity other;
    if (GetFileIdentity(input.c_str(), &other) && other == identity) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<OutputFile> CreateOutputFor(const std::string& target,
                                            const std::vector<std::string>& inputs,
                                            JoinServices& services) {
  auto output = std::make_unique<OutputFile>(target);
  switch (output->nameKind()) {
    case OutputName::kNotAFile:
      services.ShowMessage(JoinMessage::kOutputOpenFailed, target);
      return nullptr;
    case OutputName::kFile:
      if (IsAnInput(target, inputs)) {
        services.ShowMessage(JoinMessage::kOutputIsAnInput, target);
        return nullptr;
      }
      if (!services.ConfirmOverwrite()) {
        return nullptr;
      }
      break;
    case OutputName::kNew:
      break;
  }
  switch (output->Create()) {
    case CreateResult::kCreated:
      return output;
    case CreateResult::kFolderRefuses:
      services.ShowMessage(JoinMessage::kOutputFolderRefuses, target);
      return nullptr;
    case CreateResult::kFailed:
      break;
  }
  services.ShowMessage(JoinMessage::kOutputOpenFailed, target);
  return nullptr;
}

}  // namespace vorlandix
