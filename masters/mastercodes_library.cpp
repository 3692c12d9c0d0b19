/*
 * Registers a factory for each of three windows with the application, so that callers open them by
 * name and nothing is built until then.
 */
#include "masters/mastercodes_library.h"

#include "masters/w_detach_year.h"
#include "masters/w_masteritems.h"
#include "masters/w_masteritems_tavo.h"
#include "runtime/app.h"

namespace mastercodes {

void registerLibrary() {
  rt::app().registerWindow("w_masteritems", [] { return new w_masteritems; });
  rt::app().registerWindow("w_masteritems_tavo", [] { return new w_masteritems_tavo; });
  rt::app().registerWindow("w_detach_year", [] { return new w_detach_year; });
}

}  // namespace mastercodes
