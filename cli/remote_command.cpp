// `orna remote`: the remote parameters of the module, read or written.
#include <optional>
#include <ostream>
#include <string>

#include "cli/json_names.h"
#include "cli/json_writer.h"
#include "cli/online_shared.h"
#include "link/connection.h"
#include "online/remote.h"

namespace orna {
namespace {

using namespace online_cli;

// The list's index of an entry given by its text ("100M/HALF") or by its JSON name ("100m-half").
std::optional<int> ListIndex(const std::string& text, std::string_view (*name)(int), int count,
                             std::string_view (*jsonName)(int)) {
  for (int i = 0; i < count; ++i)
    if (text == name(i) || text == jsonName(i)) return i;
  return std::nullopt;
}

std::string_view EmergencyJsonName(int i) { return cli::EmergencyName(i); }
std::string_view MediaJsonName(int i) { return cli::MediaName(VORNA, i); }

constexpr std::string_view kMediaValues =
    "auto, 10m-half-aui, 10m-full, 100m-half, 100m-full, fx-100m-half, fx-100m-full";

// A list's entry; a value the module holds outside the list as its number.
std::string ChoiceText(int index, uint16_t value, std::string_view (*text)(int)) {
  return index < 0 ? std::to_string(value) + " (not in the list)" : std::string(text(index));
}

// The remote values in one line, as standard error tells them.
std::string DescribeRemoteForm(const RemoteForm& form) {
  return "self " + form.self + ", mother " + form.mother + ", interval " + form.interval + " ms, emergency " +
         ChoiceText(form.emergency, form.emergencyValue, EmergencyText) + ", media " +
         ChoiceText(form.media, form.mediaValue, VornaMediaText);
}

// The fields a remote write was given; the others keep what the module holds.
struct RemoteChanges {
  std::optional<std::string> self, mother, interval;
  std::optional<int> emergency, media;

  void ApplyTo(RemoteForm& form) const {
    if (self) form.self = *self;
    if (mother) form.mother = *mother;
    if (interval) form.interval = *interval;
    if (emergency) form.emergency = *emergency;
    if (media) form.media = *media;
  }
};

// What `orna remote` was asked for, once its options passed.
struct RemoteRequest {
  std::string port;
  bool write = false;
  RemoteChanges changes;  // for a write
};

// The request from the options; on a wrong one, the usage error is told and its
// exit status left in `status`.
std::optional<RemoteRequest> ParseRemoteRequest(const cli::Arguments& a, cli::CommandIo io, int& status) {
  auto refuse = [&](int exitStatus) -> std::optional<RemoteRequest> {
    status = exitStatus;
    return std::nullopt;
  };
  auto port = ParsePortOption(a.Get("port"));
  if (a.Positionals().size() != 1 || (a.Positionals()[0] != "read" && a.Positionals()[0] != "write"))
    return refuse(cli::UsageError(a, io, "remote needs read or write"));
  if (!port) return refuse(cli::UsageError(a, io, "remote needs --port"));
  RemoteRequest request;
  request.port = *port;
  request.write = a.Positionals()[0] == "write";
  if (!request.write) {
    for (const char* option : {"self", "mother", "interval", "emergency", "media", "defaults"})
      if (a.Flag(option)) return refuse(cli::UsageError(a, io, "remote read takes only --port"));
    return request;
  }
  if (a.Flag("json")) return refuse(cli::UsageError(a, io, "--json is for remote read"));
  RemoteChanges& changes = request.changes;
  changes.self = a.Get("self");
  changes.mother = a.Get("mother");
  changes.interval = a.Get("interval");
  if (auto e = a.Get("emergency")) {
    auto i = ListIndex(*e, EmergencyText, kEmergencyChoices, EmergencyJsonName);
    if (!i) return refuse(cli::InvalidValue(a, io, "emergency", "latch, user, clear"));
    changes.emergency = *i;
  }
  if (auto m = a.Get("media")) {
    auto i = ListIndex(*m, VornaMediaText, kVornaMediaCount, MediaJsonName);
    if (!i) return refuse(cli::InvalidValue(a, io, "media", kMediaValues));
    changes.media = *i;
  }
  return request;
}

// The link of the command's exchanges with the module, which Ctrl-C interrupts.
struct RemoteLine {
  RemoteLine(TerminalPorts& ports, PortChoice port) : t(ports) {
    state.config = t.line;
    state.port = std::move(port);
    interrupt.Watch(line);
  }

  // True, after saying so, once Ctrl-C came.
  bool Cancelled() {
    if (!interrupt.Interrupted()) return false;
    t.err << t.messages.Who() << ": cancelled\n" << std::flush;
    return true;
  }

  TerminalPorts& t;
  LinkState state;
  Link line;
  InterruptGuard interrupt;
};

int WriteRemote(RemoteLine& remote, const RemoteChanges& changes, bool defaults) {
  TerminalPorts& t = remote.t;
  // The given fields are checked before the line is used.
  RemoteForm given;
  changes.ApplyTo(given);
  if (CheckRemoteForm(given, t.messages, nullptr)) return cli::kExitUsage;
  RemoteForm form;
  if (!defaults) {
    // A field not given keeps the module's value: a write of the dialog's defaults
    // in its place could take a fibre module off its network.
    if (!RemoteRead(form, remote.state, remote.line, t.messages, nullptr, SteadyTicks())) {
      if (remote.Cancelled()) return cli::kExitCancelled;
      t.err << "orna remote: the module's values could not be read, so nothing was written "
               "(--defaults writes the editor's defaults for the fields not given)\n";
      return cli::kExitFailed;
    }
    t.err << "orna remote: the module holds " << DescribeRemoteForm(form) << "\n";
    if (form.emergency < 0 && !changes.emergency) {
      t.err << "orna remote: the module's emergency data is none of latch, user or clear: give --emergency\n";
      return cli::kExitUsage;
    }
    if (form.media < 0 && !changes.media) {
      t.err << "orna remote: the module's media is none this program knows: give --media\n";
      return cli::kExitUsage;
    }
  }
  changes.ApplyTo(form);
  t.err << "orna remote: writing " << DescribeRemoteForm(form) << "\n" << std::flush;
  const RemoteWriteResult written = RemoteWrite(form, remote.state, remote.line, t.messages, nullptr, SteadyTicks());
  if (remote.Cancelled()) return cli::kExitCancelled;
  return written.Written() ? cli::kExitDone : written.refusedField ? cli::kExitUsage : cli::kExitFailed;
}

// What the module holds, as lines or as one JSON object.
int PrintRemoteForm(const RemoteForm& form, bool asJson, cli::CommandIo io) {
  if (asJson) {
    cli::JsonWriter json;
    json.BeginDocument();
    json.Field("selfStation", std::stoi(form.self));
    json.Field("motherStation", std::stoi(form.mother));
    json.Field("txIntervalMsec", std::stoi(form.interval));
    json.CodedField("emergencyData", cli::EmergencyName(form.emergencyValue), form.emergencyValue);
    json.CodedField("media", cli::MediaName(VORNA, form.mediaValue), form.mediaValue);
    json.EndObject();
    io.out << json.Text();
    return io.out.flush() ? cli::kExitDone : cli::kExitFailed;
  }
  io.out << "Self Station: " << form.self << "\nMother Station: " << form.mother
         << "\nTx Interval (msec): " << form.interval
         << "\nEmergency Data: " << ChoiceText(form.emergency, form.emergencyValue, EmergencyText)
         << "\nMedia: " << ChoiceText(form.media, form.mediaValue, VornaMediaText) << "\n";
  return io.out.flush() ? cli::kExitDone : cli::kExitFailed;
}

int RemoteCommand(const cli::Arguments& a, cli::CommandIo io) {
  int status = cli::kExitDone;
  const std::optional<RemoteRequest> request = ParseRemoteRequest(a, io, status);
  if (!request) return status;
  TerminalPorts t(a, io);
  std::optional<PortChoice> chosen = ChooseTerminalPort(t, request->port);
  if (!chosen) return cli::kExitUsage;
  t.messages.SetSubject(request->port);
  if (!t.traceError.empty()) {
    t.err << t.messages.Who() << ": " << t.traceError << "\n";
    return cli::kExitFailed;
  }
  RemoteLine remote(t, std::move(*chosen));
  if (request->write) return WriteRemote(remote, request->changes, a.Flag("defaults"));
  RemoteForm form;
  const LinkResult read = RemoteRead(form, remote.state, remote.line, t.messages, nullptr, SteadyTicks());
  if (remote.Cancelled()) return cli::kExitCancelled;
  if (!read) return cli::kExitFailed;
  return PrintRemoteForm(form, a.Flag("json"), io);
}

}  // namespace

namespace cli {

extern const Command kRemoteCommand;
const Command kRemoteCommand{
    "remote",
    "read or write the remote parameters",
    "read --port=PORT [OPTIONS]\n"
    "write --port=PORT [--self=N] [--mother=N] [--interval=MS] [--emergency=E] [--media=NAME]\n"
    "      [--defaults]",
    "Reads or writes the remote parameters of the module. A write changes only the\n"
    "fields it is given: it reads the module's values first, writes them back with\n"
    "the given fields changed, and says both on standard error. With --defaults the\n"
    "fields not given take the editor's defaults (0, 0, 200 ms, Clear, AUTO) instead.\n"
    "--emergency and --media take the names that the JSON gives the values, or the\n"
    "texts of the editor's lists (User Define, 100M/HALF).\n",
    {kPortOption,
     {"self", "N", "the self station number (write)"},
     {"mother", "N", "the mother station number (write)"},
     {"interval", "MS", "the transmission interval in milliseconds (write)"},
     {"emergency", "E", "latch, user or clear (write)", false, "latch user clear"},
     {"media", "NAME",
      "auto, 10m-half-aui, 10m-full, 100m-half, 100m-full,\n"
      "fx-100m-half or fx-100m-full: the media of the line (write)",
      false, "auto 10m-half-aui 10m-full 100m-half 100m-full fx-100m-half fx-100m-full"},
     {"defaults", "", "write the editor's defaults for the fields not given (write)"},
     {"json", "", "print what remote read gives as one JSON object"},
     kTraceOption,
     kTraceFileOption,
     kTraceSecretsOption},
    WithApplication<RemoteCommand>,
};

}  // namespace cli
}  // namespace orna
