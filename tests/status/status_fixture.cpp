/*
 * Extends the base fixture's set-up, unless that skipped or failed, with three window libraries
 * and a sign-on retry delay of zero.
 */
#include "tests/status/status_fixture.h"

#include "access/signon_library.h"
#include "runtime/settings.h"
#include "status/schemaview_library.h"
#include "status/statusview_library.h"

namespace velka::test {

void StatusFixture::SetUp() {
  EitherVelka::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  statusview::registerLibrary();
  schemaview::registerLibrary();
  signon::registerLibrary();
  rt::settings::setValue("SignOn/RetryDelayMs", "0");
}

}  // namespace velka::test
