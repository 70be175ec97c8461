#pragma once
// The help of vorlandix-cli and of each command, laid out as coreutils lay theirs out: a usage
// line, what the command does, its options with the value each takes ("-o, --output FILE"),
// the options every command shares, the exit statuses; wrapped to fit 80 columns.
#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorlandix::cli {

// The group of the options every command lists after its own: -q and --help.
extern const char kCommonOptions[];

class HelpFormatter : public CLI::Formatter {
 public:
  // What follows the command's name in each of its usage lines ("-o FILE [OPTION]... FILE...").
  void SetUsage(const std::string& command, std::vector<std::string> forms) {
    usage_[command] = std::move(forms);
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;

 private:
  std::string Usage(const CLI::App* app, const std::string& name) const;

  std::map<std::string, std::vector<std::string>> usage_;
};

// text broken at spaces into lines of at most `width` columns, each after the first indented
// by `indent` spaces; a word longer than a line stands alone on its own.
std::string Wrapped(const std::string& text, size_t indent, size_t width);

}  // namespace vorlandix::cli
