// The frame-trial example the README walks through, on the files the repository
// ships in docs/examples: a group of frames and a capture of two datagrams.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/process_runner.h"
#include "support/scratch_folder.h"

namespace orna {
namespace {

TEST(ShippedExample, TheCaptureMatchesTheLineGroupAsTheReadmeShows) {
  testing::ScratchFolder dir("orna-example");
  const std::string examples = std::string(ORNA_SOURCE_DIR) + "/docs/examples/";
  testing::ProgramRun run =
      testing::RunOrna({"frame", "match", examples + "line.ent", "--group", "LINE", "--capture", examples + "line.pcap",
                        "--port", "10000", "--json"},
                       dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonArray telegrams =
      QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["telegrams"].toArray();
  ASSERT_EQ(telegrams.size(), 2) << run.out;
  EXPECT_EQ(telegrams[0].toObject()["frame"].toString(), "CMD");
  EXPECT_EQ(telegrams[0].toObject()["response"].toObject()["bytes"].toString(), "0611220003");
  EXPECT_EQ(telegrams[1].toObject()["frame"].toString(), "READ");
}

}  // namespace
}  // namespace orna
