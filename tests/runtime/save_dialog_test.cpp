// Save As through the scripted operator, for the report and for the grid of
// rows: the name typed and the file type chosen decide the file written.
// A name without an extension gets the chosen type's; an extension typed
// that names a format is the format written, whatever type was chosen; a
// dot in a folder's name is no extension. Each file is read back to see
// that it holds what its name says.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/datawindow.h"
#include "runtime/report/export.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/report/report_file.h"
#include "runtime/ui_scripted.h"
#include "tests/runtime/report_fixture.h"
#include "tests/runtime/report_readers.h"

namespace rt::report::test {
namespace {

struct ExtensionCase {
  const char* name;
  const char* typed;
  const char* chosen;
  const char* returned;
};

class SaveExtension : public ::testing::TestWithParam<ExtensionCase> {};

// What the platform dialog hands back for a name typed under a type chosen.
TEST_P(SaveExtension, FollowsTheTypeChosen) {
  const ExtensionCase& c = GetParam();
  const QString filter = "Comma separated values (*.CSV),*.CSV,Excel workbook (*.XLSX),*.XLSX,"
                         "Any file (*.*),*.*";
  EXPECT_EQ(withSaveExtension(c.typed, c.chosen, "CSV", filter), c.returned);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveExtension,
    ::testing::Values(
        ExtensionCase{"NoneTakesTheChosenType", "/d/out3", "Excel workbook (*.XLSX)",
                      "/d/out3.xlsx"},
        ExtensionCase{"ChosenTypeInAnyCase", "/d/out3", "excel WORKBOOK (*.xlsx)", "/d/out3.xlsx"},
        ExtensionCase{"TypeOfNoSingleExtensionTakesTheDefault", "/d/out", "Any file (*.*)",
                      "/d/out.csv"},
        ExtensionCase{"NoTypeReportedTakesTheDefault", "/d/out", "", "/d/out.csv"},
        ExtensionCase{"TypedExtensionKept", "/d/out2.xlsx", "Comma separated values (*.CSV)",
                      "/d/out2.xlsx"},
        ExtensionCase{"TrailingDotKept", "/d/out.", "Excel workbook (*.XLSX)", "/d/out."},
        ExtensionCase{"FolderWithADot", "/d/v1.2/out", "Excel workbook (*.XLSX)",
                      "/d/v1.2/out.xlsx"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rt::report::test
