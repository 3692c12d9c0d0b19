// The log viewer's layout, and where the dialogs that pick a log file or
// save refused rows open.
#include "import/w_viewlog.h"

#include "import/w_transfer.h"
#include "runtime/app.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_viewlog;

class LogViewer : public ImportFixture {
 protected:
  w_viewlog* openViewer(const QString& path) {
    rt::app().open("w_viewlog", path);
    rt::processEvents();
    return qobject_cast<w_viewlog*>(rt::app().window("w_viewlog"));
  }
};

TEST_F(LogViewer, PrintButtonHasABandOfItsOwnAboveTheText) {
  w_viewlog* v = openViewer(dir_.path() + "/none.Txt");
  ASSERT_NE(v, nullptr);
  for (const QSize size : {v->size(), v->size() * 2, QSize(600, 400)}) {
    v->resize(size);
    SCOPED_TRACE(size.width());
    EXPECT_FALSE(v->cb_1->geometry().intersects(v->rte_1->geometry()));
    EXPECT_LE(v->cb_1->geometry().bottom(), v->rte_1->geometry().top());
    EXPECT_LE(v->rte_1->geometry().right(), v->width());
    EXPECT_LE(v->rte_1->geometry().bottom(), v->height());
  }
  v->closeWindow();
}

TEST_F(LogViewer, FileDialogsOpenInTheLogFolder) {
  w_viewlog* v = openViewer("");
  ASSERT_NE(v, nullptr);
  v->closeWindow();
  // The export of refused rows opens there too (Transfer.RefusedRowsCanBeExported).
  EXPECT_EQ(ui->dialogs, (QStringList{"Select Log File"}));
  EXPECT_EQ(ui->dialogPaths, (QStringList{logFolder()}));
}

}  // namespace
}  // namespace velka::test
