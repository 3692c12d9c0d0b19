// The transfer driver (the Transfer button) and the transfer log file.
#include <QDir>

#include "import/export_source.h"
#include "import/log_folder.h"
#include "import/w_transfer.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/dates.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

using rt::db::Transaction;

QString w_transfer::logFileName(const QString& district, const QDate& day) {
  const QString folder = logFolder();
  QDir().mkpath(folder);
  // The district name is one file-name component: nothing in it may lead
  // out of the log folder or be refused by the file system.
  QString name = district;
  for (QChar& c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|' || c.unicode() < 32)
      c = '_';
  }
  return QDir(folder).filePath("TransferLog_" + name + "_" + velka::dates::ddmmmyy(day) + ".Txt");
}

void w_transfer::noteFailure(const QString&) {
  ++run_.failedTables;
  run_.groupIncomplete = true;
}

void w_transfer::showElapsed(const QElapsedTimer& clock) {
  st_time->setText(QString::number(clock.elapsed() / 1000.0, 'f', 1));
}

void w_transfer::closeLog() {
  if (ilfilenum > 0) rt::files::close(ilfilenum);
}

bool w_transfer::ensureSource() {
  auto& g = velka::g();
  if (g.tran_sorcl && g.tran_sorcl->isConnected() && g.tran_sorcl->identity() == source_.identity)
    return true;
  // An earlier run left tran_sorcl on another database (or none): connect
  // the district's source again with the profile the window opened with.
  Transaction& s = velka::newSourceTransaction();
  s.DBMS = source_.dbms;
  s.ServerName = source_.server;
  s.LogID = source_.logId;
  s.LogPass = source_.logPass;
  s.UserID = source_.userId;
  s.Database = source_.database;
  s.DBParm = source_.dbParm;
  const QString missing = missingExportFile(s);
  if (!missing.isEmpty() || source_.dbms.isEmpty() || s.connect() != 0) {
    velka::message("Connect to oracle",
                   "Error in oracle connection : " + (missing.isEmpty() ? s.SQLErrText : missing));
    st_mess->setText("Failed to connect to oracle");
    return false;
  }
  return true;
}

bool w_transfer::sourceIsTheDistrict() {
  Transaction& sorcl = *velka::g().tran_sorcl;
  long long rows = 0;
  QString code;
  if (sorcl.selectInto("Select Count(*), Max(DistCd) From Tavo2k_District", {}, {rows, code}) != 0) {
    velka::message("Transfer data",
                   "Error in selection from TAVO district table : " + sorcl.SQLErrText);
    return false;
  }
  // Every pipeline replaces the rows of the district the source names: a
  // source of several districts, or of another one, would replace the
  // wrong rows.
  QString why;
  if (rows != 1)
    why = "The TAVO district table holds " + QString::number(rows) +
          " rows: a source holds the data of exactly one district.";
  else if (code.trimmed() != sle_distcd->text().trimmed())
    why = "The TAVO district table names the district code \"" + code.trimmed() +
          "\", not \"" + sle_distcd->text().trimmed() + "\" of the district matched in VELKA.";
  if (why.isEmpty()) return true;
  velka::message("Transfer data", why + " Nothing has been transferred.");
  return false;
}

void w_transfer::cb_create_clicked() {
  auto& g = velka::g();
  Transaction& orcl = *g.tran_orcl;

  if (ddlb_yr->text().trimmed().isEmpty()) {
    velka::message("Select year", "Academic year not specified !");
    ddlb_yr->setFocus();
    return;
  }

  long long cnt = 0;
  if (orcl.selectInto("Select Count(*) From VELKA_MASTER Where Ac_Year = ? And Substr(SchCd, 1, 4) = ?",
                      {ddlb_yr->text(), sle_distcd->text()}, {cnt}) != 0) {
    // Without the count the operator would not be asked before the
    // district's data are overwritten.
    velka::message("Transfer data",
                   "Error in counting the data already in the database : " + orcl.SQLErrText);
    return;
  }
  if (cnt > 0 && velka::question("Transfer data",
                                 "Data already exists in database  \r    Do you want to overwrite it ?",
                                 1) != 1)
    return;

  auto commonEnd = [this] {
    cb_create->setEnabled(true);
    cb_close->setEnabled(true);
    ddlb_yr->setEnabled(true);
    rt::setPointer(rt::Pointer::Arrow);
  };
  if (velka::question("Transfer data",
                      "Are you sure to transfer data from user \"" + g.guser + "\" to \"" +
                          g.usr_name + "\" ?",
                      2) != 1) {
    commonEnd();
    return;
  }
  if (!ensureSource() || !sourceIsTheDistrict()) {
    commonEnd();
    return;
  }

  ddlb_yr->setEnabled(false);
  cb_create->setEnabled(false);
  cb_close->setEnabled(false);
  QElapsedTimer clock;
  clock.start();
  run_ = RunOutcome{};

  QString max_ac_yr;
  orcl.selectInto("Select Coalesce(Max(Ac_Year), '0') From VELKA_KEYVAR Where DistCd = ?",
                  {sle_distcd->text()}, {max_ac_yr});

  lb_1->resetItems();
  const QString district = sle_dist->text().trimmed();
  isfilename = logFileName(district, QDate::currentDate());
  ilfilenum = rt::files::open(isfilename);
  if (ilfilenum > 0) {
    st_logfile->setText(isfilename);
    cb_viewlog->setEnabled(true);
  } else {
    cb_viewlog->setEnabled(false);
    rt::messageBox("FileOpen : " + isfilename + QString::number(ilfilenum),
                   "Error in opening " + isfilename);
  }
  auto log = [this](const QString& line) { rt::files::writeLine(ilfilenum, line); };
  const QString by = " by " + g.usr_name.trimmed() + g.cnt_string.trimmed();
  log("Data Transfer Started on " + velka::dates::logStamp(QDateTime::currentDateTime()) + by);
  log("");
  const QString stat = rt::settings::value("StateName");
  log("State : " + stat.trimmed());
  log("District : " + district);
  log("");

  // A run numbers its own pipelines from the first, out of those it starts.
  g.totpipe = wf_planned_pipelines(t_year >= max_ac_yr);
  g.pipecounter = 0;
  auto process = [&](int status, const QString& text) {
    rt::app().call("f_insert_process",
                   {sle_distcd->text(), t_year, QString("Transfer data"), sle_dest->text(),
                    sle_date->text(), static_cast<long long>(status), text});
  };

  if (t_year >= max_ac_yr) {
    run_.groupIncomplete = false;
    if (wf_transfer_codes() == 0) {
      wf_transferlog(1, 0);
    } else {
      process(1, "Failed to transfer data");
      wf_transferlog(1, 1);
      st_mess->setText("Transfer failed");
      cb_create->setEnabled(true);
      cb_close->setEnabled(true);
      ddlb_yr->setEnabled(true);
      rt::setPointer(rt::Pointer::Arrow);
      closeLog();
      return;
    }
  }
  showElapsed(clock);

  run_.groupIncomplete = false;
  if (wf_transfer_school() != 0) {
    showElapsed(clock);
    commonEnd();
    closeLog();
    return;
  }
  // The older-format tables are school data too: the school data's log row
  // waits for them, so that it says whether any of them failed.
  if (t_year <= QString("2008-09")) wf_transfer_school_1();
  wf_transferlog(2, run_.groupIncomplete ? 1 : 0);
  // A master code list that failed makes the run one with errors.
  if (cbx_import->isChecked() && g.newdcf) run_.failedTables += wf_transfer_masteritems();
  showElapsed(clock);

  run_.groupIncomplete = false;
  if (wf_transfer_village() != 0) {
    wf_transferlog(3, 1);
    showElapsed(clock);
    commonEnd();
    closeLog();
    return;
  }
  wf_transferlog(3, run_.groupIncomplete ? 1 : 0);
  showElapsed(clock);

  // The later transfers say how many of their tables failed (a negative
  // number: they could not run at all).
  auto later = [this](const QString& function, const std::vector<rt::Arg>& args,
                      const QString& group) {
    const rt::Arg result = rt::app().call(function, args);
    const long long failed = rt::resultInt(result);
    if (std::holds_alternative<std::monostate>(result) || failed < 0)
      run_.notReached << group;
    else
      run_.failedTables += failed;
  };
  later("f_transfer_school09", {t_year}, "2009-format school tables");
  later("f_transfer_velka2velka", {t_year, sle_distcd->text().trimmed()}, "derived tables");
  // The derived tables give the district's source back to tran_sorcl; this
  // reconnects it only where a step left it unconnected.
  ensureSource();

  // The process record, like the completion message below, says whether a
  // table of the run failed.
  if (run_.complete())
    process(0, "Data transferred sucessfully");
  else
    process(1, "Data transferred with errors");
  if (lb_yr->findItem(t_year) < 0) lb_yr->addItem(t_year);

  const bool complete = run_.complete();
  st_mess->setText(complete ? "Data transfer completed successfully"
                            : "Data transfer completed with errors");
  log("");
  log("Data Transfer Over on " + velka::dates::logStamp(QDateTime::currentDateTime()) + by);
  log("");
  closeLog();
  if (complete && cbx_shutdown->isChecked()) {
    rt::ui().run(rt::settings::value("ShutdownCommand", "systemctl poweroff"));
    closeWindow();
    return;
  }
  if (complete) {
    velka::message("Transfer data", "Data transfer completed successfully. Total Pipelines : " +
                                        QString::number(g.pipecounter));
  } else {
    QString failed = QString::number(run_.failedTables) + " table(s) failed";
    if (!run_.notReached.isEmpty()) failed += "; not transferred: " + run_.notReached.join(", ");
    velka::message("Transfer data", "Data transfer completed with errors (" + failed +
                                        "). Total Pipelines : " + QString::number(g.pipecounter));
  }
  showElapsed(clock);
  commonEnd();
}

}  // namespace dataload
