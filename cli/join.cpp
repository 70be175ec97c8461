// vorlandix-cli join -o OUT [--force] FILE...: the dialog's join from a terminal. The files go
// into the join list one by one under the dialog's acceptance rule, then the dialog's join
// writes them, copying as fast as the machine allows. Every message goes to stderr.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/rules/list_rules.h"
#include "app/rules/texts.h"
#include "cli/commands.h"
#include "cli/fast_copier.h"
#include "cli/progress_bar.h"
#include "wav/join.h"

namespace vorlandix::cli {
namespace {

struct JoinArguments {
  std::string output;
  bool force = false;
  std::vector<std::string> files;
};

bool ParseArguments(int argc, char** argv, JoinArguments* args) {
  bool options = true;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (options && std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(arg, "-o") == 0) {
      if (++i == argc) {
        return false;
      }
      args->output = argv[i];
    } else if (options && std::strcmp(arg, "--force") == 0) {
      args->force = true;
    } else if (options && arg[0] == '-' && arg[1] != '\0') {
      return false;
    } else {
      args->files.push_back(arg);
    }
  }
  return !args->output.empty() && !args->files.empty();
}

// Keeps the rules' message for the caller, who names the file it concerns.
class MessageView final : public ListView {
 public:
  void SetFormatText(const std::string&) override {}
  void SetSizeText(const std::string&) override {}
  void ShowMessage(const char* text) override { message = text; }
  std::string message;
};

class TerminalServices final : public JoinServices {
 public:
  TerminalServices(const JoinArguments& args, ProgressBar& bar) : args_(args), bar_(bar) {}

  bool AskOutputPath(std::string* path) override {
    *path = args_.output;
    return true;
  }
  void ShowMessage(JoinMessage message) override { Say(JoinText(message)); }
  // Without --force the answer is No, and the user hears why nothing was written.
  bool ConfirmOverwrite() override {
    if (!args_.force) {
      Say(Text(TextId::kOverwriteTitle));
    }
    return args_.force;
  }
  void SetProgress(int) override {}
  void AfterBlock(uint64_t copied) override { bar_.Update(copied); }

 private:
  void Say(const char* text) {
    bar_.Clear();
    std::fprintf(stderr, "%s\n", text);
  }

  const JoinArguments& args_;
  ProgressBar& bar_;
};

// Fills the join list from the files, in order; false, after saying why, at the first file
// that is not usable or does not match the others.
bool ListFiles(const std::vector<std::string>& files, ListRules& rules, MessageView& view) {
  for (const std::string& file : files) {
    if (file.size() > kMaxPathBytes) {
      std::fprintf(stderr, "%s: path longer than %zu bytes\n", file.c_str(), kMaxPathBytes);
      return false;
    }
    rules.AddDroppedFiles({file});
    MoveResult moved = rules.MoveToJoinList(0);
    if (moved == MoveResult::kRejected) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), view.message.c_str());
      return false;
    }
    if (moved != MoveResult::kMoved) {
      std::fprintf(stderr, "%s: not a usable WAV file\n", file.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int RunJoin(int argc, char** argv) {
  JoinArguments args;
  if (!ParseArguments(argc, argv, &args)) {
    return kExitUsage;
  }
  VectorStore found;
  VectorStore join;
  MessageView view;
  ListRules rules(found, join, view);
  if (!ListFiles(args.files, rules, view)) {
    return kExitFailure;
  }
  JoinRequest request = rules.MakeJoinRequest();
  ProgressBar bar(stderr, request.estimatedDataSize);
  TerminalServices services(args, bar);
  std::unique_ptr<BlockCopier> copier = MakeFastCopier();
  return JoinWavs(request, services, *copier) ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
