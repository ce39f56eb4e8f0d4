#pragma once
// A program's options as one table: each row names an option, its argument, its help and what
// it does, so the parser and the usage text are made from the same rows and cannot drift apart.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

template <class Options> struct CommandOption {
    const char* name;      ///< "--seconds"
    const char* argument;  ///< "S" as the usage shows it; nullptr for a flag
    const char* help;      ///< for --help; a '\n' continues it on the next line
    /// Takes the option into `options`; `value` is its argument ("" for a flag). Returns "" or
    /// what is wrong, said after the option's name: "needs a number from 0 to 86400".
    std::string (*take)(Options& options, const char* value);
};

template <class Options> using CommandTable = std::vector<CommandOption<Options>>;

/// Reads argv into `options` by `table`. Returns "" or one line naming the option and what was
/// wrong with it; `help` is set when --help or -h was given (nothing after it is read).
template <class Options>
std::string parseCommandLine(int argc, char** argv, const CommandTable<Options>& table, Options& options, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view given = argv[i];
        if (given == "--help" || given == "-h") {
            help = true;
            return "";
        }
        const CommandOption<Options>* row = nullptr;
        for (const auto& r : table)
            if (given == r.name) row = &r;
        if (!row) return "unknown option \"" + std::string(given) + "\"";
        const char* value = "";
        if (row->argument) {
            if (i + 1 >= argc) return std::string(row->name) + " needs a value: " + row->name + " " + row->argument;
            value = argv[++i];
        }
        if (std::string problem = row->take(options, value); !problem.empty()) return std::string(row->name) + " " + problem;
    }
    return "";
}

/// One line per row, "  --name ARG   help", the help in a column of its own.
template <class Options> std::string optionList(const CommandTable<Options>& table) {
    constexpr size_t kColumn = 24;  ///< where the help starts
    std::string out;
    for (const auto& r : table) {
        std::string head = std::string("  ") + r.name + (r.argument ? std::string(" ") + r.argument : "");
        out += head + std::string(head.size() < kColumn ? kColumn - head.size() : 1, ' ');
        for (const char* c = r.help; *c; ++c) out += *c == '\n' ? "\n" + std::string(kColumn, ' ') : std::string(1, *c);
        out += '\n';
    }
    return out;
}
