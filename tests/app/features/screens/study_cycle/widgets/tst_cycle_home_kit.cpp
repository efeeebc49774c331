// The cycle home kit: the panel's surface and border in both looks (a given border kept
// when highlighted), the pill's colour made readable and its tap only with an action, the
// study and ghost buttons inert and half drawn without one, and the section title's parts.

#include "core/theme/app_theme.h"
#include "features/screens/study_cycle/widgets/home/cycle_ghost_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/home/cycle_study_button.h"
#include "cycle_card_reading.h"
#include "platform/ui/fonts.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;

namespace {
// Shared by the pills, buttons and section titles below; the panel takes no Responsive.
const Responsive kKitPhone = Responsive::forWidth(390);
} // namespace

// Lets an optional colour travel through a QTest data column, where an empty optional stands for
// "no border given".
Q_DECLARE_METATYPE(std::optional<QColor>)

class TestCycleHomeKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    void panelLooks_data()
    {
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<std::optional<QColor>>("border");
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<QColor>("edge");
        QTest::newRow("plain") << false << std::optional<QColor>() << QColor(0xFF242424) << QColor(0xFF2E2E2E);
        QTest::newRow("highlighted") << true << std::optional<QColor>() << QColor(0xFF2A2A2A) << QColor(0xFF3D3D3D);
        QTest::newRow("given border") << false << std::optional(QColor(0xFF29B6F6)) << QColor(0xFF242424) << QColor(0xFF29B6F6);
        // Highlighting and a given border act separately: the surface still changes to the lighter
        // one, while the edge keeps the given colour.
        QTest::newRow("given border, highlighted") << true << std::optional(QColor(0xFF29B6F6)) << QColor(0xFF2A2A2A) << QColor(0xFF29B6F6);
    }
    void panelLooks()
    {
        QFETCH(bool, highlighted);
        QFETCH(std::optional<QColor>, border);
        QFETCH(QColor, surface);
        QFETCH(QColor, edge);
        // The accent is the same in each row, so the left stripe must not react to the highlight
        // or to the border.
        CyclePanel panel(new QWidget, CyclePanelStyle{std::nullopt, QColor(0xFFECC855), border, highlighted});
        panel.resize(200, 80);
        // grab() paints the panel without showing a window. The pixels then confirm that the
        // painting really uses the colours the two getters report.
        const QImage img = panel.grab().toImage();
        QCOMPARE(panel.surfaceColor(), surface);
        QCOMPARE(panel.borderColor(), edge);
        // The middle shows the surface, the top edge the border, the left edge the accent stripe.
        QCOMPARE(img.pixelColor(100, 40), surface);
        QCOMPARE(img.pixelColor(100, 0), edge);
        QCOMPARE(img.pixelColor(2, 40), QColor(0xFFECC855));
    }

    void pillColourAndTap_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<bool>("tappable");
        QTest::newRow("light amber keeps its colour") << QColor(0xFFFFE082) << QColor(0xFFFFE082) << false;
        QTest::newRow("light blue keeps its colour") << QColor(0xFF81D4FA) << QColor(0xFF81D4FA) << true;
        // The expected colour comes from AppTheme itself, so this row pins that the pill uses that
        // function. The lightness check in the test pins what the function must achieve.
        QTest::newRow("dark purple lightened") << QColor(0xFF8B45A3) << AppTheme::readableOnDark(QColor(0xFF8B45A3)) << true;
    }
    void pillColourAndTap()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, foreground);
        QFETCH(bool, tappable);
        int taps = 0;
        // An empty std::function is what makes a pill untappable. The callback refers to the local
        // counter, which outlives the pill because it is declared first.
        CyclePill pill(kKitPhone, 0xE087, QStringLiteral("Revisar"), color, tappable ? std::function<void()>([&] { ++taps; }) : nullptr);
        QCOMPARE(pill.foreground(), foreground);
        // Text on the dark surface needs an HSL lightness of at least 0.7. The 0.01 of slack
        // absorbs rounding to 8-bit channels.
        QVERIFY(pill.foreground().toHsl().lightnessF() >= 0.7 - 1e-2);
        // The colour is kept exactly when it is already light enough. 0xFFFFE082 has lightness
        // (255 + 130) / 2 / 255, about 0.75, and stays; 0xFF8B45A3 has (163 + 69) / 2 / 255, about
        // 0.45, and must change.
        QCOMPARE(pill.foreground() == color, color.toHsl().lightnessF() >= 0.7);
        pill.resize(pill.sizeHint());
        // Untappable pills are clicked too, to prove that the count stays at 0.
        QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
        QCOMPARE(taps, tappable ? 1 : 0);
        QCOMPARE(QAccessible::queryAccessibleInterface(&pill)->role(), tappable ? QAccessible::Button : QAccessible::StaticText);
        QCOMPARE(QAccessible::queryAccessibleInterface(&pill)->text(QAccessible::Name), QStringLiteral("Revisar"));
    }

    // Runs both buttons with and without an action. Clicks, accessible state and drawing must
    // agree, so that a button that does nothing also looks and reads as disabled.
    void buttonsWithoutActionAreInert()
    {
        for (bool withAction : {true, false}) {
            int taps = 0;
            const std::function<void()> action = withAction ? std::function<void()>([&] { ++taps; }) : nullptr;
            // Both buttons share one action and one counter, so 2 taps are expected when it is
            // given.
            CycleStudyButton study(kKitPhone, QStringLiteral("Estudar 50 min"), 0xE13C, action);
            CycleGhostButton ghost(kKitPhone, QStringLiteral("Já fiz"), 0xE06C, action);
            for (QWidget *b : {static_cast<QWidget *>(&study), static_cast<QWidget *>(&ghost)}) {
                // The button is never shown or laid out, so it needs a size of its own for the
                // click to land in its centre.
                b->resize(b->sizeHint());
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                QCOMPARE(QAccessible::queryAccessibleInterface(b)->state().disabled, !withAction);
            }
            QCOMPARE(taps, withAction ? 2 : 0);
            QCOMPARE(study.drawnOpacity(), withAction ? 1.0 : 0.5);
            // Half transparent over a black page: the gold fill shows at about half its strength.
            const QImage img = study.grab().toImage();
            const QColor centreLeft = img.pixelColor(6, study.height() / 2);
            // This only tells the full fill from a faded one; the exact 0.5 is pinned by
            // drawnOpacity above.
            QVERIFY2((centreLeft == QColor(0xFFECC855)) == withAction, qPrintable(centreLeft.name()));
        }
    }

    void sectionTitleParts_data()
    {
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("title alone") << false << false << QStringList{"HOJE"};
        QTest::newRow("with subtitle") << true << false << QStringList{"HOJE", "qua, 3 jun"};
        QTest::newRow("with both") << true << true << QStringList{"HOJE", "qua, 3 jun", "Outro tempo?"};
    }
    void sectionTitleParts()
    {
        QFETCH(bool, subtitle);
        QFETCH(bool, trailing);
        QFETCH(QStringList, names);
        // Parts that are left out are passed as an empty optional and a null widget, and must
        // leave no trace in the names.
        CycleSectionTitle title(kKitPhone, 0xE178, QStringLiteral("HOJE"),
                                subtitle ? std::optional(QStringLiteral("qua, 3 jun")) : std::nullopt,
                                trailing ? new CyclePill(kKitPhone, 0xE1E0, QStringLiteral("Outro tempo?"), QColor(0xFFB0B0B0)) : nullptr);
        test::layOut(&title, 360);
        // The whole list is compared, so an extra name or a changed order fails as well as a
        // missing part.
        QCOMPARE(test::accessibleNames(&title), names);
    }
};

KELVRA_TEST_CLASS(TestCycleHomeKit)

#include "tst_cycle_home_kit.moc"
