/*
 * Makes the two windows of schemaview openable by name; each lambda creates its window when one is
 * opened.
 */
#include "status/schemaview_library.h"

#include "runtime/app.h"
#include "status/w_dbinfo.h"
#include "status/w_varqryrepo.h"

namespace schemaview {

void registerLibrary() {
  rt::app().registerWindow("w_dbinfo", [] { return new w_dbinfo; });
  rt::app().registerWindow("w_varqryrepo", [] { return new w_varqryrepo; });
}

}  // namespace schemaview
