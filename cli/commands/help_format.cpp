#include "cli/commands/help_format.h"

#include <cctype>
#include <vector>

namespace vorlandix::cli {
namespace {

constexpr size_t kWidth = 80;
constexpr size_t kColumn = 26;  // where descriptions begin

// "-o, --output FILE", "    --json": short names first, long names aligned under them.
std::string OptionName(const CLI::Option* option) {
  std::string text;
  for (const std::string& name : option->get_snames()) {
    text += (text.empty() ? "-" : ", -") + name;
  }
  text = text.empty() ? "    " : text + ", ";
  bool first = true;
  for (const std::string& name : option->get_lnames()) {
    text += (first ? "--" : ", --") + name;
    first = false;
  }
  if (option->get_expected_max() != 0) {
    text += " " + option->get_type_name();
  }
  return text;
}

// One entry of a list: its name, then its description wrapped in the column beside it (below
// the name when the name reaches into that column).
std::string Entry(const std::string& name, const std::string& description) {
  std::string line = "  " + name;
  if (line.size() + 2 > kColumn) {
    line += "\n" + std::string(kColumn, ' ');
  } else {
    line.resize(kColumn, ' ');
  }
  return line + Wrapped(description, kColumn, kWidth - kColumn) + "\n";
}

std::string OptionList(const CLI::App* app, bool common) {
  std::string text;
  for (const CLI::Option* option : app->get_options()) {
    if (!option->nonpositional() || (option->get_group() == kCommonOptions) != common) {
      continue;
    }
    text += Entry(OptionName(option), option->get_description());
  }
  return text;
}

std::string CommandList(const CLI::App* app) {
  std::string text;
  for (const CLI::App* command : app->get_subcommands({})) {
    text += Entry(command->get_name(), command->get_description());
  }
  return text;
}

}  // namespace

const char kCommonOptions[] = "Common options";

std::string Wrapped(const std::string& text, size_t indent, size_t width) {
  std::string wrapped;
  size_t line = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (word.empty()) {
      continue;
    }
    if (line > 0 && line + 1 + word.size() > width) {
      wrapped += "\n" + std::string(indent, ' ');
      line = 0;
    } else if (line > 0) {
      wrapped += ' ';
      ++line;
    }
    wrapped += word;
    line += word.size();
  }
  return wrapped;
}

// "Usage: NAME FORM", and "  or:  NAME FORM" for each further form.
std::string HelpFormatter::Usage(const CLI::App* app, const std::string& name) const {
  auto found = usage_.find(app->get_name());
  std::vector<std::string> forms =
      found == usage_.end() ? std::vector<std::string>{""} : found->second;
  std::string text;
  for (const std::string& form : forms) {
    text +=
        (text.empty() ? "Usage: " : "  or:  ") + Wrapped(name + " " + form, 7, kWidth - 7) + "\n";
  }
  return text;
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name,
                                     CLI::AppFormatMode) const {
  // The command's description as a sentence of its own under the usage.
  std::string about = app->get_description();
  if (!about.empty()) {
    about[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(about[0])));
    about += about.back() == '.' ? "" : ".";
  }
  std::string text = Usage(app, name) + Wrapped(about, 0, kWidth) + "\n";
  if (!app->get_subcommands({}).empty()) {
    text += "\nCommands:\n" + CommandList(app);
  }
  std::string own = OptionList(app, false);
  if (!own.empty()) {
    text += "\nOptions:\n" + own;
  }
  text += std::string("\n") + kCommonOptions + ":\n" + OptionList(app, true);
  // The footer's paragraphs, each wrapped on its own.
  std::string footer = app->get_footer();
  for (size_t at = 0; at < footer.size();) {
    size_t end = footer.find('\n', at);
    end = end == std::string::npos ? footer.size() : end;
    text += (at == 0 ? "\n" : "") + Wrapped(footer.substr(at, end - at), 0, kWidth) + "\n";
    at = end + 1;
  }
  return text;
}

}  // namespace vorlandix::cli
