// Every window of the import opened by name, as the host's --open does,
// without the connections it works on: it says why and closes, and nothing
// touches a transaction object that is not there.
#include "runtime/app.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

struct Missing {
  const char* name;
  const char* window;
  std::function<void()> prepare;  // takes away what the window expects
  const char* title;
  const char* says;
};

void noSource() { dropSourceTransaction(); }
void closedSource() {
  newSourceTransaction();  // as the district match's Close leaves it: not connected
}
void noVelka() { g().tran_orcl->disconnect(); }

const Missing kMissing[] = {
    {"TransferWithoutSource", "w_transfer", noSource, "VELKA - Transfer data",
     "No district source is connected"},
    {"TransferWithClosedSource", "w_transfer", closedSource, "VELKA - Transfer data",
     "No district source is connected"},
    {"TransferWithoutVelka", "w_transfer", noVelka, "VELKA - Transfer data",
     "The VELKA database is not connected"},
    {"DistrictMatchWithoutVelka", "w_map", noVelka, "VELKA - Transfer data pre-requisite",
     "The VELKA database is not connected"},
};

class OpenByName : public ImportFixture, public ::testing::WithParamInterface<Missing> {};

TEST_P(OpenByName, SaysWhatIsMissingAndCloses) {
  GetParam().prepare();
  bool scripted = false;
  ui->onOpen(GetParam().window, [&](rt::Window&) { scripted = true; });
  EXPECT_EQ(rt::app().open(GetParam().window), 1);
  rt::processEvents();
  EXPECT_FALSE(scripted) << "the window went on working";
  EXPECT_FALSE(rt::app().isOpen(GetParam().window));
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, GetParam().title);
  EXPECT_TRUE(ui->last().text.startsWith(GetParam().says)) << ui->last().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, OpenByName, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
