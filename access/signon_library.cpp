/*
 * Registers a factory under the name w_password, creating a new window per call.
 */
#include "access/signon_library.h"

#include "access/w_password.h"
#include "runtime/app.h"

namespace signon {

void registerLibrary() {
  rt::app().registerWindow("w_password", [] { return new w_password; });
}

}  // namespace signon
