// qirel-inspect: reads and writes the program's files from a shell, through
// the program's own readers, writers and analysis. A test and support tool.
#include <charconv>
#include <cstdio>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "inspect/commands.h"
#include "inspect/json_fields.h"

namespace {

using namespace qirel::inspect;
namespace fs = std::filesystem;

// Printed together with kUsage for help, and alone on standard error after any usage error.
const char* const kSynopsis =
    "usage: qirel-inspect dump FILE [--kind setch|setcom|datainfo|calibrat|dat|csv|lot] [--points N]\n"
    "       qirel-inspect defaults DIR\n"
    "       qirel-inspect analyze FILE... [--home DIR]\n"
    "       qirel-inspect write-dat OUT --from JSON\n"
    "       qirel-inspect export FILE --txt OUT | --csv OUT [--home DIR]\n"
    "       qirel-inspect report FILE... --pdf OUT.pdf [--home DIR]\n";
// Follows the synopsis only for help; it explains each command and the exit codes.
const char* const kUsage =
    "\n"
    "  dump       prints every field of a file as the program reads it, as JSON\n"
    "             (the kind comes from the file name when --kind is not given;\n"
    "             --points N prints only the first N points of a data file)\n"
    "  defaults   writes SetCh.cfg, Datainfo.cfg, SetCom.cfg and Calibrat.cfg with\n"
    "             their defaults into DIR, as a first start of the program would\n"
    "  analyze    loads the files as opening them in the program would (settings\n"
    "             from the program folder DIR, defaults without --home), analyses\n"
    "             them and prints each sample's results and the statistics as JSON\n"
    "  write-dat  writes a data file from a JSON description (header, result, points)\n"
    "             with the program's own writer\n"
    "  export     loads FILE as analyze does and writes its text export (fixed-width\n"
    "             .txt or comma-separated .csv) as the ASCII conversion's Save writes\n"
    "             it, with that conversion's options from DIR (defaults without --home)\n"
    "  report     loads the files as analyze does and writes the report the Print\n"
    "             command would print (every page, one document) as a PDF file\n"
    "\n"
    "Exit: 0 done, 1 a file is missing, unreadable, damaged or of another kind, 2 usage.\n";

// The command line after the subcommand: plain words and --name value options.
struct Args {
    // Positional words, in the order given.
    std::vector<std::string> words;
    // Options keyed by name without the leading dashes, one value per name; a repeat is refused
    // rather than overwriting.
    std::map<std::string, std::string> options;
};

// Starts at argv[2], past the program name and the subcommand. An option is --name=value or --name
// value; for "--home=/d" the name is home and the value is /d. The word after an option without
// "=" is always taken as its value, even if it starts with dashes. A bare "--" or "-x" is kept as
// a word.
Args SplitArgs(int argc, char** argv, std::initializer_list<const char*> allowed) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s.size() > 2 && s.compare(0, 2, "--") == 0) {
            std::string name = s.substr(2), value;
            bool hasValue = false;
            if (auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
                hasValue = true;
            }
            bool known = false;
            // Only names in allowed are accepted; an empty list, as for defaults, refuses every
            // option.
            for (const char* n : allowed) known = known || name == n;
            if (!known) throw CommandError(kExitUsage, "unknown option --" + name);
            if (!hasValue) {
                if (i + 1 >= argc) throw CommandError(kExitUsage, "--" + name + " needs a value");
                value = argv[++i];
            }
            // Checked after the value is taken, so a repeat fails even when it gives the same
            // value.
            if (a.options.count(name)) throw CommandError(kExitUsage, "--" + name + " given twice");
            a.options[name] = value;
        } else {
            a.words.push_back(std::move(s));
        }
    }
    return a;
}

// from_chars must consume the whole text: "12x" fails the end check, "+5" fails because from_chars
// takes no plus sign, "-1" parses but fails n < 0, and a value past int64 fails as out of range.
std::int64_t PointCount(const std::string& text) {
    std::int64_t n = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0)
        throw CommandError(kExitUsage, "--points needs a whole number of 0 or more, not \"" + text + "\"");
    return n;
}

// Dispatches on argv[1]; each branch checks its words and options before calling the matching Run
// function, and any usage fault throws CommandError with kExitUsage.
int Run(int argc, char** argv) {
    if (argc < 2) throw CommandError(kExitUsage, "no command given");
    const std::string command = argv[1];
    // Help is recognised only as the subcommand itself, not after other words.
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(kSynopsis, stdout);
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (command == "dump") {
        Args a = SplitArgs(argc, argv, {"kind", "points"});
        if (a.words.size() != 1) throw CommandError(kExitUsage, "dump takes one FILE");
        std::optional<FileKind> kind;
        if (auto it = a.options.find("kind"); it != a.options.end()) {
            kind = FileKindFromName(it->second);
            if (!kind) throw CommandError(kExitUsage, "unknown kind \"" + it->second + "\"");
        }
        std::optional<std::int64_t> points;
        // --points is parsed here, so a bad count is a usage error before any file is read.
        if (auto it = a.options.find("points"); it != a.options.end()) points = PointCount(it->second);
        return RunDump(a.words[0], kind, points);
    }
    if (command == "defaults") {
        Args a = SplitArgs(argc, argv, {});
        if (a.words.size() != 1) throw CommandError(kExitUsage, "defaults takes one DIR");
        return RunDefaults(a.words[0]);
    }
    if (command == "analyze") {
        Args a = SplitArgs(argc, argv, {"home"});
        if (a.words.empty()) throw CommandError(kExitUsage, "analyze takes one FILE or more");
        // Each word is a file path, kept in order.
        std::vector<fs::path> files(a.words.begin(), a.words.end());
        std::optional<fs::path> home;
        // Without --home the option stays empty, and the command uses defaults, as the usage text
        // says.
        if (auto it = a.options.find("home"); it != a.options.end()) home = it->second;
        return RunAnalyze(files, home);
    }
    if (command == "write-dat") {
        Args a = SplitArgs(argc, argv, {"from"});
        if (a.words.size() != 1) throw CommandError(kExitUsage, "write-dat takes one OUT file");
        auto it = a.options.find("from");
        if (it == a.options.end()) throw CommandError(kExitUsage, "write-dat needs --from JSON");
        return RunWriteDat(a.words[0], it->second);
    }
    if (command == "export") {
        Args a = SplitArgs(argc, argv, {"txt", "csv", "home"});
        if (a.words.size() != 1) throw CommandError(kExitUsage, "export takes one FILE");
        const bool txt = a.options.count("txt") != 0;
        const bool csv = a.options.count("csv") != 0;
        // Equal flags mean that neither or both outputs were given; exactly one is required.
        if (txt == csv) throw CommandError(kExitUsage, "export needs either --txt OUT or --csv OUT");
        std::optional<fs::path> home;
        if (auto it = a.options.find("home"); it != a.options.end()) home = it->second;
        // The file kind passed on is 0 for a text export and 1 for CSV.
        return RunExport(a.words[0], txt ? a.options["txt"] : a.options["csv"], txt ? 0 : 1, home);
    }
    if (command == "report") {
        Args a = SplitArgs(argc, argv, {"pdf", "home"});
        if (a.words.empty()) throw CommandError(kExitUsage, "report takes one FILE or more");
        auto it = a.options.find("pdf");
        if (it == a.options.end()) throw CommandError(kExitUsage, "report needs --pdf OUT.pdf");
        std::optional<fs::path> home;
        if (auto h = a.options.find("home"); h != a.options.end()) home = h->second;
        return RunReport(std::vector<fs::path>(a.words.begin(), a.words.end()), it->second, home);
    }
    throw CommandError(kExitUsage, "unknown command \"" + command + "\"");
}

}  // namespace

// Turns exceptions into exit codes. A CommandError keeps its own code and adds the synopsis when
// it is a usage error; JSON input errors, memory exhaustion and other standard exceptions exit
// with kExitBadFile after a message.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const CommandError& e) {
        PrintMessage(e.what());
        if (e.code() == kExitUsage) std::fputs(kSynopsis, stderr);
        return e.code();
    } catch (const JsonInputError& e) {
        PrintMessage(e.what());
        return kExitBadFile;
    } catch (const std::bad_alloc&) {
        PrintMessage("out of memory");
        return kExitBadFile;
    } catch (const std::exception& e) {
        PrintMessage(e.what());
        return kExitBadFile;
    }
}
