/*
 * Sets up and releases the state in velka::g() that the host's services work on. After startup()
 * tran_orcl is either connected or null, which is why the services test the pointer before using
 * it.
 */
#include "host/startup.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/globals.h"

namespace host {

int startup() {
  velka::g() = velka::Globals{};
  auto& g = velka::g();
  g.gmodname = kModuleName;
  g.cnt_string = rt::settings::value("Velka/Server", "local");
  g.usr_name = rt::settings::value("Velka/User", "velka");
  g.gi_sourcedb = 0;
  g.sdatemodified = QString("Build ") + QStringLiteral(__DATE__).simplified();

  g.tran_orcl = std::make_unique<rt::db::Transaction>();
  rt::db::Transaction& orcl = *g.tran_orcl;
  velka::setServerLogin(orcl, g.usr_name, g.usr_pass);
  if (orcl.connect() != 0) {
    rt::messageBox(g.gmodname + "Connect to VELKA",
                   "The VELKA database cannot be reached (server \"" + g.cnt_string +
                       "\", user \"" + g.usr_name + "\"): " + orcl.SQLErrText +
                       "\r\rCheck the settings file " + rt::settings::file() + ".",
                   rt::Icon::StopSign);
    // Done after the message, since orcl refers to the object destroyed here.
    g.tran_orcl.reset();
    return -1;
  }
  return 0;
}

bool signOn() {
  rt::Application& a = rt::app();
  // The order matters: DoubleParm is read only once the window has opened and the application was
  // not halted meanwhile; 1 is its answer for a valid sign-on.
  return a.open("w_password") == 1 && !a.halted() && a.message().DoubleParm == 1;
}

void shutdown() {
  auto& g = velka::g();
  velka::dropSourceTransaction();
  if (g.tran_orcl && g.tran_orcl->isConnected()) g.tran_orcl->disconnect();
  g.tran_orcl.reset();
}

}  // namespace host
