// The More section and the sign-out and delete-account sheets against the fake account service.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/text/ui_text_account.h"
#include "platform/desktop/clipboard.h"
#include "support/account_store_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/account/account_exit_sheets.h"
#include "ui/account/account_identity_card.h"
#include "ui/account/account_more_section.h"
#include "ui/account/account_view.h"
#include "ui/account/signed_out_account_view.h"

#ifndef ORVANE_SCREENSHOT_DIR
// A default for builds that set no directory, relative to the working directory. It has to stay a
// string literal, because grabTo joins it to "/" at compile time.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// setText emits textChanged but not textEdited, which Qt keeps for the user's own edits. Emitting
// it by hand makes this look like typing to listeners of either signal.
void type(QLineEdit& field, const QString& text) {
  field.setText(text);
  emit field.textEdited(text);
}

// Saves a picture of the widget at its present width and at the height its content needs. Nothing
// is compared with an earlier picture; the test fails only if the file cannot be written.
void grabTo(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
  const int width = widget.width();
  // Setting a new height can post further layout requests, so the delivery and the measuring are
  // repeated to let nested layouts settle. The width stays as it was, because the height of
  // wrapped text depends on it.
  for (int pass = 0; pass < 3; ++pass) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int height =
        widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
    widget.resize(width, std::max({height, widget.minimumSizeHint().height(), 120}));
  }
  const QString path = QStringLiteral(ORVANE_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
  EXPECT_TRUE(widget.grab().toImage().save(path)) << name;
}

// Runs a whole AccountView against the store and fake service of the base fixture, with doubles
// for clipboard, appearance and dialogs. A test clicks, lets the work finish with settle(), then
// looks at the widgets and at the requests the server received.
class AccountMoreTest : public test::AccountStoreTest {
 protected:
  // The tests pass false for autoRefresh and call refresh() themselves, so the page does not add
  // requests of its own to the ones they count.
  std::unique_ptr<AccountView> makeView(bool autoRefresh = true, bool advanced = false) {
    auto view = std::make_unique<AccountView>(
        *accounts,
        AccountView::Services{.scheduler = &scheduler,
                              .clipboard = &clipboard,
                              .openUrl = [](const QUrl&) {},
                              .confirmNewAccount = [](QWidget*) { return false; },
                              .confirm =
                                  [this](QWidget*, const AccountConfirmation& question) {
                                    // Stands in for the blocking message box: it notes the title
                                    // of the question and replies with `answer`, which a test can
                                    // change between clicks.
                                    questions.push_back(question.title);
                                    return answer;
                                  },
                              .appearance = &appearance,
                              .showAdvancedOptions = advanced,
                              .endpoint = QStringLiteral("https://api.example.test/base")},
        autoRefresh);
    // The width matters for the pictures, since grabTo keeps it; the height is worked out again
    // there.
    view->resize(560, 480);
    return view;
  }

  // A session saved by an older e-mail sign-in: the device session's token kept as "email".
  void useEmailSession() {
    // The first refresh makes the service issue a token and the session file be saved. The file is
    // then rewritten with the other kind, and the second refresh makes the store take it up.
    refresh();
    const auto saved = client().sessionFiles().load();
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(
        client().sessionFiles().write(SavedSession{saved->token, SessionKind::email}).has_value());
    refresh();
    ASSERT_EQ(accounts->sessionKind(), SessionKind::email);
  }

  // Fixes the UI language, so literal texts such as "Hide" match whatever the language of the
  // machine.
  test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance;
  RecordingClipboard clipboard;
  QStringList questions;
  bool answer = true;
};

// Starts with no refresh, so the store has no session kind yet, and then checks that the open
// section follows when one arrives.
TEST_F(AccountMoreTest, TheSectionFollowsTheSessionKind) {
  auto view = makeView(false);
  // isVisible() is false for any widget whose window is not shown, so without this the positive
  // checks below would fail.
  view->show();
  AccountMoreSection& more = view->moreSection();
  EXPECT_FALSE(more.isExpanded()) << "closed whenever the page is made";
  EXPECT_FALSE(more.divider().isVisible());
  EXPECT_FALSE(more.content().isVisible());
  more.toggleButton().click();
  EXPECT_TRUE(more.divider().isVisible()) << "the divider only while open";
  EXPECT_TRUE(more.content().isVisible());
  // No session kind and no code: the heading, the explanation and the restore row only.
  EXPECT_FALSE(more.codeRow().isVisible());
  EXPECT_FALSE(more.createRow().isVisible());
  EXPECT_TRUE(more.recoveryField().isVisible());
  EXPECT_FALSE(more.emailSignOutButton().isVisible());
  EXPECT_FALSE(more.signOutRow().isVisible());
  EXPECT_FALSE(more.deleteRow().isVisible());
  EXPECT_FALSE(more.developerOptions().isVisible()) << "no trace without the argument";

  // A device session without a code is the one case that shows the create row beside the device
  // rows. The refresh happens while the section is open, so the rows have to appear through the
  // store's signals.
  service.withholdRecoveryCodes(true);
  refresh();
  ASSERT_EQ(accounts->sessionKind(), SessionKind::device);
  ASSERT_FALSE(accounts->recoveryCode());
  EXPECT_TRUE(more.createRow().isVisible());
  EXPECT_TRUE(more.signOutRow().isVisible());
  EXPECT_TRUE(more.deleteRow().isVisible());
  EXPECT_FALSE(more.emailSignOutButton().isVisible());
  grabTo(*view, "account-more-device-without-code.png");

  more.toggleButton().click();
  EXPECT_FALSE(more.divider().isVisible());
  EXPECT_FALSE(more.content().isVisible());
}

// Follows one code through masking, copying, a cancelled renewal, a failed one and a successful
// one.
TEST_F(AccountMoreTest, CopyRenewAndCreateTheRecoveryCode) {
  refresh();
  auto view = makeView(false);
  view->show();
  AccountMoreSection& more = view->moreSection();
  more.setExpanded(true);
  // Kept for the whole test: later it proves that a failure left the code alone and that a success
  // replaced it.
  const QString code = accounts->recoveryCode().value_or(QString());
  ASSERT_FALSE(code.isEmpty());
  EXPECT_EQ(more.codeLabel().text(), QString::fromUtf16(kRecoveryCodeMask));
  more.copyButton().click();
  EXPECT_EQ(clipboard.texts, QStringList{code}) << "the real code, also while masked";
  more.showButton().click();
  EXPECT_EQ(more.codeLabel().text(), code);
  EXPECT_EQ(more.showButton().text(), QStringLiteral("Hide"));
  more.showButton().click();
  EXPECT_EQ(more.codeLabel().text(), QString::fromUtf16(kRecoveryCodeMask));
  grabTo(*view, "account-more-code.png");

  // Cancelling the confirmation changes nothing.
  answer = false;
  // With `answer` false the question is still put, and noted, but no request may follow and the
  // code has to stay masked.
  more.renewButton().click();
  settle();
  EXPECT_EQ(questions, QStringList{UIText::renewRecoveryCodeQuestion()});
  EXPECT_TRUE(server.requests("/v1/account/recovery").empty());
  EXPECT_FALSE(more.isCodeVisible());

  // A failing renewal shows the old code unmasked and the error on the page.
  answer = true;
  service.failRotation(true);
  more.renewButton().click();
  // Checked before settle(): the coroutine has already run as far as its wait inside click(), so
  // the gate is pending and the button is disabled.
  EXPECT_FALSE(more.renewButton().isEnabled()) << "pending";
  settle();
  // The code was masked before this click, so it is the renewal that uncovered it, although the
  // request failed.
  EXPECT_TRUE(more.isCodeVisible());
  EXPECT_EQ(more.codeLabel().text(), code);
  EXPECT_EQ(view->statusLabel().objectName(), QStringLiteral("accountError"));

  service.failRotation(false);
  more.renewButton().click();
  settle();
  ASSERT_NE(accounts->recoveryCode(), code);
  // The label has to follow the store to the new code, and it is still uncovered from the attempt
  // before.
  EXPECT_EQ(more.codeLabel().text(), accounts->recoveryCode().value_or(QString()));
}

// Goes through the stages of a restore in order: too short, wrong form, cancelled, refused by the
// service, accepted.
TEST_F(AccountMoreTest, RestoreNeedsTenCharactersAndASuccessEmptiesTheField) {
  refresh();
  service.addAccount(QStringLiteral("7777-8888"), QStringLiteral("VRX-RESTORE-ME01"));
  auto view = makeView(false);
  view->show();
  AccountMoreSection& more = view->moreSection();
  more.setExpanded(true);
  // Uncovers the code first, so that the end of the test can tell whether a successful restore
  // masks it again.
  more.showButton().click();
  // Thirteen characters as typed, but nine after trimming, one short of the limit.
  type(more.recoveryField(), QStringLiteral("  123456789  "));
  EXPECT_FALSE(more.restoreButton().isEnabled());
  // Four digits, a space and five digits make ten after trimming, which enables the button, though
  // a code may hold no space inside.
  type(more.recoveryField(), QStringLiteral(" 1234 67890 "));
  EXPECT_TRUE(more.restoreButton().isEnabled()) << "inner spaces count";
  const qsizetype asked = questions.size();
  more.restoreButton().click();
  EXPECT_EQ(questions.size(), asked) << "a code of another form is not worth the question";
  EXPECT_TRUE(more.recoveryFormHint().isVisible()) << "Restore says why it does nothing";
  settle();
  EXPECT_TRUE(server.requests("/v1/account/recover").empty());

  // Has the right form, so it passes the local check and raises the question, but no account of
  // the fake service was given this code.
  type(more.recoveryField(), QStringLiteral("VRX-WRONG-CODE"));
  EXPECT_FALSE(more.recoveryFormHint().isVisible()) << "a new code clears the hint";
  answer = false;
  more.restoreButton().click();
  EXPECT_EQ(questions.size(), asked + 1);
  settle();
  EXPECT_TRUE(server.requests("/v1/account/recover").empty()) << "Cancel sends nothing";
  answer = true;
  more.restoreButton().click();
  settle();
  EXPECT_EQ(more.recoveryField().text(), QStringLiteral("VRX-WRONG-CODE")) << "a failure keeps it";
  EXPECT_TRUE(more.isCodeVisible());
  EXPECT_EQ(view->statusLabel().objectName(), QStringLiteral("accountError"));

  // Lower case with spaces around it: the form check accepts either case, and the request has to
  // carry the letters as typed.
  type(more.recoveryField(), QStringLiteral(" vrx-restore-me01\n"));
  more.restoreButton().click();
  settle();
  const auto requests = server.requests("/v1/account/recover");
  // Two requests, for the refused and the accepted code. The malformed and the cancelled attempts
  // sent none.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests.back().jsonBody().value("recoveryCode").toString(),
            QStringLiteral("vrx-restore-me01"))
      << "trimmed by the store, nothing else";
  // The section restores by code alone and hands the store no account number.
  EXPECT_FALSE(requests.back().jsonBody().contains("accountNumber"));
  EXPECT_TRUE(more.recoveryField().text().isEmpty());
  EXPECT_FALSE(more.isCodeVisible());
  EXPECT_EQ(view->identityCard()->numberLabel().text(), QStringLiteral("7777-8888"));
}

// Leaving an old e-mail session must not strand the page without an account; the section has to
// fetch the device account afterwards.
TEST_F(AccountMoreTest, LeavingTheEmailSessionEndsInTheDeviceAccount) {
  useEmailSession();
  auto view = makeView(false);
  view->show();
  AccountMoreSection& more = view->moreSection();
  more.setExpanded(true);
  EXPECT_TRUE(more.emailSignOutButton().isVisible());
  EXPECT_TRUE(more.deleteRow().isVisible());
  // The two ways to sign out exclude each other by session kind, while deleting is offered for
  // both kinds.
  EXPECT_FALSE(more.signOutRow().isVisible());
  grabTo(*view, "account-more-email-session.png");

  // Setting up the e-mail session already asked for device sessions, so the test compares with
  // this count instead of with zero.
  const size_t deviceSessions = server.requests("/v1/device/session").size();
  more.emailSignOutButton().click();
  settle();
  EXPECT_GT(server.requests("/v1/device/session").size(), deviceSessions)
      << "the page asked for this computer's device account";
  ASSERT_TRUE(service.deviceAccount().has_value());
  EXPECT_EQ(accounts->sessionKind(), SessionKind::device);
  EXPECT_FALSE(view->connectionCard().isVisible()) << "no Connecting… without a request";
  EXPECT_EQ(view->identityCard()->numberLabel().text(), service.deviceAccount()->number);
}

// The second argument of makeView turns the developer options on; the first test covers their
// absence.
TEST_F(AccountMoreTest, DeveloperOptionsShowTheAddressReadOnly) {
  auto view = makeView(false, true);
  view->show();
  AccountMoreSection& more = view->moreSection();
  more.setExpanded(true);
  EXPECT_TRUE(more.developerOptions().isVisible());
  EXPECT_EQ(more.endpointLabel().text(), QStringLiteral("https://api.example.test/base"));
  // Searches the whole block for edit fields, so one added later would fail here too, wherever it
  // sits in the block.
  EXPECT_TRUE(more.developerOptions().findChildren<QLineEdit*>().isEmpty()) << "never editable";
  EXPECT_TRUE(more.endpointLabel().textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Follows one sheet from an account without a code to a completed sign-out: create a code, confirm
// it is saved, block and unblock, fail once, succeed.
TEST_F(AccountMoreTest, TheSignOutSheetNeedsAKeptCode) {
  service.withholdRecoveryCodes(true);
  refresh();
  auto view = makeView(false);
  view->show();
  view->moreSection().setExpanded(true);
  view->moreSection().signOutButton().click();
  ASSERT_NE(view->signOutSheet(), nullptr);
  // The view decides how long the sheet lives, so this reference is good only until the sheet
  // closes; after the final sign-out the test goes through the view again.
  SignOutSheet& sheet = *view->signOutSheet();
  EXPECT_FALSE(sheet.savedCheckBox().isVisible()) << "no code, no checkbox";
  EXPECT_TRUE(sheet.createRow().isVisible());
  EXPECT_FALSE(sheet.signOutButton().isEnabled());
  grabTo(sheet, "account-sign-out-sheet-no-code.png");

  // The service still withholds codes on refresh, yet a code made on request does arrive, so the
  // sheet can move on from its create row.
  sheet.createButton().click();
  settle();
  ASSERT_TRUE(accounts->recoveryCode());
  EXPECT_EQ(sheet.codeLabel().text(), *accounts->recoveryCode()) << "in clear";
  EXPECT_TRUE(sheet.savedCheckBox().isVisible());
  // A new code does not count as saved: the user has to tick the box before signing out is
  // possible.
  EXPECT_FALSE(sheet.savedCheckBox().isChecked());
  EXPECT_FALSE(sheet.signOutButton().isEnabled());
  sheet.copyButton().click();
  EXPECT_EQ(clipboard.texts, QStringList{*accounts->recoveryCode()});
  sheet.savedCheckBox().click();
  EXPECT_TRUE(sheet.signOutButton().isEnabled());

  // A session started after ticking blocks; its end brings the box back ticked.
  bool active = true;
  // The store asks this function whether a session is active, and the captured flag lets the test
  // switch the answer. The notify call that follows makes the sheet look again.
  accounts->sessionActive = [&active] { return active; };
  accounts->notifySessionActivityChanged();
  EXPECT_TRUE(sheet.notice().isVisible());
  EXPECT_FALSE(sheet.recoveryPart().isVisible());
  EXPECT_FALSE(sheet.signOutButton().isEnabled());
  grabTo(sheet, "account-sign-out-sheet-blocked.png");
  active = false;
  accounts->notifySessionActivityChanged();
  EXPECT_TRUE(sheet.recoveryPart().isVisible());
  // The block hides the recovery part without resetting it, so the earlier tick still counts and
  // the button comes back enabled.
  EXPECT_TRUE(sheet.savedCheckBox().isChecked());
  EXPECT_TRUE(sheet.signOutButton().isEnabled());

  // A failing log-out keeps the sheet with the error; the next attempt clears it.
  service.failLogOut(true);
  // The service refuses, so the same sheet has to stay open with its error and allow another
  // attempt.
  sheet.signOutButton().click();
  settle();
  ASSERT_NE(view->signOutSheet(), nullptr);
  EXPECT_TRUE(sheet.errorLabel().isVisible());
  grabTo(sheet, "account-sign-out-sheet-error.png");
  service.failLogOut(false);
  sheet.signOutButton().click();
  EXPECT_FALSE(sheet.signOutButton().isEnabled()) << "pending";
  settle();
  EXPECT_EQ(view->signOutSheet(), nullptr) << "closed";
  EXPECT_TRUE(accounts->isSignedOut());
  ASSERT_NE(view->signedOutPage(), nullptr);
  EXPECT_EQ(view->signedOutPage()->statusLabel().text(), UIText::signedOutConfirmation());
  // One log-out failed and one succeeded.
  EXPECT_EQ(server.requests("/v1/account/logout").size(), 2u);
  // Signing out removes the saved token and leaves a marker file, so the signed-out state is also
  // on disk.
  EXPECT_FALSE(QFile::exists(client().sessionFiles().tokenFilePath()));
  EXPECT_TRUE(QFile::exists(client().sessionFiles().signedOutMarkerPath()));
}

// Takes the delete sheet through its warning and its typed confirmation, by button and by the
// Return key.
TEST_F(AccountMoreTest, TheDeleteSheetAsksForTheWord) {
  refresh();
  auto view = makeView(false);
  view->show();
  view->moreSection().setExpanded(true);
  view->moreSection().deleteButton().click();
  ASSERT_NE(view->deleteSheet(), nullptr);
  DeleteAccountSheet& sheet = *view->deleteSheet();
  EXPECT_TRUE(sheet.warning().isVisible());
  EXPECT_TRUE(sheet.continueButton().isEnabled());
  EXPECT_FALSE(sheet.deleteButton().isVisible());
  grabTo(sheet, "account-delete-sheet-warning.png");

  // An active session blocks the first step as well, and its end makes Continue usable again
  // without reopening the sheet.
  bool active = true;
  accounts->sessionActive = [&active] { return active; };
  accounts->notifySessionActivityChanged();
  EXPECT_TRUE(sheet.notice().isVisible());
  EXPECT_FALSE(sheet.continueButton().isEnabled());
  active = false;
  accounts->notifySessionActivityChanged();
  sheet.continueButton().click();
  EXPECT_EQ(sheet.step(), 2);
  EXPECT_EQ(sheet.prompt().text(), QStringLiteral("Type \"DELETE\" to confirm."));
  EXPECT_EQ(sheet.confirmField().placeholderText(), QStringLiteral("DELETE"));

  // One character too many: the whole word has to match, not just its beginning.
  type(sheet.confirmField(), QStringLiteral("DELETE!"));
  EXPECT_FALSE(sheet.deleteButton().isEnabled());
  // Return goes past the disabled button, so the sheet has to check the word on this path too.
  QTest::keyClick(&sheet.confirmField(), Qt::Key_Return);
  settle();
  EXPECT_TRUE(server.requests("/v1/account/delete").empty()) << "Return with a wrong word";

  // The word follows the UI language at each drawing.
  {
    // Lives for this block alone; at its end the language is English again, and the typing that
    // follows is judged by the English word.
    const test::UiLanguage japanese("ja-JP");
    sheet.render();
    EXPECT_EQ(sheet.confirmField().placeholderText(), QStringLiteral("削除"));
    // The English word is refused now, because the Japanese one is asked for.
    type(sheet.confirmField(), QStringLiteral("DELETE"));
    EXPECT_FALSE(sheet.deleteButton().isEnabled());
  }
  // Spaces around the word and its case do not matter.
  type(sheet.confirmField(), QStringLiteral(" delete "));
  EXPECT_TRUE(sheet.deleteButton().isEnabled());

  service.refuseDeletion(true);
  sheet.deleteButton().click();
  settle();
  ASSERT_NE(view->deleteSheet(), nullptr) << "not deleted: the sheet stays";
  EXPECT_TRUE(sheet.errorLabel().isVisible());
  // The typed word survives the refusal, so the user can try again without writing it anew.
  EXPECT_EQ(sheet.confirmField().text(), QStringLiteral(" delete "));
  grabTo(sheet, "account-delete-sheet-error.png");

  service.refuseDeletion(false);
  // Uses the word still in the field, and this time Return goes through because the word matches.
  QTest::keyClick(&sheet.confirmField(), Qt::Key_Return);
  settle();
  EXPECT_EQ(view->deleteSheet(), nullptr);
  ASSERT_NE(view->signedOutPage(), nullptr);
  EXPECT_EQ(view->signedOutPage()->statusLabel().text(), UIText::accountDeleted());
  const auto deletions = server.requests("/v1/account/delete");
  // The refused and the accepted deletion; Return with the wrong word added none.
  ASSERT_EQ(deletions.size(), 2u);
  EXPECT_EQ(deletions.back().jsonBody().value("confirm").toString(), QStringLiteral("delete"));
}

// Sets the preference before the view is made, then changes it while the view is open, which
// covers both the first styling and a later switch.
TEST_F(AccountMoreTest, TheDarkAppearance) {
  appearance.setPrefersDark(true);
  refresh();
  auto view = makeView(false);
  view->show();
  view->moreSection().setExpanded(true);
  // Looks at a button deep inside the section, to show that the scheme reaches nested widgets and
  // not just the page.
  EXPECT_EQ(accountSchemeOf(&view->moreSection().signOutButton()), ColorScheme::dark);
  // The style sheet is searched for the canvas colour as resolved for the dark scheme, written
  // with its alpha as the sheet is expected to have it.
  EXPECT_TRUE(view->styleSheet().contains(
      DesignColor::canvas.resolve(ColorScheme::dark).name(QColor::HexArgb)));
  grabTo(*view, "account-signed-in-dark.png");
  view->moreSection().signOutButton().click();
  ASSERT_NE(view->signOutSheet(), nullptr);
  // The sheet carries a style sheet of its own, so it is checked apart from the page.
  EXPECT_TRUE(view->signOutSheet()->styleSheet().contains(
      DesignColor::canvas.resolve(ColorScheme::dark).name(QColor::HexArgb)));
  grabTo(*view->signOutSheet(), "account-sign-out-sheet-dark.png");
  // Closes the sheet without signing out, so the page is still the signed-in one when the
  // appearance changes.
  view->signOutSheet()->reject();
  settle();

  appearance.setPrefersDark(false);
  EXPECT_TRUE(view->styleSheet().contains(
      DesignColor::canvas.resolve(ColorScheme::light).name(QColor::HexArgb)));
}

}  // namespace
}  // namespace orvane
