// The settings kit and the two forms that need no backend: a section's dividers and a
// tile's pointer as tables, the typed word of the deletion as a table (and the button
// that follows it), and the support form's checks, cap, exact mail and form by width.

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/app/contact_addresses.h"
#include "core/widgets/desktop_dialog.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/screens/support_bottom_sheet.h"
#include "features/user/config/widgets/config_fade_stack.h"
#include "features/user/config/widgets/config_section.h"
#include "core/widgets/config_switch.h"
#include "features/user/config/widgets/config_tile.h"
#include "features/user/config/widgets/config_typed_confirm.h"
#include "platform/system/url_opener.h"
#include "platform/ui/animation.h"
#include "platform/ui/fade_out_picture.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/sheet_route.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Has no tap action and no trailing widget, so the tiles of a section differ only in their titles.
ConfigTile *plainTile(const QString &title)
{
    return new ConfigTile({.icon = 0xE10F, .title = title, .subtitle = QStringLiteral("subtítulo")});
}

} // namespace

class TestConfigKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataFolder(test::buildDataPath());
        (void)registerPackedFonts(test::buildDataPath());
    }
    // supportChecksAndCap installs an opener from its own stack. Resetting it here also covers a
    // test that stopped at a failed check.
    void cleanup() { system::UrlOpener::install(nullptr); }

    void sectionDividers_data();
    void sectionDividers();
    void pagesCrossFade_data();
    void pagesCrossFade();
    void tilePointer_data();
    void tilePointer();
    void typedWord_data();
    void typedWord();
    void supportMail();
    void supportChecksAndCap_data();
    void supportChecksAndCap();
    void supportFormByWidth_data();
    void supportFormByWidth();
};

// The rule is one divider fewer than the children shown. Three children with one hidden give 2 - 1
// = 1, whichever of them is hidden.
void TestConfigKit::sectionDividers_data()
{
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("hidden"); // index of a hidden child, -1 for none
    QTest::addColumn<int>("dividers");
    QTest::newRow("one child") << 1 << -1 << 0;
    QTest::newRow("two") << 2 << -1 << 1;
    QTest::newRow("three") << 3 << -1 << 2;
    QTest::newRow("three, the last hidden") << 3 << 2 << 1;
    QTest::newRow("three, the middle hidden") << 3 << 1 << 1;
    QTest::newRow("three, the first hidden") << 3 << 0 << 1;
}

void TestConfigKit::sectionDividers()
{
    QFETCH(int, children);
    QFETCH(int, hidden);
    QFETCH(int, dividers);
    QList<QWidget *> tiles;
    for (int i = 0; i < children; ++i)
        tiles << plainTile(QStringLiteral("Item %1").arg(i));
    ConfigSection section(QStringLiteral("Notificações"), tiles);
    // Hidden only after the section was built, so the section has to look at its children's
    // present state and not at the list it was given.
    if (hidden >= 0)
        tiles.at(hidden)->hide();
    section.resize(400, section.sizeHint().height());
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    // The lines may be worked out again only when a later event is handled, so the count is
    // polled.
    QTRY_COMPARE(int(section.dividers().size()), dividers);
    QCOMPARE(section.title(), QStringLiteral("NOTIFICAÇÕES"));
    // Starting at -1 accepts a line at height 0. The strict comparison then rejects two lines at
    // the same height, as a hidden middle child could cause.
    int lastBottom = -1;
    for (const QLine &line : section.dividers()) {
        QCOMPARE(line.x1(), ConfigSection::kDividerIndent);
        QCOMPARE(line.y1(), line.y2());
        // Between two shown children, never below the last one.
        QVERIFY(line.y1() > lastBottom);
        lastBottom = line.y1();
        bool below = false;
        // Requires some shown tile that begins under the line. This is what rules out a divider
        // left over after the last child was hidden.
        for (QWidget *t : tiles)
            below = below || (!t->isHidden() && t->geometry().top() > line.y1());
        QVERIFY(below);
    }
}

void TestConfigKit::pagesCrossFade_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

// The page going out leaves at once; its picture fades out under the new page, which
// fades in over the 200 ms and is all that shows after them.
void TestConfigKit::pagesCrossFade()
{
    QFETCH(bool, reduced);
    const ui::ScopedReducedMotion motion(reduced);
    // Animation time moves only through advance(), so the fade can be stopped at its start and
    // halfway, whatever the speed of the machine.
    test::ManualAnimationClock clock;
    // Builds a page filled with one colour, so that a single pixel in the middle tells which page
    // is showing, or that two are mixed.
    const auto solid = [](QColor colour) {
        auto *page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, colour);
        page->setPalette(palette);
        return page;
    };
    ConfigFadeStack stack;
    stack.resize(320, 200);
    stack.show();
    // QPointer turns null when its widget is destroyed, which lets the test see the deletion and
    // not just the hiding.
    QPointer<QWidget> first = solid(Qt::red);
    stack.showPage(QStringLiteral("a"), first);
    // Goes one millisecond past the fade, so the first page is fully opaque before the second one
    // arrives.
    clock.advance(ConfigFadeStack::kFade.count() + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto centre = [&stack] { return stack.grab().toImage().pixelColor(160, 100); };
    QCOMPARE(centre(), QColor(Qt::red));

    stack.showPage(QStringLiteral("b"), solid(Qt::green));
    QVERIFY(first->isHidden());
    // Objects given to deleteLater() wait for the event loop, which does not run in this test.
    // Sending the deferred deletes by hand makes the old page disappear now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    auto *picture = stack.findChild<ui::FadeOutPicture *>();
    // With reduced motion no picture is made and the new page shows at once, without advancing the
    // clock.
    if (reduced) {
        QVERIFY(!picture);
        QCOMPARE(centre(), QColor(Qt::green));
        return;
    }
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), stack.rect());
    // The picture covers the whole stack, so without this attribute it could take clicks during
    // the fade.
    QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Among siblings, a lower place in children() means further back, so the new page lies over
    // the fading picture.
    QVERIFY(stack.children().indexOf(picture) < stack.children().indexOf(stack.current()));
    QCOMPARE(centre(), QColor(Qt::red)); // the new page starts unseen
    clock.advance(ConfigFadeStack::kFade.count() / 2);
    const QColor halfway = centre();
    // Pure red has no green and pure green has no red, so both being above zero at 100 of the 200
    // ms means that the two pages are blended.
    QVERIFY2(halfway.red() > 0 && halfway.green() > 0, qPrintable(halfway.name()));
    // Brings the total to 300 ms, well past the end. The picture should then be gone once the
    // deferred deletes are delivered.
    clock.advance(ConfigFadeStack::kFade.count());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stack.findChild<ui::FadeOutPicture *>());
    QCOMPARE(centre(), QColor(Qt::green));
}

// The tap action alone decides the hand cursor and the hover effect. A switch adds neither, as the
// "only a switch" row shows.
void TestConfigKit::tilePointer_data()
{
    QTest::addColumn<bool>("tap");
    QTest::addColumn<bool>("withSwitch");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("hoverShows");
    QTest::newRow("with a tap action") << true << false << int(Qt::PointingHandCursor) << true;
    QTest::newRow("tap action and switch") << true << true << int(Qt::PointingHandCursor) << true;
    QTest::newRow("only a switch") << false << true << int(Qt::ArrowCursor) << false;
    QTest::newRow("neither") << false << false << int(Qt::ArrowCursor) << false;
}

void TestConfigKit::tilePointer()
{
    QFETCH(bool, tap);
    QFETCH(bool, withSwitch);
    QFETCH(int, cursor);
    QFETCH(bool, hoverShows);
    const ui::ScopedReducedMotion motion;
    int taps = 0;
    QList<bool> changes;
    ConfigTileParams params{.icon = 0xE10F, .title = QStringLiteral("Tile")};
    if (tap)
        params.onTap = [&] { ++taps; };
    // Starts at false and only notes what it reports; nothing sets the value back into the switch.
    // The test can thus tell reporting from moving.
    ConfigSwitch *control = withSwitch ? new ConfigSwitch(false, [&](bool v) { changes << v; }) : nullptr;
    params.trailing = control;
    ConfigTile tile(params);
    tile.resize(360, 64);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QCOMPARE(int(tile.cursor().shape()), cursor);
    // The enter event is made by hand, so the result does not depend on where the real mouse
    // pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&tile, &enter);
    // Completes the hover animation, if one began, so that hoverLevel() is read at its final value
    // and not at its start.
    ui::AnimationDriver::instance().finishAll();
    QCOMPARE(tile.hoverLevel() > 0, hoverShows);
    // Aims at the tile's left part, halfway down its 64 pixels, so the click is meant for the tile
    // and not for the trailing switch.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(60, 32));
    QCOMPARE(taps, tap ? 1 : 0);
    if (control) {
        // The switch works either way and reports the opposite value without moving itself.
        QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(changes, QList<bool>{true});
        QVERIFY(!control->value());
        // The count is the same as before the switch was clicked: a click on the switch must not
        // run the tile's own action as well.
        QCOMPARE(taps, tap ? 1 : 0);
    }
}

// Blanks around the word and its case are ignored, but the rest must match in full. An accented
// letter counts as a different one.
void TestConfigKit::typedWord_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("lower case") << "excluir" << true;
    QTest::newRow("capitals") << "EXCLUIR" << true;
    QTest::newRow("mixed case") << "Excluir" << true;
    QTest::newRow("blanks around") << "  excluir \t" << true;
    QTest::newRow("more text") << "excluir agora" << false;
    QTest::newRow("an accent") << "excluír" << false;
    QTest::newRow("part of it") << "exclu" << false;
    QTest::newRow("empty") << "" << false;
}

// Checks the rule twice, through the static accepts() and through the button of a real dialog, so
// that the two cannot drift apart.
void TestConfigKit::typedWord()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(ConfigTypedConfirm::accepts(typed), accepted);
    ConfigTypedConfirm dialog;
    QVERIFY(!dialog.deleteButton()->isEnabled());
    // The button follows each keystroke (accented letters included, which QTest cannot type).
    for (const QChar c : typed) {
        // The field inserts the event's text, so the key code does not matter. In "excluir agora"
        // the word is complete after seven keys and stops matching at the "a", so the button must
        // also be able to turn off again.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(dialog.field(), &press);
    }
    QCOMPARE(dialog.deleteButton()->isEnabled(), accepted);
}

// Covers the three builders apart from the form: the subject with its fallback, the body with or
// without a user, and the link that carries both.
void TestConfigKit::supportMail()
{
    QCOMPARE(SupportBottomSheet::mailSubject(QStringLiteral("Bug / Erro")), QStringLiteral("[Kelvra] Bug / Erro"));
    QCOMPARE(SupportBottomSheet::mailSubject(std::nullopt), QStringLiteral("[Kelvra] Contato"));
    // The blanks and the line break around the message must be trimmed before the separator is
    // added.
    const QString withUser = SupportBottomSheet::mailBody(QStringLiteral("  O timer travou.\n "), QStringLiteral("u-1"),
                                                          QStringLiteral("ana@kelvra.test"));
    // Compared whole, version and platform included, so this text has to change along with
    // whatever mailBody writes.
    QCOMPARE(withUser, QStringLiteral("O timer travou.\n\n---\nApp: Kelvra v4.5.0+79\nPlataforma: windows\nWeb: false\n"
                                      "User ID: u-1\nE-mail: ana@kelvra.test\n"));
    const QString withoutUser = SupportBottomSheet::mailBody(QStringLiteral("Oi"), std::nullopt, std::nullopt);
    QVERIFY(withoutUser.endsWith(QStringLiteral("User ID: desconhecido\nE-mail: desconhecido\n")));
    // The characters &, = and ? have a meaning inside a link. Unless they are encoded, the body
    // would be cut at the & and the rest read as another field.
    const QUrl link(SupportBottomSheet::mailLink(QStringLiteral("suporte@kelvra.test"), QStringLiteral("[Kelvra] Dúvida"),
                                                 QStringLiteral("a & b = c?\n")));
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(link.path(), QStringLiteral("suporte@kelvra.test"));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("[Kelvra] Dúvida"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("a & b = c?\n"));
}

// The sheet offers the subjects in a list and the dialog as chips; the checks, the cap and the
// mail must be the same for both.
void TestConfigKit::supportChecksAndCap_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::newRow("sheet") << false;
    QTest::newRow("dialog") << true;
}

void TestConfigKit::supportChecksAndCap()
{
    QFETCH(bool, dialog);
    system::RecordingUrlOpener opener;
    system::UrlOpener::install(&opener);
    SupportBottomSheet form(dialog, nullptr);
    form.resize(520, 640);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Nothing is checked before a send.
    QVERIFY(form.subjectError()->isHidden());
    QVERIFY(form.messageError()->isHidden());
    // Only blanks and a line break: this must count as an empty message.
    form.messageField()->setPlainText(QStringLiteral("   \n  "));
    form.send();
    QCOMPARE(form.subjectError()->text(), QStringLiteral("Selecione um assunto"));
    QCOMPARE(form.messageError()->text(), QStringLiteral("Escreva sua mensagem"));
    QVERIFY(opener.opened.isEmpty());

    if (dialog) {
        QTest::mouseClick(form.subjectChips().at(0), Qt::LeftButton);
        QTest::mouseClick(form.subjectChips().at(0), Qt::LeftButton); // the chosen chip stays chosen
    } else {
        form.subjectList()->setCurrentIndex(0);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand.
        Q_EMIT form.subjectList()->activated(0);
    }
    QCOMPARE(form.subject(), std::optional<QString>(QStringLiteral("Bug / Erro")));
    // The messages stay until the next attempt.
    QVERIFY(form.subjectError()->isVisibleTo(&form));

    form.messageField()->setPlainText(QString(499, QLatin1Char('a')));
    // setPlainText leaves the cursor at the start. Without this move the typed letters would go in
    // front of the text and the "ab" ending would not appear.
    form.messageField()->moveCursor(QTextCursor::End);
    // The message holds 499 letters, so "b" becomes the 500th and "c" is refused. The cap cuts new
    // input and leaves the text already there.
    QTest::keyClicks(form.messageField(), QStringLiteral("bc"));
    QCOMPARE(form.messageField()->toPlainText().size(), SupportBottomSheet::kMaxMessage);
    QVERIFY(form.messageField()->toPlainText().endsWith(QStringLiteral("ab")));
    form.send();
    QVERIFY(form.subjectError()->isHidden());
    QVERIFY(form.messageError()->isHidden());
    // Exactly one link: the first, refused attempt must not have opened anything.
    QCOMPARE(opener.opened.size(), 1);
    const QUrl sent = opener.opened.first();
    QCOMPARE(sent.scheme(), QStringLiteral("mailto"));
    QCOMPARE(sent.path(), supportEmailAddress());
    const QUrlQuery query(sent);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("[Kelvra] Bug / Erro"));
    QVERIFY(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).startsWith(QString(499, QLatin1Char('a')) + 'b'));
    // The form was built without a user, so the body carries the fallback word instead of an id.
    QVERIFY(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("User ID: desconhecido\n")));
}

// The two widths lie on either side of the limit: 699 still gives the sheet, and 700 is the first
// to give the dialog.
void TestConfigKit::supportFormByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("699") << 699 << false;
    QTest::newRow("700") << 700 << true;
}

void TestConfigKit::supportFormByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    const ui::ScopedReducedMotion motion;
    QWidget window;
    window.resize(width, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // present() finishes only when the form is closed, so the task is started and kept while the
    // test examines the form.
    auto shown = test::startTask(SupportBottomSheet::present(&window, nullptr));
    SupportBottomSheet *form = nullptr;
    QTRY_VERIFY((form = window.findChild<SupportBottomSheet *>()) != nullptr);
    QCOMPARE(form->isDialog(), dialog);
    // Checks both containers each time, so that a form wrapped in the wrong one, or in both, is
    // noticed.
    QCOMPARE(window.findChild<DesktopDialog *>() != nullptr, dialog);
    QCOMPARE(window.findChild<ui::SheetRoute *>() != nullptr, !dialog);
    test::saveSnapshot(&window, QStringLiteral("support-%1").arg(width));
    // Each container is closed through its own route, and either way has to finish the task that
    // present() returned.
    if (dialog)
        DesktopDialog::close(form);
    else
        ui::ModalRoute::of(form)->close();
    QTRY_VERIFY(shown.finished());
    // The form may be destroyed a little after the task ends, so its absence is polled too.
    QTRY_VERIFY(!window.findChild<SupportBottomSheet *>());
}

KELVRA_TEST_CLASS(TestConfigKit)

#include "tst_config_kit.moc"
