#include "wav/engine/output_steps.h"

#include "support/files/file_names.h"
#include "support/io/write_error.h"

namespace vorlandix {
namespace {

// Whether the input is the file of `identity`. The descriptor it is read from tells without a
// look-up of its name (on Windows an open of its own); an input not held open is looked up.
bool InputIs(const HeldInput& input, const FileIdentity& identity) {
  bool same = false;
  if (input.fd != 0 && IsOpenFile(input.fd, identity, &same)) {
    return same;
  }
  FileIdentity named;
  return GetFileIdentity(input.path, &named) && named == identity;
}

// Whether the existing target is one of the inputs under any of its names: replacing it would
// destroy that input's samples before they are read.
bool IsAnInput(const std::string& target, const std::vector<HeldInput>& inputs) {
  FileIdentity identity;
  if (!GetFileIdentity(target.c_str(), &identity)) {
    return false;
  }
  for (const HeldInput& input : inputs) {
    if (InputIs(input, identity)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<HeldInput> HeldInputsOf(const std::vector<PlannedInput>& inputs) {
  std::vector<HeldInput> held;
  for (const PlannedInput& input : inputs) {
    held.push_back({input.path.c_str(), input.fd});
  }
  return held;
}

std::unique_ptr<OutputFile> CreateOutputFor(const std::string& target,
                                            const std::vector<HeldInput>& inputs,
                                            JoinServices& services) {
  auto output = std::make_unique<OutputFile>(target);
  switch (output->nameKind()) {
    case OutputName::kNotAFile:
      services.ShowFailure(JoinMessage::kOutputOpenFailed, target, NotAFileError(target.c_str()));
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
    case CreateResult::kOwnersOnly:
      services.ShowMessage(JoinMessage::kOutputOwnersOnly, target);
      return nullptr;
    case CreateResult::kFailed:
      break;
  }
  services.ShowFailure(JoinMessage::kOutputOpenFailed, target, output->createError());
  return nullptr;
}

}  // namespace vorlandix
