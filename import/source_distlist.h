#pragma once
// The district list that every source connection rebuilds inside the
// source: its public synonym and VELKA_DISTLIST are dropped, the table is
// created again, filled by the host's two fill functions and published under
// the public synonym again. The district match
// (Map) also upgrades an older source schema; the source-user dialog (User)
// creates the table with other column types.
//
// The rebuild never touches the state database: when the source login is
// the VELKA login on the same server, or the source connection reaches the
// VELKA database itself, it refuses with a message (the drop would remove
// the state's own district list).

#include <functional>

#include <QString>
#include <QStringList>

namespace rt {
class StaticText;
}

namespace dataload {

enum class DistListVariant { Map, User };

// The statements of the rebuild and of the schema upgrade, as sent.
QString dropDistListStatement();
QString createDistListStatement(DistListVariant v);
QString synonymStatement();
QString dropSynonymStatement();
QStringList alterDbStatements();

// Rebuilds the source's district list through tran_sorcl, showing progress
// in `st_mess`. `upgrade` runs between the fill functions and the synonym
// (Map variant). Returns false when the rebuild was refused because the
// source is the VELKA database (a message has been shown); true otherwise,
// whatever the statements did (their failures are reported as the rebuild
// has always reported them).
bool rebuildSourceDistList(DistListVariant v, rt::StaticText* st_mess,
                           const std::function<void()>& upgrade);

}  // namespace dataload
