/*
 * Turns the command line into a ParsedOptions by way of one static table, whose rows pair an
 * option's name and help with a closure that checks a value and writes it into Options.
 * ParseOptions walks argv, finds the row for each argument, fetches a following value if the row
 * asks for one, and stops at the first error. HelpText prints the same rows, so a new row is
 * parsed and described at once. The usage lines are a separate literal and have to be extended by
 * hand.
 */
#include "app/client/Options.h"

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Parse.h"

namespace client_app {
namespace {

// The two views don't own their characters, so a row must give them literals or other text that
// outlives the table. The help is a std::string because one row joins the app version onto it.
struct Option {
  std::string_view name;
  std::string_view value;  // empty: a switch
  std::string help;        // what it does, then "Default: ..."
  // Takes the value; "" when it is good, else what is wrong with it.
  std::function<std::string(Options&, const std::string&)> take;
};

// Takes the value as it is into a text member.
template <class Member>
auto Text(Member member) {
  // Assigning a string works for both plain and optional text members, which is why the member's
  // type is left open. An empty value is accepted and stored.
  return [member](Options& o, const std::string& v) {
    o.*member = v;
    return std::string();
  };
}

// ParseOptions passes switches an empty value, which is ignored here. Giving a switch twice
// changes nothing.
auto Switch(bool Options::*member) {
  return [member](Options& o, const std::string&) {
    o.*member = true;
    return std::string();
  };
}

// A number above zero, read by `parse`, into an optional member.
template <class T, class Number>
auto Positive(std::optional<T> Options::*member, std::optional<Number> (*parse)(std::string_view),
              std::string_view what) {
  // The message is captured as a view, so it has to be a literal.
  return [member, parse, what](Options& o, const std::string& v) {
    const std::optional<Number> n = parse(v);
    // Written as a negated comparison so that a NaN from the double parser is refused too, which
    // "<= 0" would let through. "--frames 0" parses to 0, fails the test and yields the message.
    if (!n || !(*n > 0)) return std::string(what);
    o.*member = static_cast<T>(*n);
    return std::string();
  };
}

const std::vector<Option>& Table() {
  // Built once, on the first call, so the help shows the app version as it stood then. It lives
  // until the program ends, which keeps the pointers handed out by Find valid. The order of the
  // rows is their order in the help text.
  static const std::vector<Option> table = {
      {"--settings", "<file>",
       "The settings file, one JSON object (its keys: src/settings/README.md). It must give\n"
       "\"credentialKey\", 32 hexadecimal digits: the key of the remembered login password.\n"
       "Default: client-settings.json beside the executable; with neither, the client stops.",
       Text(&Options::settings)},
      {"--root", "<dir>",
       "Puts the engine folders below <dir>: data/, data/StreamingAssets/, persistent/, cache/.\n"
       "Default: ./client-data",
       Text(&Options::root)},
      {"--persistent", "<dir>",
       "The persistent data folder: downloads, preferences, the secure store.\n"
       "Default: <root>/persistent",
       Text(&Options::persistent)},
      {"--streaming", "<dir>",
       "The streaming assets: the client's bundles below Android/hdlq/ (a build packs the\n"
       "demo game's into <build>/demo/streaming). It must exist.\n"
       "Default: <root>/data/StreamingAssets",
       Text(&Options::streaming)},
      {"--app-version", "<x.y.z>",
       "The installed app's version.\n"
       "Default: " +
           platform::Application::version,
       Text(&Options::appVersion)},
      {"--edition", "<n>",
       "Stores the edition (an app type, a positive whole number) before the start, as the\n"
       "in-house builds' switch does; 1 is the in-house edition, which takes its configuration\n"
       "from the setting \"configHostInner\" over http.\n"
       "Default: the edition an earlier run stored; with none, an overseas edition, whose\n"
       "configuration comes from the setting \"configHostJP\" over https.",
       Positive(&Options::edition, &platform::ParseInt32, "--edition needs a positive whole number")},
      {"--frames", "<n>",
       "Stops after <n> frames.\n"
       "Default: no limit",
       Positive(&Options::frames, &platform::ParseInt64, "--frames needs a positive whole number")},
      {"--seconds", "<s>",
       "Stops after <s> seconds of real time.\n"
       "Default: no limit",
       Positive(&Options::seconds, &platform::ParseDouble, "--seconds needs a positive number")},
      {"--input", "<file>",
       "Plays a script of timed touches and keys, one event a line (\"#\" starts a comment):\n"
       "  <seconds> down|move <finger> <x> <y>, <seconds> up|cancel <finger>,\n"
       "  <seconds> key escape|back|return|space|backspace\n"
       "with seconds since the start of the run and pixels from the bottom left of the\n"
       "1920 x 1080 screen. A file that cannot be read or is no such script stops the client.\n"
       "Default: none, no touches or keys.",
       Text(&Options::input)},
      {"--until-enter", "",
       "Stops once Lua's \"Main.Enter\" has been called; a frame or time limit reached first\n"
       "is a failure.\n"
       "Default: off, the run lasts until the game quits.",
       Switch(&Options::untilEnter)},
      {"--until-quit", "",
       "Runs until the game asks to quit (Engine:QuitApplication from Lua); a frame or time\n"
       "limit reached first is a failure.\n"
       "Default: off, the run lasts until the game quits, and a limit ends it as a clean run.",
       Switch(&Options::untilQuit)},
      {"--accept-updates", "",
       "Answers yes for the player, who has no screen here: the hot update's download question\n"
       "and the whole-package download's retry window.\n"
       "Default: off, the questions wait for an answer.",
       Switch(&Options::acceptUpdates)},
      {"--help", "", "Prints this text and exits (also -h).", Switch(&Options::help)},
  };
  return table;
}

const Option* Find(std::string_view arg) {
  if (arg == "-h") arg = "--help";
  for (const Option& o : Table())
    if (o.name == arg) return &o;
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions r;
  // A repeated option overwrites its earlier value, and --help doesn't end the loop, so a bad
  // argument after it is still an error.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const Option* option = Find(arg);
    if (!option) {
      r.error = arg.starts_with("-") ? "unknown option " + arg : "unknown argument " + arg;
      return r;
    }
    std::string value;
    // The next argument is taken whatever it looks like: "--settings --root" makes "--root" the
    // settings file. Only a missing one is an error.
    if (!option->value.empty()) {
      if (i + 1 >= argc) {
        r.error = arg + " needs a value (" + std::string(option->value) + ")";
        return r;
      }
      // Steps past the value, or the next round would look it up as an option.
      value = argv[++i];
    }
    r.error = option->take(r.options, value);
    if (!r.error.empty()) return r;
  }
  return r;
}

// HelpText puts an empty line right after these lines, and the client test reads the option names
// from everything before it.
std::string UsageText() {
  return "usage: client [--settings <file>] [--root <dir>] [--persistent <dir>] [--streaming <dir>]\n"
         "              [--app-version <x.y.z>] [--edition <n>] [--frames <n>] [--seconds <s>]\n"
         "              [--input <file>] [--until-enter] [--until-quit] [--accept-updates] [--help]\n";
}

std::string HelpText() {
  std::string text = UsageText();
  text +=
      "\nThe headless client: builds the first scene and runs the player loop in real time,\n"
      "from the boot screen through the server configuration to the game's Lua.\n\n";
  for (const Option& o : Table()) {
    text += "  " + std::string(o.name);
    if (!o.value.empty()) text += " " + std::string(o.value);
    text += "\n";
    size_t start = 0;
    while (start < o.help.size()) {
      const size_t end = o.help.find('\n', start);
      // Six spaces set the help apart from the two before an option's name. For --frames the first
      // newline is at 23, so the next piece starts at 24 and runs to the end.
      text += "      " + o.help.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
      // Without this stop, adding 1 to npos would wrap to 0 and print the help again without end.
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  text +=
      "\nEvery log line goes to standard output; the command line's own errors go to standard error.\n"
      "Exit status: 0 clean run; 1 failed run (no or bad settings file, no usable \"credentialKey\",\n"
      "no streaming assets, an input script that cannot be played, a limit reached before\n"
      "\"Main.Enter\" under --until-enter or before the game asked to quit under --until-quit);\n"
      "2 bad command line.\n"
      "scripts/demo builds the client and runs it against the demo's local servers.\n";
  return text;
}

}  // namespace client_app
