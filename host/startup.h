#pragma once
// Start-up and shut-down of the host: the application-wide variables from
// the settings, and the VELKA connection tran_orcl.
//
// Settings read:
//   Velka/Server  the server alias of the VELKA database (cnt_string);
//                 default "local"
//   Velka/User    the VELKA login (usr_name); default "velka"
// The VELKA password is never stored in the settings: the embedded engine
// has none, and a PostgreSQL server takes it from libpq's password file
// (~/.pgpass) or PGPASSWORD.

#include <QString>

namespace host {

// Sets the application-wide variables and connects tran_orcl. Returns 0; or
// -1 after a message box that says why the VELKA database could not be
// reached (the caller then ends the application).
int startup();
// The administrator's sign-on (w_password): true after a valid password;
// false when the operator chose to exit. The host shows nothing before it.
bool signOn();
// Disconnects both transactions.
void shutdown();

// The title prefix of every message box of the libraries.
inline const char* kModuleName = "VELKA - ";

}  // namespace host
