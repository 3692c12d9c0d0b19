// The host's start-up: a VELKA database that cannot be reached is said so,
// and the application does not go on.
#include "host/startup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/settings.h"
#include "runtime/ui_scripted.h"
#include "shared/globals.h"

namespace {

TEST(HostStartup, UnreachableVelkaDatabaseIsReportedAndNotConnected) {
  QTemporaryDir dir;
  rt::settings::useFile(dir.path() + "/velka.ini");
  rt::settings::setValue("Servers/local/Engine", "sqlite");
  rt::settings::setValue("Servers/local/Folder", dir.path() + "/no such folder");
  rt::ScriptedUi& ui = rt::useScriptedUi();
  EXPECT_EQ(host::startup(), -1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.last().title, "VELKA - Connect to VELKA");
  EXPECT_TRUE(ui.last().text.contains("\"local\""));
  EXPECT_TRUE(ui.last().text.contains("\"velka\""));
  EXPECT_EQ(ui.last().icon, rt::Icon::StopSign);
  EXPECT_FALSE(velka::g().tran_orcl);
  rt::setUi(nullptr);
}

}  // namespace
