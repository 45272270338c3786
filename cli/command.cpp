#include "cli/command.h"

#include <algorithm>
#include <ostream>

namespace orna::cli {

Arguments::Arguments(const std::vector<std::string>& args, std::vector<std::string> valued,
                     std::vector<std::string> flags) {
  auto known = [](const std::vector<std::string>& names, const std::string& a) {
    return std::find(names.begin(), names.end(), a) != names.end();
  };
  bool onlyPositionals = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyPositionals || a == "-" || a.empty() || a[0] != '-') {
      positionals_.push_back(a);
    } else if (a == "--") {
      onlyPositionals = true;
    } else if (a == "--help" || a == "-h") {
      help_ = true;
    } else if (known(valued, a)) {
      if (i + 1 == args.size()) {
        if (error_.empty()) error_ = "option " + a + " needs a value";
        break;
      }
      options_.emplace_back(a, args[++i]);
    } else if (known(flags, a)) {
      options_.emplace_back(a, "");
    } else if (error_.empty()) {
      error_ = "unknown option " + a;
    }
  }
}

bool Arguments::Flag(const std::string& name) const {
  return std::any_of(options_.begin(), options_.end(), [&](const auto& o) { return o.first == name; });
}

std::string Arguments::Value(const std::string& name) const {
  std::string value;
  for (const auto& o : options_)
    if (o.first == name) value = o.second;
  return value;
}

std::optional<std::string> Arguments::Get(const std::string& name) const {
  if (!Flag(name)) return std::nullopt;
  return Value(name);
}

int UsageError(CommandIo io, const std::string& command, const std::string& error, const char* usage) {
  io.err << "orna " << command << ": " << error << "\n" << usage;
  return kExitUsage;
}

}  // namespace orna::cli
