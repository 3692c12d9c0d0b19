// The administrator sign-on through the real window, on either engine: the
// level's password is kept as a salted hash in VELKA_AUTH (the sample's),
// the entries are trimmed, and only a valid password closes the window
// with a result the host goes on with.
#include "access/w_password.h"

#include "access/signon_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "shared/password.h"
#include "tests/status/status_fixture.h"
#include "tests/support/operator_close.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

using signon::w_password;

class SignOn : public StatusFixture {
 protected:
  // Opens the window and runs `script` in it; true when it was opened.
  void signOn(const std::function<void(w_password&)>& script) {
    // The hook has to be in place before open, which runs it. It holds script by reference, so it
    // is good only until signOn returns. An ASSERT that fails in the script leaves just the
    // script; the test goes on to its own checks.
    ui->onOpen("w_password", [&](rt::Window& w) { script(static_cast<w_password&>(w)); });
    ASSERT_EQ(rt::app().open("w_password"), 1);
  }
  static void enter(w_password& w, const QString& first, const QString& second) {
    // First entry first: the second field stays disabled until the first one has text, as the case
    // test below checks.
    w.sle_pass1->enterText(first);
    w.sle_pass2->enterText(second);
  }
};

struct Attempt {
  const char* name;
  const char* first;
  const char* second;
  // Prepares VELKA_AUTH (null: the sample's row as it is).
  const char* prepare;
  const char* message;  // empty: signed on
};

inline void PrintTo(const Attempt& a, std::ostream* os) { *os << a.name; }

template <class Case>
class SignOnWith : public EitherVelkaCase<Case> {
 protected:
  void SetUp() override {
    EitherVelkaCase<Case>::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it is asked
    // for here before anything builds on the fixture.
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    signon::registerLibrary();
    rt::settings::setValue("SignOn/RetryDelayMs", "0");
  }
};
using SignOnCases = SignOnWith<Attempt>;

// The expected text is compared whole with the first message box, and its ending also picks the
// checks on the fields. Three blanks count as not matched although both entries are equal, since
// trimming leaves nothing of them.
const std::vector<Attempt> kAttempts = {
    {"Right", "eastland2010", "eastland2010", nullptr, ""},
    {"RightWithBlanks", "  eastland2010 ", "eastland2010  ", nullptr, ""},
    {"Wrong", "eastland2011", "eastland2011", nullptr,
     "Error in authentication : Invalid password"},
    {"CaseDiffers", "EASTLAND2010", "eastland2010", nullptr,
     "Error in authentication : Password not matched"},
    {"Blank", "   ", "   ", nullptr, "Error in authentication : Password not matched"},
    {"OtherLevelsPassword", "level-two", "level-two", "level2",
     "Error in authentication : Invalid password"},
    {"NoRowForTheLevel", "eastland2010", "eastland2010", "delete",
     "Error in authentication : no password is set for user level 1"},
    {"PlainTextStored", "eastland2010", "eastland2010", "plain",
     "Error in authentication : The stored password of user level 1 is not a password hash. "
     "An administrator sets one with: velka-passwd --level 1"},
    {"NullStored", "eastland2010", "eastland2010", "null",
     "Error in authentication : The stored password of user level 1 is empty. "
     "An administrator sets one with: velka-passwd --level 1"},
    {"BlanksStored", "eastland2010", "eastland2010", "blanks",
     "Error in authentication : The stored password of user level 1 is empty. "
     "An administrator sets one with: velka-passwd --level 1"},
};

// Each row prepares the stored value, types two entries and presses the button. The fields are
// checked inside the window, the host's result after it: RightWithBlanks types different blanks
// around one password, closes the window and leaves 1 in DoubleParm without a box.
TEST_P(SignOnCases, OnlyTheLevelsPasswordSignsOn) {
  const Attempt& a = param();
  const QString prepare = a.prepare ? a.prepare : "";
  if (prepare == "level2") {
    auto v = velka();
    // Level 1 keeps the sample's password, and the window is at level 1, so a password that is
    // right for level 2 has to be refused.
    ASSERT_EQ(setLevelPassword(*v, 2, "level-two"), 0) << v->SQLErrText.toStdString();
  } else if (prepare == "delete") {
    runVelka("Delete From VELKA_AUTH");
  } else if (prepare == "plain") {
    // The stored text is the very password typed, apart from trailing blanks. It still has to be
    // refused, which shows that the stored value is not compared as plain text.
    runVelka("Update VELKA_AUTH Set Passwd = ? Where ALEVEL = 1", {"eastland2010  "});
  } else if (prepare == "null") {
    runVelka("Update VELKA_AUTH Set Passwd = Null Where ALEVEL = 1");
  } else if (prepare == "blanks") {
    runVelka("Update VELKA_AUTH Set Passwd = ? Where ALEVEL = 1", {"   "});
  }
  rt::app().message().DoubleParm = 1;  // a stale result never passes
  bool closed = false;
  ui->onOpen("w_password", [&](rt::Window& win) {
    auto& w = static_cast<w_password&>(win);
    EXPECT_EQ(w.ddlb_level->text(), "1 - Database Administrator");
    EXPECT_FALSE(w.sle_pass2->isEnabled());
    EXPECT_FALSE(w.cb_done->isEnabled());
    w.sle_pass1->enterText(a.first);
    EXPECT_TRUE(w.sle_pass2->isEnabled());
    w.sle_pass2->enterText(a.second);
    EXPECT_TRUE(w.cb_done->isEnabled());
    // press tells whether the button took the press, not whether the password was right: it is
    // true for the refused rows as well.
    ASSERT_TRUE(w.cb_done->press());
    closed = w.isClosing();
    if (closed) return;
    const QString text = a.message;
    // The ending sorts the refusals into three: a wrong password, entries that do not match, and,
    // for other texts such as the one about a missing row, a stored value that cannot be used.
    if (text.endsWith("Invalid password")) {
      // Both go, so that the next entry is confirmed afresh.
      EXPECT_TRUE(w.sle_pass1->text().isEmpty());
      EXPECT_TRUE(w.sle_pass2->text().isEmpty());
      EXPECT_EQ(w.focusedControl(), w.sle_pass1);
      EXPECT_EQ(w.failures, 1);
    } else if (text.endsWith("not matched")) {
      // The field keeps what was typed, blanks included: for the Blank row this is three blanks,
      // not an empty text. Only the repeat has to be typed again.
      EXPECT_EQ(w.sle_pass1->text(), a.first);
      EXPECT_TRUE(w.sle_pass2->text().isEmpty());
      EXPECT_EQ(w.focusedControl(), w.sle_pass2);
    } else {
      EXPECT_EQ(w.sle_pass1->text(), a.first);
      EXPECT_EQ(w.sle_pass2->text(), a.second);
      // No entry mends a stored value: it is no wrong password to wait for.
      EXPECT_EQ(w.failures, 0);
      EXPECT_TRUE(w.cb_done->isEnabled());
    }
    // Queued before the press, because the exit question takes its answer while press runs; 2 is
    // No.
    ui->answers.push_back(2);
    w.cb_close->press();  // No: the window stays
    EXPECT_FALSE(w.isClosing());
    w.closeWindow();
  });
  ASSERT_EQ(rt::app().open("w_password"), 1);
  if (QString(a.message).isEmpty()) {
    EXPECT_TRUE(closed);
    // The text is streamed only when the check fails, and then there is a last box to read.
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    EXPECT_EQ(rt::app().message().DoubleParm, 1);
  } else {
    EXPECT_FALSE(closed);
    // The refusal comes first and the exit question of cb_close after it, so there can be more
    // than one box. The size is asserted before boxes[0] is read.
    ASSERT_GE(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].title, "VELKA - Authentication");
    EXPECT_EQ(ui->boxes[0].text, a.message);
    // The 1 put there before the window opened has to be gone, or the host would take a refusal
    // for a sign-on.
    EXPECT_EQ(rt::app().message().DoubleParm, 0);
  }
  EXPECT_FALSE(rt::app().halted());
}

VELKA_CASES_ON_EITHER_VELKA(SignOnCases, kAttempts);

TEST_P(SignOn, TheStoredValueIsASaltedHashOfTheSamplePassword) {
  const QString stored = readVelka("Select Passwd From VELKA_AUTH Where ALEVEL = 1");
  EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
  EXPECT_FALSE(stored.contains(sample::kSamplePassword));
  EXPECT_TRUE(verifyPassword(stored, sample::kSamplePassword));
  // The same password hashes differently each time (its own salt).
  EXPECT_NE(hashPassword("x"), hashPassword("x"));
}

// Every way of leaving the window short of a valid password is Close.
struct ExitWay {
  const char* name;
  std::function<void(w_password&)> leave;
};

inline void PrintTo(const ExitWay& w, std::ostream* os) { *os << w.name; }

const std::vector<ExitWay> kExitWays = {
    {"CloseButton", [](w_password& w) { w.cb_close->press(); }},
    {"CloseBox", [](w_password& w) { closeAsOperator(w, CloseWay::CloseBox); }},
    {"Escape", [](w_password& w) { closeAsOperator(w, CloseWay::Escape); }},
};

using ExitQuestion = SignOnWith<ExitWay>;

// Each way out is tried twice in one window: answered No, it must change nothing, and answered
// Yes, it must halt the application once.
TEST_P(ExitQuestion, AsksAndYesEndsTheApplication) {
  int halts = 0;
  // A count, not a flag, so that halting twice for one Yes fails too.
  rt::app().onHalt = [&] { ++halts; };
  ui->onOpen("w_password", [&](rt::Window& win) {
    auto& w = static_cast<w_password&>(win);
    w.sle_pass1->enterText("typed");
    w.sle_pass2->enterText("typed");
    ui->answers.push_back(2);
    param().leave(w);
    EXPECT_FALSE(w.isClosing());
    EXPECT_EQ(w.sle_pass1->text(), "typed");
    EXPECT_EQ(w.sle_pass2->text(), "typed");
    EXPECT_EQ(halts, 0);
    ui->answers.push_back(1);
    param().leave(w);
  });
  ASSERT_EQ(rt::app().open("w_password"), 1);
  ASSERT_EQ(ui->boxes.size(), 2u);
  for (const auto& box : ui->boxes) {
    EXPECT_EQ(box.title, "VELKA - Authentication");
    EXPECT_EQ(box.text, "Are you sure to exit ?");
    EXPECT_EQ(box.icon, rt::Icon::Question);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_TRUE(box.scripted);
  }
  EXPECT_EQ(halts, 1);
  EXPECT_TRUE(rt::app().halted());
  EXPECT_EQ(rt::app().message().DoubleParm, 0);
  EXPECT_TRUE(ui->leftOpen.isEmpty());
}

VELKA_CASES_ON_EITHER_VELKA(ExitQuestion, kExitWays);

TEST_P(SignOn, EachWrongPasswordWaitsLongerBeforeTheNext) {
  rt::settings::setValue("SignOn/RetryDelayMs", "60");
  // The values fit a base delay that doubles with each failure up to 30 seconds: 60 ms for the
  // first, 60 * 2 * 2 = 240 for the third. The fortieth would come to 60 * 2^39, far beyond an
  // int, and has to give the limit, not an overflowed number.
  EXPECT_EQ(w_password::retryDelay(1), 60);
  EXPECT_EQ(w_password::retryDelay(3), 240);
  EXPECT_EQ(w_password::retryDelay(40), 30000);
  signOn([&](w_password& w) {
    enter(w, "wrong", "wrong");
    ASSERT_TRUE(w.cb_done->press());
    EXPECT_FALSE(w.cb_done->isEnabled());
    // Typing both entries enables the button in the case test. During the wait it must not, so
    // even the right password cannot be tried yet.
    w.sle_pass1->enterText("eastland2010");
    w.sle_pass2->enterText("eastland2010");
    EXPECT_FALSE(w.cb_done->press());  // still waiting
    // The loop processes events so that timers can run while this script holds the thread, and
    // gives up after 5 seconds rather than hang.
    QElapsedTimer t;
    t.start();
    while (!w.cb_done->isEnabled() && t.elapsed() < 5000) QCoreApplication::processEvents();
    // The wait began at the refusal, a little before t was started, so less than the full 60 ms
    // may be measured; half of it is asked for.
    EXPECT_GE(t.elapsed(), 30);
    ASSERT_TRUE(w.cb_done->press());
    EXPECT_TRUE(w.isClosing());
  });
  EXPECT_EQ(rt::app().message().DoubleParm, 1);
}

TEST_P(SignOn, TheToolSetsALevelsPasswordFromStandardInput) {
  if (velkaOnPostgres()) GTEST_SKIP() << "the tool is run on the embedded engine's file";
  const QString file = serverFolder() + "/velka.db";
  QProcess tool;
  tool.start(QCoreApplication::applicationDirPath() + "/velka-passwd",
             {"--level", "1", "--file", file});
  ASSERT_TRUE(tool.waitForStarted());
  tool.write("  new-secret \n");
  // Ends the tool's standard input once the text is written, so that a read to the end does not
  // wait for more.
  tool.closeWriteChannel();
  ASSERT_TRUE(tool.waitForFinished(20000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QString stored = readVelka("Select Passwd From VELKA_AUTH Where ALEVEL = 1");
  EXPECT_TRUE(verifyPassword(stored, "new-secret"));
  EXPECT_FALSE(verifyPassword(stored, sample::kSamplePassword));

  // A blank password is refused and the stored one kept.
  QProcess blank;
  blank.start(QCoreApplication::applicationDirPath() + "/velka-passwd", {"--file", file});
  ASSERT_TRUE(blank.waitForStarted());
  blank.write("   \n");
  blank.closeWriteChannel();
  ASSERT_TRUE(blank.waitForFinished(20000));
  EXPECT_EQ(blank.exitCode(), 1);
  EXPECT_TRUE(QString(blank.readAllStandardError()).contains("cannot be blank"));
  // Hashing the same password again would give another text, so an equal text shows that the row
  // was not written anew.
  EXPECT_EQ(readVelka("Select Passwd From VELKA_AUTH Where ALEVEL = 1"), stored);
}

TEST_P(SignOn, AfterAWrongPasswordTheRightOneTypedTwiceSignsOn) {
  signOn([&](w_password& w) {
    enter(w, "wrong", "wrong");
    ASSERT_TRUE(w.cb_done->press());
    ASSERT_FALSE(w.isClosing());
    enter(w, "eastland2010", "eastland2010");
    ASSERT_TRUE(w.cb_done->press());
    EXPECT_TRUE(w.isClosing());
  });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "Error in authentication : Invalid password");
  EXPECT_EQ(rt::app().message().DoubleParm, 1);
}

TEST_P(SignOn, TheLongestPasswordStoredCanBeTypedAndNoLongerOne) {
  // With a limit of 256 this is 255 times p and then an exclamation mark, so the text shows where
  // it ends.
  const QString longest = QString(kMaxPasswordLength - 1, 'p') + "!";
  {
    auto v = velka();
    ASSERT_EQ(setLevelPassword(*v, 1, longest + "x"), -1);
    EXPECT_TRUE(v->SQLErrText.contains("at most 256 characters")) << v->SQLErrText.toStdString();
    ASSERT_EQ(setLevelPassword(*v, 1, longest), 0) << v->SQLErrText.toStdString();
  }
  signOn([&](w_password& w) {
    // The field keeps no more than the longest password.
    w.sle_pass1->enterText(longest + "xyz");
    EXPECT_EQ(w.sle_pass1->text(), longest);
    w.sle_pass2->enterText(longest);
    ASSERT_TRUE(w.cb_done->press());
    EXPECT_TRUE(w.isClosing());
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(rt::app().message().DoubleParm, 1);
}

VELKA_ON_EITHER_VELKA(SignOn);

struct ToolEntry {
  const char* name;
  int length;          // characters of the password given
  const char* refusal;  // what the tool says; empty: stored
};
inline void PrintTo(const ToolEntry& e, std::ostream* os) { *os << e.name; }

// The refusal is looked for as a part of the tool's error output, so the last row can leave out
// the count, here 1 << 20 = 1048576 characters.
const std::vector<ToolEntry> kToolEntries = {
    {"Longest", kMaxPasswordLength, ""},
    {"OneTooLong", kMaxPasswordLength + 1,
     "A password is at most 256 characters long (the sign-on takes no more); this one has 257. "
     "Nothing changed."},
    {"AMegabyte", 1 << 20, "A password is at most 256 characters long"},
};

using ToolLength = SignOnWith<ToolEntry>;

TEST_P(ToolLength, TheToolStoresNoPasswordTheSignOnCannotTake) {
  if (velkaOnPostgres()) GTEST_SKIP() << "the tool is run on the embedded engine's file";
  const ToolEntry& e = param();
  const QString before = readVelka("Select Passwd From VELKA_AUTH Where ALEVEL = 1");
  const QByteArray password(e.length, 'k');
  QProcess tool;
  tool.start(QCoreApplication::applicationDirPath() + "/velka-passwd",
             {"--level", "1", "--file", serverFolder() + "/velka.db"});
  ASSERT_TRUE(tool.waitForStarted());
  tool.write(password + "\n");
  tool.closeWriteChannel();
  ASSERT_TRUE(tool.waitForFinished(20000));
  // Reading takes the output out of the process, so it is kept for both the check and the failure
  // message.
  const QString said = tool.readAllStandardError();
  const QString stored = readVelka("Select Passwd From VELKA_AUTH Where ALEVEL = 1");
  if (QString(e.refusal).isEmpty()) {
    EXPECT_EQ(tool.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(verifyPassword(stored, QString::fromLatin1(password)));
  } else {
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(said.contains(e.refusal)) << said.toStdString();
    EXPECT_EQ(stored, before);
  }
}

VELKA_CASES_ON_EITHER_VELKA(ToolLength, kToolEntries);

}  // namespace
}  // namespace velka::test
