// The parser is CLI11's. Its exceptions end at this file's edge: the rest of the program sees
// an exit status. Errors are told apart by their types and by what the parser holds, never by
// the words of its English messages; what must be given and what excludes what are checked
// here after the parse, so that each message names the argument in the user's language.
#include "cli/commands/arguments.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/commands/commands.h"
#include "cli/commands/help_format.h"
#include "cli/terminal/system_names.h"
#include "cli/terminal/terminal_text.h"
#include "vorlandix_version.h"

namespace vorlandix::cli {
namespace {

constexpr char kVersion[] = "vorlandix-cli " VORLANDIX_VERSION;
constexpr char kExitStatuses[] =
    "Exit status: 0 on success, 1 when a file is not usable or a command fails, 2 for a usage "
    "error.";

// A command's input options.
struct InputOptions {
  CLI::App* command = nullptr;
  CLI::Option* files = nullptr;
  CLI::Option* list = nullptr;
};

// What the parser fills before the options are put in their final form.
struct Parsed {
  std::vector<std::string> files;
  std::vector<std::string> lists;
  std::string order = "given";
  bool rf64 = false;
  bool noRf64 = false;
  bool keepMetadata = false;
  bool noMetadata = false;
  InputOptions info;
  InputOptions join;
  InputOptions merge;
  InputOptions split;
  CLI::App* help = nullptr;
  std::string helpTopic;  // help COMMAND; empty: the program's own help
};

// -q and --help, which every command lists after its own options.
void AddCommonOptions(CLI::App* command, Options* o) {
  command->add_flag("-q,--quiet", o->quiet, "print nothing but errors: no progress, no notes")
      ->group(kCommonOptions);
  command->get_help_ptr()->group(kCommonOptions);
}

InputOptions AddInputs(CLI::App* command, Parsed* p) {
  InputOptions added;
  added.command = command;
  added.list = command
                   ->add_option("--list", p->lists,
                                "read more input names from FILE, one a line, in order with "
                                "the names given: UTF-8, or the ANSI code page on Windows "
                                "where the file is not UTF-8; - is standard input")
                   ->type_name("FILE")
                   ->allow_extra_args(false);
  added.files = command->add_option("files", p->files,
                                    "input WAV files, in order (on Windows * and ? are expanded)");
  return added;
}

void AddInfo(CLI::App& app, HelpFormatter& help, Options* o, Parsed* p) {
  CLI::App* info = app.add_subcommand("info", "show each file's format, data and duration");
  help.SetUsage("info", {"[OPTION]... FILE... [--list FILE]"});
  info->add_flag("--json", o->json, "one JSON object a line, one for each file");
  p->info = AddInputs(info, p);
  AddCommonOptions(info, o);
  info->callback([o] { o->command = Command::kInfo; });
}

void AddScan(CLI::App& app, HelpFormatter& help, Options* o) {
  CLI::App* scan = app.add_subcommand(
      "scan", "list a folder's *.wav files in natural order (take_2 before take_10)");
  help.SetUsage("scan", {"[--json | --paths] DIR"});
  scan->add_option("dir", o->folder, "the folder");
  scan->add_flag("--json", o->json, "one JSON object a line, one for each file");
  scan->add_flag("--paths", o->paths,
                 "print the joinable files' paths alone, one a line, as --list reads them");
  AddCommonOptions(scan, o);
  scan->callback([o] { o->command = Command::kScan; });
}

// The output options join and merge share; `what` names the command in their help.
void AddOutputOptions(CLI::App* command, const std::string& what, Options* o) {
  command->add_option("-o,--output", o->output, "the output file; - writes to standard output")
      ->type_name("FILE");
  command->add_flag("-f,--force", o->force,
                    "replace an existing output file once the " + what + " is complete");
  command->add_flag("-n,--dry-run", o->dryRun,
                    "print the plan of the " + what + " and write nothing");
}

// The output keeps the take's metadata unless told otherwise; `kept` says which.
void AddMetadataOptions(CLI::App* command, const std::string& kept, Parsed* p) {
  command->add_flag("--no-metadata", p->noMetadata,
                    "write the bare header: none of the inputs' metadata chunks");
  command->add_flag("--keep-metadata", p->keepMetadata, "keep " + kept + " (the default)");
}

void AddContainerOptions(CLI::App* command, const std::string& what, Parsed* p) {
  command->add_flag("--rf64", p->rf64, "write RF64 whatever the size");
  command->add_flag("--no-rf64", p->noRf64,
                    "never write RF64: refuse a " + what + " that a RIFF header cannot state");
}

void AddJoin(CLI::App& app, HelpFormatter& help, Options* o, Parsed* p) {
  CLI::App* join = app.add_subcommand(
      "join", "join the files, in order and byte for byte, into one; they must share one format");
  help.SetUsage("join", {"-o FILE [OPTION]... FILE... [--list FILE]"});
  AddOutputOptions(join, "join", o);
  join->add_flag("--json", o->json,
                 "print the plan (with -n) or the result as JSON, one object a line");
  join->add_flag("--ignore-length", o->ignoreLength,
                 "take an unfinalized recording's data to the end of its file, in whole frames");
  AddMetadataOptions(join, "the first input's bext, iXML and LIST/INFO chunks", p);
  join->add_flag("--cue", o->cue, "mark where each input begins with a cue point named after it");
  join->add_flag("--continuous", o->continuous,
                 "refuse the join unless each input begins where the one before it ended on the "
                 "recorder's clock (bext time reference)");
  join->add_option("--order", p->order,
                   "given (the default) or time: sort the inputs by their bext time reference")
      ->type_name("given|time");
  AddContainerOptions(join, "join", p);
  p->join = AddInputs(join, p);
  AddCommonOptions(join, o);
  join->callback([o] { o->command = Command::kJoin; });
}

void AddMerge(CLI::App& app, HelpFormatter& help, Options* o, Parsed* p) {
  CLI::App* merge = app.add_subcommand(
      "merge", "put the tracks of one take, frame by frame, into one file of all their channels");
  help.SetUsage("merge", {"-o FILE [OPTION]... FILE... [--list FILE]"});
  AddOutputOptions(merge, "merge", o);
  merge->add_flag("--json", o->json,
                  "print the plan (with -n) or the result as JSON, one object a line");
  AddMetadataOptions(
      merge, "the first input's bext and an iXML chunk that describes the merged tracks", p);
  merge
      ->add_option("--order", p->order,
                   "given (the default) or set: sort the inputs by their iXML FILE_SET_INDEX")
      ->type_name("given|set");
  AddContainerOptions(merge, "merge", p);
  p->merge = AddInputs(merge, p);
  AddCommonOptions(merge, o);
  merge->callback([o] { o->command = Command::kMerge; });
}

// help [COMMAND], as git help: the program's help, or that command's.
void AddHelp(CLI::App& app, HelpFormatter& help, Options* o, Parsed* p) {
  p->help = app.add_subcommand("help", "show the help of vorlandix-cli or of one command");
  help.SetUsage("help", {"[COMMAND]"});
  p->help->add_option("command", p->helpTopic, "the command");
  AddCommonOptions(p->help, o);
}

void AddSplit(CLI::App& app, HelpFormatter& help, Options* o, Parsed* p) {
  CLI::App* split = app.add_subcommand(
      "split", "split a file into the tracks of its take, or into segments in time");
  help.SetUsage("split", {"(--channels | --tracks LIST | --at TIMES | --at-cues | --every TIME | "
                          "--max-size SIZE) [OPTION]... FILE"});
  SplitOptions& s = o->split;
  split
      ->add_option("-o,--output", o->output,
                   "the parts' names: {name} the input's name without extension, {n} the part's "
                   "number, {track} its iXML track name (default: {name}_{n} and the input's "
                   "extension, beside the input)")
      ->type_name("PATTERN");
  split->add_flag("-f,--force", o->force, "replace existing files once every part is complete");
  split->add_flag("-n,--dry-run", o->dryRun, "print the parts and write nothing");
  split->add_flag("--json", o->json,
                  "print the plan (with -n) or the result as JSON, one object a line");
  split->add_flag("--channels", s.channels, "one file per channel");
  split->add_option("--tracks", s.tracks, "one file per group of channels, such as 1-2,3,4")
      ->type_name("LIST");
  split
      ->add_option("--at", s.at,
                   "cut at these times: seconds (90.5), h:mm:ss.sss, frames (48000s) or "
                   "timecode (01:02:03:04, at the iXML rate), from the file's start, "
                   "comma-separated")
      ->type_name("TIMES");
  split->add_flag("--at-cues", s.atCues, "cut at every cue point");
  split->add_option("--every", s.every, "cut into parts of this length (a time as for --at)")
      ->type_name("TIME");
  split
      ->add_option("--max-size", s.maxSize,
                   "cut into the fewest parts each smaller than SIZE bytes, header included "
                   "(4G, 2000M)")
      ->type_name("SIZE");
  split->add_flag("--no-metadata", s.noMetadata,
                  "bare headers: no bext, iXML, LIST/INFO or cue points");
  p->split = AddInputs(split, p);
  AddCommonOptions(split, o);
  split->callback([o] { o->command = Command::kSplit; });
}

// False, after the message, when split's options do not make one split.
bool CompleteSplit(Reporter& reporter, const Options& o) {
  const SplitOptions& s = o.split;
  const std::pair<bool, const char*> ways[] = {
      {s.channels, "--channels"},    {!s.tracks.empty(), "--tracks"},
      {!s.at.empty(), "--at"},       {s.atCues, "--at-cues"},
      {!s.every.empty(), "--every"}, {!s.maxSize.empty(), "--max-size"}};
  const char* chosen = nullptr;
  for (const auto& [given, name] : ways) {
    if (!given) {
      continue;
    }
    if (chosen != nullptr) {
      reporter.Error(Msg::kExclusiveOptions, chosen, name);
      return false;
    }
    chosen = name;
  }
  if (chosen == nullptr) {
    reporter.Error(Msg::kSplitNeedsWay);
    return false;
  }
  if (o.output == "-") {
    reporter.Error(Msg::kSplitToStream);
    return false;
  }
  if (o.output.find("{track}") != std::string::npos && !s.channels && s.tracks.empty()) {
    reporter.Error(Msg::kSplitTrackNeedsChannels);
    return false;
  }
  return true;
}

// The inputs in the order the parser met them: each occurrence of --list and each file name
// took one place in the parse order.
std::vector<InputName> InOrder(const Parsed& p) {
  const InputOptions& given = p.info.command->parsed()    ? p.info
                              : p.merge.command->parsed() ? p.merge
                              : p.split.command->parsed() ? p.split
                                                          : p.join;
  std::vector<InputName> inputs;
  size_t files = 0;
  size_t lists = 0;
  for (const CLI::Option* option : given.command->parse_order()) {
    if (option == given.files && files < p.files.size()) {
      inputs.push_back({false, p.files[files++]});
    } else if (option == given.list && lists < p.lists.size()) {
      inputs.push_back({true, p.lists[lists++]});
    }
  }
  return inputs;
}

// False, after the message, when what was given does not make a command.
bool Complete(const Parsed& p, Reporter& reporter, Options* o) {
  if (o->command == Command::kScan) {
    if (o->folder.empty()) {
      reporter.Error(Msg::kMissingArgument, "dir");
      return false;
    }
    if (o->json && o->paths) {
      reporter.Error(Msg::kExclusiveOptions, "--paths", "--json");
      return false;
    }
    return true;
  }
  if (o->command == Command::kSplit && !CompleteSplit(reporter, *o)) {
    return false;
  }
  if (o->command == Command::kJoin || o->command == Command::kMerge) {
    const bool join = o->command == Command::kJoin;
    if (p.rf64 && p.noRf64) {
      reporter.Error(Msg::kExclusiveOptions, "--rf64", "--no-rf64");
      return false;
    }
    if (p.keepMetadata && p.noMetadata) {
      reporter.Error(Msg::kExclusiveOptions, "--keep-metadata", "--no-metadata");
      return false;
    }
    o->keepMetadata = !p.noMetadata;
    const char* other = join ? "time" : "set";
    if (p.order != "given" && p.order != other) {
      reporter.Error(Msg::kBadChoice, "--order", p.order.c_str(),
                     join ? "given, time" : "given, set");
      return false;
    }
    if (o->output.empty()) {
      reporter.Error(Msg::kMissingArgument, "-o/--output");
      return false;
    }
    // A join to standard output leaves no room there for its JSON record.
    if (o->json && o->output == "-" && !o->dryRun) {
      reporter.Error(Msg::kExclusiveOptions, "--json", "-o -");
      return false;
    }
    // As gzip refuses to: a terminal shows a WAV file's bytes as noise and may take some of
    // them for its own commands.
    if (o->output == "-" && !o->dryRun && IsTerminal(stdout)) {
      reporter.Error(Msg::kDataToTerminal);
      return false;
    }
    o->container = p.rf64     ? ContainerChoice::kRf64
                   : p.noRf64 ? ContainerChoice::kRiff
                              : ContainerChoice::kWhenNeeded;
    o->order = p.order == "given" ? InputOrder::kGiven
               : join             ? InputOrder::kTime
                                  : InputOrder::kSet;
  }
  o->inputs = InOrder(p);
  if (o->inputs.empty()) {
    reporter.Error(Msg::kNoInputs);
    return false;
  }
  return true;
}

// The first argument the parser could not place, wherever in the commands it was left.
std::string FirstLeftOver(const CLI::App& app) {
  std::vector<std::string> rest = app.remaining(true);
  return rest.empty() ? std::string() : rest.front();
}

void ReportParseError(const CLI::ParseError& e, const CLI::App& app, Reporter& reporter) {
  std::string left = FirstLeftOver(app);
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr ||
      (app.get_subcommands().empty() && !left.empty())) {
    reporter.Error(Msg::kUnknownArgument, left.c_str());
  } else if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr &&
             app.get_subcommands().empty()) {
    reporter.Error(Msg::kNoCommand);
  } else {
    // A value where none fits, or none where one is needed: the parser's account names it.
    reporter.Error(Msg::kUsageProblem, e.what());
  }
}

// "--dry-run=no" would reach the parser as a value for the flag; a flag takes none, so that no
// word after "=" turns a dry run into a real one. True, with the flag's name, for the first such
// argument before "--". A name is a flag in every command that has it.
bool FlagWithValue(const CLI::App& app, const std::vector<std::string>& args, std::string* flag) {
  std::vector<const CLI::App*> commands = app.get_subcommands({});
  commands.push_back(&app);
  for (const std::string& arg : args) {
    if (arg == "--") {
      return false;
    }
    size_t equals = arg.find('=');
    if (arg.compare(0, 2, "--") != 0 || equals == std::string::npos) {
      continue;
    }
    *flag = arg.substr(0, equals);
    for (const CLI::App* command : commands) {
      const CLI::Option* option = command->get_option_no_throw(*flag);
      if (option != nullptr && option->get_expected_max() == 0) {
        return true;
      }
    }
  }
  return false;
}

// help [COMMAND]: the help on stdout and 0, or a usage error for a name that is no command.
int PrintHelp(const CLI::App& app, const std::string& topic, Reporter& reporter) {
  // The program's help itself: app.help() would give the help of the command parsed, help.
  if (topic.empty()) {
    std::fputs(
        app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal).c_str(),
        stdout);
    return kExitOk;
  }
  std::string names;
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() == topic) {
      std::fputs(command->help(app.get_name()).c_str(), stdout);
      return kExitOk;
    }
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  reporter.Error(Msg::kUnknownCommand, topic.c_str(), names.c_str());
  return kExitUsage;
}

}  // namespace

int ParseArguments(const std::vector<std::string>& args, Language language, Options* options) {
  CLI::App app{"Joins WAV files byte for byte: PCM, float and extensible, RIFF, RF64 and BW64.",
               "vorlandix-cli"};
  auto help = std::make_shared<HelpFormatter>();
  app.formatter(help);
  // A name such as "/takes" is a path, also on Windows, where CLI11 would take it for an option.
  app.allow_windows_style_options(false);
  app.set_help_flag("-h,--help", "print this help and exit");
  app.require_subcommand(1);
  app.fallthrough();
  app.footer(kExitStatuses + std::string("\nThe manual page, with examples: man vorlandix-cli"));
  Parsed parsed;
  AddCommonOptions(&app, options);
  app.set_version_flag("--version", kVersion, "print the version and exit")->group(kCommonOptions);
  AddInfo(app, *help, options, &parsed);
  AddScan(app, *help, options);
  AddJoin(app, *help, options, &parsed);
  AddMerge(app, *help, options, &parsed);
  AddSplit(app, *help, options, &parsed);
  AddHelp(app, *help, options, &parsed);
  help->SetUsage("vorlandix-cli",
                 {"[-q] COMMAND [OPTION]... [ARGUMENT]...", "help [COMMAND]", "--version"});
  app.footer(kExitStatuses +
             std::string("\nvorlandix-cli help COMMAND shows a command's options; the manual "
                         "page has them all, with examples: man vorlandix-cli"));

  Reporter reporter(language, false);
  if (std::string flag; FlagWithValue(app, args, &flag)) {
    reporter.Error(Msg::kFlagTakesNoValue, flag.c_str());
    return kExitUsage;
  }
  std::vector<std::string> reversed;
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
    reversed.push_back(IsHelpRequest(*arg) ? "--help" : *arg);
  }
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    ReportParseError(e, app, reporter);
    return kExitUsage;
  }
  if (parsed.help->parsed()) {
    return PrintHelp(app, parsed.helpTopic, reporter);
  }
  return Complete(parsed, reporter, options) ? kParsed : kExitUsage;
}

}  // namespace vorlandix::cli
