// The room, style and title sections and the count badge: the room line, the slider's
// divisions and the seats preview; colour and icon taps that choose, move and clear,
// with the icons' tint falling back to purple; the note cut at 140 characters on paste
// (an emoji counted once, never split), reported untrimmed, and never replaced by the
// host once filled, focus and caret kept; the title's help and error lines; the badge's
// colour order and a recount that starts from none available.

#include "config_panel_support.h"
#include "features/screens/simulations/widgets/config/config_count_badge.h"
#include "features/screens/simulations/widgets/config/config_room_section.h"
#include "features/screens/simulations/widgets/config/config_room_style_section.h"
#include "features/screens/simulations/widgets/config/config_slider.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/config/config_title_field.h"
#include "support/multi_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace kelvra;

namespace {
// The tint expected on the icons when no colour is chosen or the colour's key is unknown.
const QColor kPurple(0xFF8B45A3);

// The tables write an empty text for no choice, while the section uses an empty optional. This
// converts both the starting values and the expected ones.
std::optional<QString> keyOrNone(const QString &key)
{
    return key.isEmpty() ? std::nullopt : std::optional<QString>(key);
}
} // namespace

// The sections hold no choice of their own: a tap reports through a callback, and the new state
// returns through setValues. The text fields differ in that they keep what they hold. Tests that
// need focus or pointer events use m_window; the others build their widget on the stack.
class TestConfigSections : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadPanelFonts()); }
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 900);
        // Installed on the window here, so that tests can add their widgets through
        // m_window->layout().
        new QVBoxLayout(m_window.get());
    }
    void cleanup() { m_window.reset(); }

    // The slider runs from 2 to the cap in cap - 2 divisions, held between 1 and 48: a cap of 10
    // gives 8, a cap of 50 gives 48. The preview draws at most 20 discs and puts the rest in the
    // pill, so 25 seats are 20 discs and "+5".
    void roomSection_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<int>("discs");
        QTest::addColumn<QString>("pill");
        QTest::newRow("ten of ten") << qint64(10) << qint64(10) << QStringLiteral("Até 10 pessoas na sala, você incluído") << 8 << 10
                                    << QString();
        // One seat is below the slider's lower end of 2 and still has to be written, in the
        // singular, and drawn as one disc.
        QTest::newRow("one person") << qint64(1) << qint64(10) << QStringLiteral("Até 1 pessoa na sala, você incluído") << 8 << 1
                                    << QString();
        // Here cap - 2 is 0, and the slider must still have one division.
        QTest::newRow("cap of two") << qint64(2) << qint64(2) << QStringLiteral("Até 2 pessoas na sala, você incluído") << 1 << 2
                                    << QString();
        QTest::newRow("twenty-five seats") << qint64(25) << qint64(50) << QStringLiteral("Até 25 pessoas na sala, você incluído") << 48
                                           << 20 << QStringLiteral("+5");
        // The slider still reaches 80, but in 48 divisions, so one division is 78 / 48 = 1.625
        // seats. That is why its values have to be rounded to whole seats.
        QTest::newRow("cap far above 50") << qint64(30) << qint64(80) << QStringLiteral("Até 30 pessoas na sala, você incluído") << 48
                                          << 20 << QStringLiteral("+10");
    }
    void roomSection()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, cap);
        QFETCH(QString, line);
        QFETCH(int, divisions);
        QFETCH(int, discs);
        QFETCH(QString, pill);
        ConfigRoomSection section;
        QList<qint64> reported;
        section.onChanged = [&](qint64 n) { reported << n; };
        section.setValues({size, cap});
        QCOMPARE(ConfigRoomSection::sizeLine(size), line);
        QCOMPARE(section.slider()->divisions(), divisions);
        QCOMPARE(section.preview()->discCount(), discs);
        QCOMPARE(section.preview()->pillText(), pill);
        // A press at the far right asks for the cap, rounded to a whole seat.
        section.resize(400, 300);
        // The section is never shown, so the slider gets its size by hand. At a width of 300, x =
        // 299 is its last pixel.
        section.slider()->resize(300, 40);
        QTest::mouseClick(section.slider(), Qt::LeftButton, {}, QPoint(299, 20));
        const qint64 top = std::max<qint64>(cap, 2);
        // Pressing where the slider already stands reports nothing, as with ten of ten. With one
        // person of ten, the same press reports 10.
        QCOMPARE(reported, size == top ? QList<qint64>{} : QList<qint64>{top});
    }

    void styleTaps_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tapColor");
        QTest::addColumn<QString>("tapIcon");
        QTest::addColumn<QString>("newColor");
        QTest::addColumn<QString>("newIcon");
        QTest::addColumn<QColor>("tint");
        // Empty texts stand for none.
        QTest::newRow("choose") << "" << "" << "gold" << "trophy" << "gold" << "trophy" << QColor(0xFFECC855);
        QTest::newRow("move") << "gold" << "trophy" << "cyan" << "atom" << "cyan" << "atom" << QColor(0xFF4FC3E0);
        // Tapping the chosen dot or icon again takes the choice away, and with the colour gone the
        // tint returns to purple.
        QTest::newRow("clear both") << "red" << "atom" << "red" << "atom" << "" << "" << kPurple;
        // A key with no dot is kept as the value, not cleared: "teal" survives the tap on the
        // icon, no dot is selected and the tint is purple. The empty tapColor matches no dot, so
        // no colour is tapped.
        QTest::newRow("unknown colour key") << "teal" << "" << "" << "star" << "teal" << "star" << kPurple;
    }
    void styleTaps()
    {
        QFETCH(QString, color);
        QFETCH(QString, icon);
        QFETCH(QString, tapColor);
        QFETCH(QString, tapIcon);
        QFETCH(QString, newColor);
        QFETCH(QString, newIcon);
        QFETCH(QColor, tint);
        auto *section = new ConfigRoomStyleSection;
        m_window->layout()->addWidget(section);
        // Stands in for the host's state. The callbacks change it and hand it back, so the checks
        // below read both what was reported and what the section then shows.
        ConfigRoomStyleValues v{keyOrNone(color), keyOrNone(icon), QString()};
        section->onColorChanged = [&](std::optional<QString> k) {
            v.color = k;
            section->setValues(v);
        };
        section->onIconChanged = [&](std::optional<QString> k) {
            v.icon = k;
            section->setValues(v);
        };
        section->setValues(v);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The loop continues after a tap that has already run setValues, so the dots must outlive
        // the update.
        for (RoomColorDot *dot : section->dots()) {
            if (dot->key() == tapColor)
                test::tap(dot);
        }
        for (RoomIconBox *box : section->boxes()) {
            if (box->key() == tapIcon)
                test::tap(box);
        }
        QCOMPARE(v.color, keyOrNone(newColor));
        QCOMPARE(v.icon, keyOrNone(newIcon));
        QStringList chosen;
        for (const RoomColorDot *dot : section->dots()) {
            if (dot->isSelected())
                chosen << dot->key();
        }
        for (const RoomIconBox *box : section->boxes()) {
            // The tint is expected on every box, chosen or not.
            QCOMPARE(box->tint(), tint);
            if (box->isSelected())
                chosen << box->key();
        }
        QStringList expected;
        for (const QString &k : {newColor, newIcon}) {
            // "teal" has no dot that could be selected, so it is left out. The order is colour
            // first, then icon, the same order in which chosen is filled.
            if (!k.isEmpty() && k != QLatin1String("teal"))
                expected << k;
        }
        QCOMPARE(chosen, expected);
    }

    void noteIsCutOnPaste_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // One short of the limit, so exactly one more character fits.
        const QString a139(139, QLatin1Char('a'));
        QTest::newRow("a long paste") << QString() << QString(150, QLatin1Char('b')) << QString(140, QLatin1Char('b'));
        // Each emoji takes two UTF-16 units but counts as one character. Of the two pasted, one
        // fits: the result has 140 characters in 141 units, and the second emoji is dropped whole.
        QTest::newRow("an emoji counts once") << a139 << QStringLiteral("😀😀") << a139 + QStringLiteral("😀");
        QTest::newRow("spaces kept, not trimmed") << QString() << QStringLiteral("  Bora!  ") << QStringLiteral("  Bora!  ");
    }
    void noteIsCutOnPaste()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        auto *section = new ConfigRoomStyleSection;
        m_window->layout()->addWidget(section);
        QStringList reported;
        section->onMessageChanged = [&](const QString &t) { reported << t; };
        section->setValues({std::nullopt, std::nullopt, typed});
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QPlainTextEdit *edit = section->noteField()->plainEdit();
        edit->setFocus();
        // Puts the paste after the text already there, whatever position the caret had.
        edit->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(pasted);
        edit->paste();
        QCOMPARE(edit->toPlainText(), kept);
        // Only the last report is compared, since a paste that gets cut may report more than once.
        QCOMPARE(reported.last(), kept);
        // The counter counts code points, not UTF-16 units, hence the conversion. The row with
        // spaces reads 9/140: two spaces, five characters, two spaces.
        QCOMPARE(section->noteField()->counterText(), QStringLiteral("%1/140").arg(QString(kept).toUcs4().size()));
        // One more keystroke at the limit is cut as well.
        if (kept.toUcs4().size() == 140) {
            QTest::keyClick(edit, Qt::Key_Z);
            QCOMPARE(edit->toPlainText(), kept);
        }
    }

    void fieldsOwnTheirText()
    {
        auto *title = new ConfigTitleField;
        auto *style = new ConfigRoomStyleSection;
        m_window->layout()->addWidget(title);
        m_window->layout()->addWidget(style);
        title->setValues({QStringLiteral("Treino"), std::nullopt, QStringLiteral("OBMEP · 10 questões · 30min")});
        style->setValues({std::nullopt, std::nullopt, QStringLiteral("Oi")});
        m_window->show();
        m_window->activateWindow();
        // Waits for the window to be active, not merely exposed, because a field gets keyboard
        // focus only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QLineEdit *line = title->field()->lineEdit();
        line->setFocus();
        // Typing x after the second letter turns "Treino" into "Trxeino" and leaves the caret at
        // 3. A host update that rewrote the text would lose both.
        line->setCursorPosition(2);
        QTest::keyClicks(line, QStringLiteral("x"));
        // The host redraws with other values: the text, the focus and the caret stay.
        title->setValues({QStringLiteral("Outro"), std::nullopt, QStringLiteral("OBMEP")});
        style->setValues({QStringLiteral("gold"), std::nullopt, QStringLiteral("Outro recado")});
        QCOMPARE(line->text(), QStringLiteral("Trxeino"));
        QVERIFY(line->hasFocus());
        QCOMPARE(line->cursorPosition(), 3);
        // The note was never typed in: being filled by the first setValues is enough for later
        // values to be ignored.
        QCOMPARE(style->noteField()->text(), QStringLiteral("Oi"));
    }

    // At most one line shows under the field: the error if there is one, the help while the title
    // is blank, and nothing for an acceptable title.
    void titleLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("help");
        const QString help = QStringLiteral("Opcional. Em branco, a sala usa o nome acima.");
        QTest::newRow("two letters") << QStringLiteral("ab") << QStringLiteral("Mínimo 3 caracteres, ou deixa em branco") << QString();
        // Spaces alone count as blank for the help line, yet the counter still counts them and
        // reads 3/100.
        QTest::newRow("three spaces are blank") << QStringLiteral("   ") << QString() << help;
        QTest::newRow("empty") << QString() << QString() << help;
        QTest::newRow("a title") << QStringLiteral("Revisão de sábado") << QString() << QString();
    }
    void titleLines()
    {
        QFETCH(QString, title);
        QFETCH(QString, error);
        QFETCH(QString, help);
        ConfigTitleField field;
        const QString hint = QStringLiteral("OBMEP · 10 questões · 30min");
        field.setValues({title, error.isEmpty() ? std::nullopt : std::optional<QString>(error), hint});
        QCOMPARE(field.field()->error().value_or(QString()), error);
        QCOMPARE(field.field()->helpShown(), help);
        QCOMPARE(field.field()->lineEdit()->placeholderText(), hint);
        QCOMPARE(field.field()->counterText(), QStringLiteral("%1/100").arg(title.size()));
        // Clearing the field brings the help line back at once; the hint stays the placeholder.
        QStringList reported;
        field.onChanged = [&](const QString &t) { reported << t; };
        // The field reports and refreshes its lines during this call, with no answer from a host.
        field.field()->lineEdit()->clear();
        // Clearing a field that is already empty changes nothing and so reports nothing; first()
        // on the empty list would not be valid.
        if (!title.isEmpty())
            QCOMPARE(reported.first(), QString());
        // An error stays until the host withdraws it, so in the row with "ab" the help remains
        // hidden even after clearing.
        QCOMPARE(field.field()->helpShown(), error.isEmpty() ? QStringLiteral("Opcional. Em branco, a sala usa o nome acima.") : QString());
    }

    // None available gives red before anything else, then fewer than asked gives orange, and the
    // rest is green. While counting there is no icon, 0, because the spinner is shown, but the
    // colour still follows the other flags.
    void badgeColours_data()
    {
        QTest::addColumn<ConfigCountBadgeValues>("values");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<uint>("icon");
        QTest::newRow("covers the request") << ConfigCountBadgeValues{"120 questões disponíveis", false, false, false}
                                            << QColor(0xFF4CAF50) << 0xE06Cu;
        QTest::newRow("fewer than asked") << ConfigCountBadgeValues{"12 disponíveis (menos que o solicitado)", true, false, false}
                                          << QColor(0xFFFFA726) << 0xE193u;
        QTest::newRow("none") << ConfigCountBadgeValues{"Nenhuma questão com esses filtros", false, true, false} << QColor(0xFFEF5350)
                              << 0xE077u;
        QTest::newRow("none wins over insufficient") << ConfigCountBadgeValues{"x", true, true, false} << QColor(0xFFEF5350) << 0xE077u;
        QTest::newRow("recount from none") << ConfigCountBadgeValues{"Verificando...", false, true, true} << QColor(0xFFEF5350) << 0u;
        QTest::newRow("recount from some") << ConfigCountBadgeValues{"Verificando...", false, false, true} << QColor(0xFF4CAF50) << 0u;
    }
    void badgeColours()
    {
        QFETCH(ConfigCountBadgeValues, values);
        QFETCH(QColor, color);
        // Compared as plain numbers, the type in which the table holds the code points.
        QFETCH(uint, icon);
        QCOMPARE(ConfigCountBadge::colorFor(values), color);
        QCOMPARE(uint(ConfigCountBadge::iconFor(values)), icon);
        ConfigCountBadge badge;
        badge.setValues(values);
        QCOMPARE(badge.spinning(), values.counting);
        // The strip's own pixels, drawn over black, carry the colour's tint.
        badge.resize(320, 40);
        QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // DrawChildren alone leaves out the window background, so the strip's translucent tint
        // falls directly on the black.
        badge.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor tint = image.pixelColor(image.width() / 2, 3);
        // Blending over black darkens a colour but keeps its hue, so hue is compared instead of
        // the full colour. The 10 degrees allow for rounding in dark pixels, and a lightness above
        // 0 shows that something was painted.
        QVERIFY2(tint.lightness() > 0 && std::abs(tint.hue() - color.hue()) <= 10, qPrintable(tint.name(QColor::HexArgb)));
    }

private:
    // Owns the widgets added to its layout; they are deleted in cleanup, after each data row.
    std::unique_ptr<QWidget> m_window;
};

KELVRA_TEST_CLASS(TestConfigSections)
#include "tst_config_sections.moc"
