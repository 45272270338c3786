// `orna plant` against a plant of simulated PLCs on loopback TCP ports and
// pseudo-terminals: modules that hold their project, modules that differ, a silent
// one, one that NAKs, one that hangs up, a port that refuses the connection and
// two slots that share a port. Each module gets its true state; the reports hold it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "cli/ctrl_c.h"
#include "common/sha256.h"
#include "support/sim_projects.h"
#include "support/simulator.h"

namespace orna {
namespace {

using testing::Contains;
using testing::FilledProject;
using testing::ReadText;
using testing::RunOrna;
using testing::SaveAs;
using testing::ScratchFolder;
using testing::Simulator;

// A loopback port that nothing listens on: bound once for its number, then let go.
int RefusingPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::string text = ReadText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A name and a line that would be markup if a report forgot to escape them (a name
// is a file name too, so it cannot hold < or >; the line can).
const std::string kMarkupName = "Pump & Co's #1";
const std::string kMarkupLine = "<b>Hall</b>";

struct PlantModuleSpec {
  std::string name;
  std::string expected;  // the state verify must find
  int sim = -1;          // the simulator that plays it; -1 for none
};

class PlantRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SaveAs(FilledProject(ORNA, 2, 2), dir / "good.ent"));
    ASSERT_TRUE(SaveAs(FilledProject(VORNA, 1, 3), dir / "other.ent"));
    std::string list = "name;port;cpu;slot;project;line\r\n";
    const int refused = RefusingPort();
    auto add = [&](const std::string& name, const std::string& port, int slot, const std::string& expected,
                   const std::string& project = "good.ent") {
      list += name + ";" + port + ";;" + std::to_string(slot) + ";" + project + ";" +
              (name == kMarkupName ? kMarkupLine : "L" + std::to_string(modules.size() % 3)) + "\r\n";
      modules.push_back({name, expected, Contains(port, "127.0.0.1:" + std::to_string(refused)) ? -1
                                                                                            : int(sims.size()) - 1});
    };
    auto sim = [&](std::vector<std::string> options, bool tcp) {
      if (tcp) options.insert(options.begin(), {"--listen", "127.0.0.1:0"});
      sims.push_back(std::make_unique<Simulator>(options));
      EXPECT_TRUE(sims.back()->Running());
      return tcp ? "tcp://" + sims.back()->Device() : sims.back()->Device();
    };
    // Fourteen that hold their project, half on TCP, half on pseudo-terminals.
    for (int i = 0; i < 14; ++i) {
      const int slot = i % 5;
      const std::string load = std::to_string(slot) + ":" + dir / "good.ent";
      add(i == 3 ? kMarkupName : "Holds" + std::to_string(i), sim({"--load", load}, i % 2 == 0), slot, "same");
    }
    // Three that hold another project.
    for (int i = 0; i < 3; ++i)
      add("Differs" + std::to_string(i), sim({"--load", "2:" + dir / "other.ent"}, i == 1), 2, "differs");
    add("Silent", sim({"--fault", "1:silent", "--load", "0:" + dir / "good.ent"}, true), 0, "unreachable");
    add("Naks", sim({"--fault", "2:nak:5", "--load", "0:" + dir / "good.ent"}, false), 0, "failed");
    add("HangsUp", sim({"--fault", "3:hangup", "--load", "0:" + dir / "good.ent"}, false), 0, "failed");
    add("Refused", "tcp://127.0.0.1:" + std::to_string(refused), 0, "unreachable");
    // Two slots on one port, one connection.
    const std::string shared = sim({"--load", "3:" + dir / "good.ent", "--load", "9:" + dir / "other.ent"}, true);
    add("SharedA", shared, 3, "same");
    add("SharedB", shared, 9, "same", "other.ent");
    std::ofstream(dir / "plant.csv", std::ios::binary) << list;
  }

  // The log of the simulator that plays a module (empty for the refused port).
  std::string LogOf(size_t module) const {
    return modules[module].sim < 0 ? std::string() : sims[size_t(modules[module].sim)]->Log();
  }

  ScratchFolder dir;
  std::vector<std::unique_ptr<Simulator>> sims;
  std::vector<PlantModuleSpec> modules;
};

QJsonObject ParseJson(const std::string& text) {
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

TEST_F(PlantRun, VerifyFindsEachModulesTrueStateAndTheReportsHoldIt) {
  ASSERT_GE(sims.size(), 20u);
  auto run = RunOrna(dir, {"plant", "verify", dir / "plant.csv", "--json", "--junit", dir / "junit.xml", "--html",
                           dir / "report.html"});
  EXPECT_EQ(run.status, 2) << run.err;

  // JSON: every module with the state it truly has, differences for those that differ.
  QJsonObject json = ParseJson(run.out);
  EXPECT_EQ(json["formatVersion"].toInt(), 1);
  QJsonArray list = json["modules"].toArray();
  ASSERT_EQ(size_t(list.size()), modules.size());
  std::map<std::string, int> counts;
  for (size_t i = 0; i < modules.size(); ++i) {
    QJsonObject m = list[qsizetype(i)].toObject();
    EXPECT_EQ(m["name"].toString().toStdString(), modules[i].name);
    EXPECT_EQ(m["outcome"].toString().toStdString(), modules[i].expected)
        << modules[i].name << ": " << m["reason"].toString().toStdString();
    EXPECT_EQ(m["differences"].toArray().isEmpty(), modules[i].expected != "differs") << modules[i].name;
    if (modules[i].expected == "unreachable" || modules[i].expected == "failed") {
      EXPECT_FALSE(m["reason"].toString().isEmpty()) << modules[i].name;
    }
    ++counts[modules[i].expected];
  }
  EXPECT_EQ(json["counts"].toObject()["same"].toInt(), counts["same"]);
  EXPECT_EQ(json["counts"].toObject()["unreachable"].toInt(), 2);
  // The two slots of one port went over one connection: one connect, one disconnect.
  const std::string shared = LogOf(modules.size() - 1);
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = shared.find(part); at != std::string::npos; at = shared.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<02>yCFF"), 1u) << shared;
  EXPECT_EQ(count("<02>yDFF"), 1u) << shared;

  // JUnit parses as XML: a test case a module, a difference a failure, trouble an error.
  QXmlStreamReader xml(QByteArray::fromStdString(ReadText(dir / "junit.xml")));
  std::vector<std::string> names;
  std::map<std::string, std::string> verdict;
  std::string current;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"testcase") {
      current = xml.attributes().value("name").toString().toStdString();
      names.push_back(current);
      verdict[current] = "pass";
    } else if (xml.name() == u"failure" || xml.name() == u"error") {
      verdict[current] = xml.name().toString().toStdString();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  ASSERT_EQ(names.size(), modules.size());
  for (const PlantModuleSpec& m : modules) {
    const std::string want = m.expected == "same" ? "pass" : m.expected == "differs" ? "failure" : "error";
    EXPECT_EQ(verdict[m.name], want) << m.name;
  }
  EXPECT_EQ(names[3], kMarkupName);

  // HTML: the name is there, escaped; never as markup.
  const std::string html = ReadText(dir / "report.html");
  EXPECT_FALSE(Contains(html, kMarkupName));
  EXPECT_FALSE(Contains(html, kMarkupLine));
  EXPECT_TRUE(Contains(html, "Pump &amp; Co&#39;s #1")) << html;
  EXPECT_TRUE(Contains(html, "&lt;b&gt;Hall&lt;/b&gt;")) << html;
  EXPECT_FALSE(Contains(html, "http://") || Contains(html, "https://") || Contains(html, "<script")) << html;
  EXPECT_TRUE(Contains(html, "differs: 3")) << html;

  // --only and --line choose the modules; a module of another line is left out.
  auto holders = RunOrna(dir, {"plant", "verify", dir / "plant.csv", "--only", "Holds0,Holds1,Differs0"});
  EXPECT_EQ(holders.status, 1) << holders.err;
  EXPECT_EQ(std::count(holders.out.begin(), holders.out.end(), '\n') > 3, true) << holders.out;
  auto unknown = RunOrna(dir, {"plant", "verify", dir / "plant.csv", "--only", "Nobody"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(Contains(unknown.err, "no module Nobody")) << unknown.err;
}

TEST_F(PlantRun, BackupKeepsWhatEachModuleHoldsAndNeverOverwritesAnEarlierOne) {
  auto first = RunOrna(dir, {"plant", "backup", dir / "plant.csv", "--into", dir / "backups", "--json"});
  EXPECT_EQ(first.status, 2) << first.err;  // the silent, the NAK, the hang-up and the refused port
  QJsonObject json = ParseJson(first.out);
  const std::string folder = json["backupFolder"].toString().toStdString();
  ASSERT_FALSE(folder.empty());
  QJsonObject manifest = ParseJson(ReadText(folder + "/manifest.json"));
  QJsonArray entries = manifest["modules"].toArray();
  ASSERT_EQ(size_t(entries.size()), modules.size());
  for (size_t i = 0; i < modules.size(); ++i) {
    QJsonObject e = entries[qsizetype(i)].toObject();
    const std::string file = folder + "/" + modules[i].name + ".ent";
    const bool reached = modules[i].expected == "same" || modules[i].expected == "differs";
    EXPECT_EQ(std::filesystem::exists(file), reached) << modules[i].name;  // a failed module leaves no file
    if (!reached) continue;
    // Byte for byte what the module holds: the file it was loaded from.
    const bool other = modules[i].expected == "differs" || modules[i].name == "SharedB";
    EXPECT_EQ(Bytes(file), Bytes(dir / (other ? "other.ent" : "good.ent"))) << modules[i].name;
    EXPECT_EQ(e["sha256"].toString().toStdString(), Sha256Hex(Bytes(file))) << modules[i].name;
    EXPECT_EQ(e["change"].toString(), "new");
    EXPECT_EQ(e["differsFromProject"].toBool(), modules[i].expected == "differs") << modules[i].name;
  }
  // The next backup goes to a folder of its own and tells what changed since.
  auto second = RunOrna(dir, {"plant", "backup", dir / "plant.csv", "--into", dir / "backups", "--json",
                              "--only", "Holds0,Differs0"});
  EXPECT_EQ(second.status, 0) << second.err;
  QJsonObject again = ParseJson(second.out);
  EXPECT_NE(again["backupFolder"].toString().toStdString(), folder);
  for (const QJsonValue& m : again["modules"].toArray()) EXPECT_EQ(m.toObject()["change"].toString(), "unchanged");
  EXPECT_TRUE(std::filesystem::exists(folder + "/Holds0.ent"));
}

TEST_F(PlantRun, WriteChangedOnlyTouchesOnlyTheModulesThatDiffer) {
  const std::string chosen = "Holds0,Holds1,Holds2,Differs0,Differs1,Differs2";
  auto refused = RunOrna(dir, {"plant", "write", dir / "plant.csv", "--only", chosen});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Contains(refused.err, "--yes")) << refused.err;

  auto write = RunOrna(dir, {"plant", "write", dir / "plant.csv", "--only", chosen, "--changed-only", "--yes"});
  EXPECT_EQ(write.status, 0) << write.err << write.out;
  for (size_t i = 0; i < modules.size(); ++i) {
    if (!Contains("," + chosen + ",", "," + modules[i].name + ",")) continue;
    // A block write is 'z' '2'; the holders got none.
    const bool wrote = Contains(LogOf(i), "<02>z2");
    EXPECT_EQ(wrote, modules[i].expected == "differs") << modules[i].name;
  }
  EXPECT_TRUE(Contains(write.out, "Differs0: written")) << write.out;
  EXPECT_TRUE(Contains(write.out, "Holds0: not started: not written: the module holds its project")) << write.out;
  auto verify = RunOrna(dir, {"plant", "verify", dir / "plant.csv", "--only", chosen});
  EXPECT_EQ(verify.status, 0) << verify.out;

  // The first failure stops the run where --keep-going is not given.
  auto stopped = RunOrna(dir, {"plant", "write", dir / "plant.csv", "--only", "Naks,SharedA", "--jobs", "1", "--yes"});
  EXPECT_EQ(stopped.status, 2);
  EXPECT_TRUE(Contains(stopped.out, "Naks: failed: not written: ")) << stopped.out;
  EXPECT_TRUE(Contains(stopped.out, "SharedA: not started: not written: the run stopped")) << stopped.out;
  EXPECT_FALSE(Contains(LogOf(modules.size() - 1), "<02>z2")) << "SharedA was written";
}

TEST_F(PlantRun, ScanListsTheRackOfEachPort) {
  auto scan = RunOrna(dir, {"plant", "scan", dir / "plant.csv", "--only", "SharedA,SharedB,Refused", "--json"});
  EXPECT_EQ(scan.status, 2) << scan.err;
  QJsonArray list = ParseJson(scan.out)["modules"].toArray();
  ASSERT_EQ(list.size(), 3);
  QJsonArray rack = list[1].toObject()["rack"].toArray();
  ASSERT_EQ(rack.size(), 2);
  EXPECT_EQ(rack[0].toObject()["slot"].toInt(), 3);
  EXPECT_EQ(rack[1].toObject()["slot"].toInt(), 9);
  EXPECT_EQ(rack[1].toObject()["kind"].toString(), "VORNA");
  EXPECT_EQ(list[2].toObject()["outcome"].toString(), "scanned");
  EXPECT_EQ(list[0].toObject()["outcome"].toString(), "unreachable");
}

// Every connect the simulator took was followed by a disconnect.
bool LeftDisconnected(const std::string& log) {
  size_t connect = log.rfind("<02>yCFF");
  return connect == std::string::npos || log.find("<02>yDFF", connect) != std::string::npos;
}

TEST(PlantInterrupt, CtrlCMidRunLeavesEverySimulatorDisconnected) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(FilledProject(ORNA, 6, 4), dir / "big.ent"));
  std::vector<std::unique_ptr<Simulator>> sims;
  std::string list = "name,port,slot,project\n";
  for (int i = 0; i < 20; ++i) {
    std::vector<std::string> options{"--baud", "9600", "--load", "0:" + dir / "big.ent"};
    if (i % 2) options.insert(options.begin(), {"--listen", "127.0.0.1:0"});
    sims.push_back(std::make_unique<Simulator>(options));
    ASSERT_TRUE(sims.back()->Running());
    list += "M" + std::to_string(i) + "," + (i % 2 ? "tcp://" : "") + sims.back()->Device() + ",0,big.ent\n";
  }
  std::ofstream(dir / "plant.csv") << list;
  auto run = testing::InterruptOrna(dir, *sims[0], {"plant", "verify", dir / "plant.csv", "--jobs", "8", "--junit",
                                                    dir / "junit.xml"},
                                    6);
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_TRUE(Contains(run.err, "Cancelled.")) << run.err;
  for (size_t i = 0; i < sims.size(); ++i) EXPECT_TRUE(LeftDisconnected(sims[i]->Log())) << i << "\n" << sims[i]->Log();
  // The report is written for what ended.
  EXPECT_TRUE(Contains(ReadText(dir / "junit.xml"), "<skipped")) << ReadText(dir / "junit.xml");
}

// A module whose project the checks before a write refuse is not written, with the
// words `orna write` says, and nothing goes out on its line; the others go on only
// with --keep-going. `plant check` names such a project as a fault of the list.
TEST(PlantWriteChecks, AProjectTheWriteChecksRefuseIsNotWrittenAndItsLineIsNotUsed) {
  ScratchFolder dir;
  ASSERT_TRUE(SaveAs(FilledProject(ORNA, 1, 1), dir / "good.ent"));
  ASSERT_TRUE(SaveAs(testing::UnsendableEventProject(), dir / "events.ent"));
  const std::string words =
      "Invalid Event Message[RUN=>STOP]: Item 2 of message 002 is of type MX: the message of an event may hold "
      "String items only. Change the item in E-Mail > Messages, or choose another message in E-Mail > Settings.";
  std::vector<std::unique_ptr<Simulator>> sims;
  std::string list = "name,port,slot,project\n";
  for (const char* row : {"Events,events.ent", "Good1,good.ent", "Good2,good.ent"}) {
    sims.push_back(std::make_unique<Simulator>(std::vector<std::string>{}));
    ASSERT_TRUE(sims.back()->Running());
    const std::string r = row;
    list += r.substr(0, r.find(',')) + "," + sims.back()->Device() + ",0," + r.substr(r.find(',') + 1) + "\n";
  }
  std::ofstream(dir / "plant.csv") << list;

  auto check = RunOrna(dir, {"plant", "check", dir / "plant.csv"});
  EXPECT_EQ(check.status, 2);
  EXPECT_EQ(check.err, "orna plant: " + dir / "plant.csv" + ": row 2, column project: " + dir / "events.ent" +
                           " cannot be written: " + words + "\n");

  // One port at a time: the run stops at the refused module, and no line is used.
  auto stopped = RunOrna(dir, {"plant", "write", dir / "plant.csv", "--jobs", "1", "--yes"});
  EXPECT_EQ(stopped.status, 2);
  EXPECT_TRUE(Contains(stopped.out, "Events: failed: not written: " + words + "\n")) << stopped.out;
  EXPECT_TRUE(Contains(stopped.out, "Good1: not started: not written: the run stopped")) << stopped.out;
  for (const auto& sim : sims) EXPECT_FALSE(Contains(sim->Log(), "<02>")) << sim->Log();

  auto going = RunOrna(dir, {"plant", "write", dir / "plant.csv", "--keep-going", "--yes", "--json", "--junit",
                             dir / "junit.xml"});
  EXPECT_EQ(going.status, 2) << going.err;
  QJsonArray modules = ParseJson(going.out)["modules"].toArray();
  ASSERT_EQ(modules.size(), 3);
  EXPECT_EQ(modules[0].toObject()["outcome"].toString(), "failed");
  EXPECT_EQ(modules[0].toObject()["reason"].toString().toStdString(), "not written: " + words);
  EXPECT_EQ(modules[1].toObject()["outcome"].toString(), "written");
  EXPECT_EQ(modules[2].toObject()["outcome"].toString(), "written");
  EXPECT_FALSE(Contains(sims[0]->Log(), "<02>")) << sims[0]->Log();
  EXPECT_TRUE(Contains(sims[1]->Log(), "<02>z2"));
  EXPECT_TRUE(Contains(sims[2]->Log(), "<02>z2"));
  // JUnit: the refused module is an error with the same words.
  QXmlStreamReader xml(QByteArray::fromStdString(ReadText(dir / "junit.xml")));
  std::string current, errorOf, message;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"testcase") current = xml.attributes().value("name").toString().toStdString();
    if (xml.name() == u"error" || xml.name() == u"failure") {
      errorOf = current + " " + xml.name().toString().toStdString();
      message = xml.attributes().value("message").toString().toStdString();
    }
  }
  EXPECT_FALSE(xml.hasError());
  EXPECT_EQ(errorOf, "Events error");
  EXPECT_TRUE(Contains(message, words)) << message;
}

}  // namespace
}  // namespace orna
