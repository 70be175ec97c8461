// The parser is CLI11's. Its exceptions end at this file's edge: the rest of the program sees
// an exit status.
#include "cli/arguments.h"

#include <CLI/CLI.hpp>

#include <string>

#include "cli/commands.h"

namespace vorlandix::cli {
namespace {

// Turns the argument list into a filled Options and a status: kParsed to go on, or the exit code
// with which to end. ParseArguments builds a CLI11 app, and the Add functions bind the
// subcommands' options straight to fields of the caller's Options, so the parse itself fills it.
// The callback of the subcommand given records which command it was. Failures arrive as exceptions
// and become reporter messages, for which Offending and Split cut the argument names out of
// CLI11's English text.
constexpr char kVersion[] = "vorlandix-cli " VORLANDIX_VERSION;

// Without allow_extra_args(false) a vector option would go on taking the words after it: with it,
// "--list a.txt b.wav" puts a.txt in lists and b.wav in files. Neither option is required here,
// because either one alone is enough; ParseArguments checks for that after the parse.
void AddInputs(CLI::App* command, Options* o) {
  command
      ->add_option("--list", o->lists,
                   "read more input names from FILE, one a line (UTF-8; - is standard input)")
      ->allow_extra_args(false);
  command->add_option("files", o->files, "input WAV files, in order");
}

void AddInfo(CLI::App& app, Options* o) {
  CLI::App* info = app.add_subcommand("info", "show each file's format, data and duration");
  info->add_flag("--json", o->json, "one JSON object per line");
  AddInputs(info, o);
  info->callback([o] { o->command = Command::kInfo; });
}

void AddScan(CLI::App& app, Options* o) {
  CLI::App* scan = app.add_subcommand("scan", "list a folder's *.wav files in name order");
  scan->add_option("dir", o->folder, "the folder")->required();
  CLI::Option* json = scan->add_flag("--json", o->json, "one JSON object per line");
  // Holds in whichever order the two flags come; without it both fields could be true at once.
  scan->add_flag("--paths", o->paths, "print the joinable files' paths alone")->excludes(json);
  scan->callback([o] { o->command = Command::kScan; });
}

void AddJoin(CLI::App& app, Options* o) {
  CLI::App* join = app.add_subcommand(
      "join", "join the files, in order and byte for byte, into OUT; they must share one format");
  join->add_option("-o,--output", o->output, "the output file")->required();
  join->add_flag("--force", o->force, "replace an existing OUT once the join is complete");
  join->add_flag("--ignore-length", o->ignoreLength,
                 "take an unfinalized recording's data to the end of its file, in whole frames");
  join->add_flag("--keep-metadata", o->keepMetadata,
                 "keep the first input's bext, iXML and LIST/INFO chunks");
  join->add_flag("--cue", o->cue, "mark where each input begins with a cue point named after it");
  // Both container flags write the same field, so they exclude each other; otherwise one would
  // silently overwrite the other. With neither given, container keeps its default, kWhenNeeded.
  CLI::Option* always = join->add_flag_function(
      "--rf64", [o](int64_t) { o->container = ContainerChoice::kRf64; },
      "write RF64 whatever the size");
  join->add_flag_function(
          "--no-rf64", [o](int64_t) { o->container = ContainerChoice::kRiff; },
          "never write RF64: refuse a join that a RIFF header cannot state")
      ->excludes(always);
  AddInputs(join, o);
  join->callback([o] { o->command = Command::kJoin; });
}

void AddMerge(CLI::App& app, Options* o) {
  CLI::App* merge = app.add_subcommand(
      "merge", "put the tracks of one take, frame by frame, into one file of all their channels");
  merge->add_option("-o,--output", o->output, "the output file")->required();
  merge->add_flag("-f,--force", o->force, "replace an existing OUT once the merge is complete");
  merge->add_flag("-n,--dry-run", o->dryRun, "show the merge's plan and write nothing");
  merge->add_flag("--keep-metadata", o->keepMetadata,
                  "keep the first input's bext and iXML chunks");
  merge
      ->add_option_function<std::string>(
          "--order",
          [o](const std::string& order) {
            // Any word but "set" would become kGiven here, so this relies on the IsMember check,
            // which refuses other words before the function runs.
            o->order = order == "set" ? InputOrder::kSet : InputOrder::kGiven;
          },
          "given: as named (the default); set: by the iXML FILE_SET_INDEX")
      ->check(CLI::IsMember({"given", "set"}))
      ->type_name("given|set");
  CLI::Option* always = merge->add_flag_function(
      "--rf64", [o](int64_t) { o->container = ContainerChoice::kRf64; },
      "write RF64 whatever the size");
  merge
      ->add_flag_function(
          "--no-rf64", [o](int64_t) { o->container = ContainerChoice::kRiff; },
          "never write RF64: refuse a merge that a RIFF header cannot state")
      ->excludes(always);
  AddInputs(merge, o);
  merge->callback([o] { o->command = Command::kMerge; });
}

// CLI11 names what was not expected after a colon, what is missing before " is required",
// and exclusive options around " excludes ".
std::string Offending(const CLI::ExtrasError& e) {
  // "The following argument was not expected: --foo" gives "--foo"; a message without ": " is
  // returned whole.
  std::string what = e.what();
  size_t colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Cuts at the first occurrence of word. It returns false, leaving both outputs untouched, when
// word is absent or nothing stands before it, so a true result always has a name in before; after
// may be empty.
bool Split(const std::string& what, const std::string& word, std::string* before,
           std::string* after) {
  size_t at = what.find(word);
  if (at == std::string::npos || at == 0) {
    return false;
  }
  *before = what.substr(0, at);
  *after = what.substr(at + word.size());
  return true;
}

void ReportParseError(const CLI::ParseError& e, Reporter& reporter) {
  std::string first;
  std::string second;
  // The text must end right after " is required", as in "--output is required"; any other wording
  // goes whole to the general message below.
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr &&
      Split(e.what(), " is required", &first, &second) && second.empty()) {
    reporter.Error(Msg::kMissingArgument, first.c_str());
  } else if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr &&
             Split(e.what(), " excludes ", &first, &second)) {
    reporter.Error(Msg::kExclusiveOptions, first.c_str(), second.c_str());
  } else {
    reporter.Error(Msg::kUsageProblem, e.what());
  }
}

}  // namespace

int ParseArguments(const std::vector<std::string>& args, Language language, Options* options) {
  CLI::App app{"Joins WAV files byte for byte: PCM, float and extensible, RIFF, RF64 and BW64.",
               "vorlandix-cli"};
  // A name such as "/takes" is a path, also on Windows, where CLI11 would take it for an option.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", kVersion);
  app.require_subcommand(1);
  // Subcommands inherit this setting when they are created, so it must precede the Add calls. It
  // lets "join -q" reach the program's own -q.
  app.fallthrough();
  app.add_flag("-q,--quiet", options->quiet, "print nothing but errors");
  app.footer(
      "Exit status: 0 on success, 1 when a file is not usable or a command fails, 2 for a usage "
      "error.\n");
  AddInfo(app, options);
  AddScan(app, options);
  AddJoin(app, options);
  AddMerge(app, options);

  // CLI11 takes a vector of arguments last first, since it consumes them from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  Reporter reporter(language, false);
  try {
    // The handlers below go from special to general: the help, version and extras exceptions all
    // derive from ParseError, whose handler would otherwise turn --help into a usage error.
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ExtrasError& e) {
    reporter.Error(Msg::kUnknownArgument, Offending(e).c_str());
    return kExitUsage;
  } catch (const CLI::ParseError& e) {
    std::vector<std::string> rest = app.remaining();
    // A mistyped command such as "jion a.wav" fails because no subcommand was found, with its
    // words left over; naming the first, "jion", says more than that a command is missing.
    if (app.get_subcommands().empty() && !rest.empty()) {
      reporter.Error(Msg::kUnknownArgument, rest.front().c_str());
    } else if (app.get_subcommands().empty()) {
      reporter.Error(Msg::kNoCommand);
    } else {
      ReportParseError(e, reporter);
    }
    return kExitUsage;
  }
  // Scan is exempt because it takes a folder, which the parser already requires.
  if (options->command != Command::kScan && options->files.empty() && options->lists.empty()) {
    reporter.Error(Msg::kNoInputs);
    return kExitUsage;
  }
  return kParsed;
}

}  // namespace vorlandix::cli
