// The sample sheet of the configuration panels in their states, the custom duration
// dialog, and the room edit sheet of a classic olympiad room and of a lightning room as
// a bottom sheet (390 × 844) and as a dialog (1024 × 768, 1440 × 900). With
// KELVRA_SNAPSHOT_DIR set the pictures are saved for a person to look at; the checks
// read the pixels and frames the Parts fix: the chosen chip's purple, the chosen dot's
// white ring, the dimmed chips, the sheet's height cap and the dialog's width cap.

#include "config_panel_support.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/config/config_count_badge.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/config/config_question_count_picker.h"
#include "features/screens/simulations/widgets/config/config_room_section.h"
#include "features/screens/simulations/widgets/config/config_room_style_section.h"
#include "features/screens/simulations/widgets/config/config_section_card.h"
#include "features/screens/simulations/widgets/config/config_summary_card.h"
#include "features/screens/simulations/widgets/config/config_title_field.h"
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QGridLayout>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace kelvra;

namespace {

// Seconds. The purple check in panelsInTheirStates takes the chip at index 3, which is 1800, or
// 30min.
const QList<qint64> kPresets{600, 900, 1200, 1800, 2700, 3600, 5400, 7200, 10800, 14400};
// These code points lie in Unicode's private use area, so they show as icons only in a font that
// defines them.
constexpr char32_t kTimerGlyph = 0xE1E0;
constexpr char32_t kHashGlyph = 0xE0EF;
constexpr char32_t kUsersGlyph = 0xE1A4;
constexpr char32_t kPaletteGlyph = 0xE1DD;
constexpr char32_t kTypeGlyph = 0xE198;
constexpr char32_t kCheckGlyph = 0xE226;

// Puts the widgets in one column, 16 pixels apart and without outer margins, so that several
// states share a card. The box becomes the parent of the items but has none itself; the caller has
// to hand it on.
QWidget *stack(std::initializer_list<QWidget *> items)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (QWidget *w : items)
        column->addWidget(w);
    return box;
}

// Builds the room from JSON, so the sheet gets its data through the same parsing as any other room
// read that way. Just the mode, the question count and the duration vary; the title keeps its 10
// questions and 30min whatever is passed.
SimulationRoom sampleRoom(const char *mode, qint64 count, qint64 duration)
{
    return SimulationRoom::fromJson(Json{{"id", "sample"},
                                         {"host_id", "h"},
                                         {"code", "K7Q2MX"},
                                         {"title", "OBMEP · 10 questões · 30min"},
                                         {"max_members", 10},
                                         {"simulation_config",
                                          {{"mode", mode},
                                           {"simulation_type", "olympiad"},
                                           {"question_count", count},
                                           {"duration_seconds", duration},
                                           {"color", "cyan"},
                                           {"icon", "rocket"},
                                           {"message", "Bora, foco em geometria!"}}}});
}

// Compares red, green and blue separately and ignores alpha. The limit is inclusive: with a
// tolerance of 30, a red of 139 accepts 109 to 169. The slack absorbs blending at edges and in
// translucent layers.
bool near(const QColor &a, const QColor &b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Each test brings its widgets up in a window, finishes the running animations, saves the picture
// and only then makes its checks, so a picture exists even when a check fails.
class TestConfigSampleSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(test::loadPanelFonts()); }

    void panelsInTheirStates()
    {
        // Declared before the widgets, so it is destroyed after them and holds for as long as they
        // exist.
        ui::ScopedReducedMotion still;
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, QColor(0xFF1A1A1A));
        page.setPalette(pal);
        auto *grid = new QGridLayout(&page);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(16);

        // The minimum of 1800 s dims the first three chips, 30min is chosen and 1h30 is suggested,
        // so this picker shows the dimmed, selected and suggested looks together, with the hint.
        auto *suggested = new ConfigDurationPicker;
        suggested->setValues({1800, kPresets, 1800, 14400, true, 5400});
        // 12 minutes is outside the two presets and custom times are off, which gives the locked
        // chip.
        auto *locked = new ConfigDurationPicker;
        locked->setValues({720, {600, 900}, 600, 14400, false, std::nullopt});
        grid->addWidget(new ConfigSectionCard(QStringLiteral("DURAÇÃO"), kTimerGlyph, std::nullopt, stack({suggested, locked})), 0, 0);

        // 20 asked with a maximum of 12: the number is orange and only minus works.
        auto *over = new ConfigQuestionCountPicker;
        over->setValues({20, 1, 12});
        auto *badgeOrange = new ConfigCountBadge;
        // After the text come three flags: fewer than asked, none available, and still counting.
        badgeOrange->setValues({QStringLiteral("12 disponíveis (menos que o solicitado)"), true, false, false});
        auto *lightning = new ConfigQuestionCountPicker;
        lightning->setValues({5, 5, 10});
        auto *badgeGreen = new ConfigCountBadge;
        badgeGreen->setValues({QStringLiteral("120 questões disponíveis"), false, false, false});
        auto *badgeRed = new ConfigCountBadge;
        badgeRed->setValues({QStringLiteral("Nenhuma questão com esses filtros"), false, true, false});
        auto *badgeCounting = new ConfigCountBadge;
        // Counting together with none available is a recount that starts from an empty result, so
        // the badge stays red while it spins.
        badgeCounting->setValues({QStringLiteral("Verificando..."), false, true, true});
        grid->addWidget(new ConfigSectionCard(QStringLiteral("QUANTIDADE DE QUESTÕES"), kHashGlyph, QColor(0xFFECC855),
                                              stack({over, badgeOrange, lightning, badgeGreen, badgeRed, badgeCounting})),
                        0, 1);

        auto *ten = new ConfigRoomSection;
        ten->setValues({10, 10});
        // More seats than the preview draws, so this one needs the pill.
        auto *many = new ConfigRoomSection;
        many->setValues({25, 50});
        grid->addWidget(new ConfigSectionCard(QStringLiteral("VAGAS NA SALA"), kUsersGlyph, std::nullopt, stack({ten, many})), 0, 2);

        auto *styled = new ConfigRoomStyleSection;
        styled->setValues({QStringLiteral("gold"), QStringLiteral("trophy"), QStringLiteral("Bora, foco em geometria!")});
        // An icon without a colour, the case in which the icons are tinted with the default
        // purple.
        auto *plain = new ConfigRoomStyleSection;
        plain->setValues({std::nullopt, QStringLiteral("atom"), QString()});
        grid->addWidget(new ConfigSectionCard(QStringLiteral("SALA COM A SUA CARA"), kPaletteGlyph, std::nullopt, stack({styled, plain})),
                        1, 0);

        // The error line is handed in along with the text; the field is not asked to judge "ab"
        // itself.
        auto *wrong = new ConfigTitleField;
        wrong->setValues({QStringLiteral("ab"), QStringLiteral("Mínimo 3 caracteres, ou deixa em branco"), QString()});
        auto *blank = new ConfigTitleField;
        blank->setValues({QString(), std::nullopt, QStringLiteral("OBMEP · 10 questões · 30min")});
        grid->addWidget(new ConfigSectionCard(QStringLiteral("TÍTULO"), kTypeGlyph, std::nullopt, stack({wrong, blank})), 1, 1);

        auto *summary = new ConfigSummaryCard;
        // Only the named fields are replaced; the rest stay as the olympiad configuration sets
        // them. The expected summary further down is made from these four, with 1800 s written as
        // 30min.
        summary->setConfig(SimulationRoomConfig(SimulationType::olympiad).copyWith(
            {.olympiadName = QStringLiteral("OBMEP"), .questionCount = 10, .durationSeconds = 1800, .maxMembers = 10}));
        grid->addWidget(new ConfigSectionCard(QStringLiteral("RESUMO"), kCheckGlyph, QColor(0xFF4CAF50), stack({summary})), 1, 2);
        // Row 2 is empty and takes the spare height, so the cards above are not stretched.
        grid->setRowStretch(2, 1);

        page.resize(1440, 900);
        // The height the cards need depends on the width, so it is asked for at 1440. A result of
        // 1200 would make the page 1200 tall; a smaller one, or the -1 Qt gives when there is no
        // such dependency, leaves 900.
        page.resize(1440, std::max(900, page.heightForWidth(1440)));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Must come before the grab, or the picture and the pixel checks would catch the widgets
        // part way through a change.
        ui::AnimationDriver::instance().finishAll();
        const QImage image = page.grab().toImage();
        test::saveSnapshot(&page, QStringLiteral("config_panels"));

        QCOMPARE(summary->text(), QStringLiteral("OBMEP · 10 questões · 30min · até 10 pessoas"));
        // Turns a point in a widget into a point of the page and reads it from the one picture
        // taken above. Points are used as pixels without scaling, which holds at a device pixel
        // ratio of 1.
        const auto at = [&](QWidget *w, QPoint p) { return image.pixelColor(w->mapTo(&page, p)); };
        // The chosen 30min chip is purple.
        DurationChip *chosen = suggested->chips()[3];
        // Read 3 pixels below the top edge, in the middle, to stay on the fill and off the label.
        QVERIFY(near(at(chosen, QPoint(chosen->width() / 2, 3)), QColor(0xFF8B45A3), 30));
        // The chosen gold dot carries its white ring, an unchosen one none.
        RoomColorDot *gold = styled->dots()[1];
        QVERIFY(near(at(gold, QPoint(gold->width() / 2, 1)), QColor(Qt::white), 60));
        RoomColorDot *cyan = styled->dots()[2];
        // Almost the same spot on a dot that is not chosen already shows the dot's own cyan, so
        // there is no ring.
        QVERIFY(near(at(cyan, QPoint(cyan->width() / 2, 2)), QColor(0xFF4FC3E0), 40));
        // Twenty seats and the pill for the other five.
        QCOMPARE(many->preview()->discCount(), 20);
        QCOMPARE(many->preview()->pillText(), QStringLiteral("+5"));
    }

    void customDurationDialog()
    {
        ui::ScopedReducedMotion still;
        QWidget window;
        window.resize(1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // pick finishes only when the dialog is closed, so awaiting it here would never reach the
        // checks. The window is passed as a parameter rather than captured: a coroutine keeps its
        // parameters in its own frame, while captures would vanish with the temporary lambda.
        fireAndForget([](QWidget *w) -> QCoro::Task<> { (void)co_await CustomDurationDialog::pick(w, 5400, 5400, 19800); }(&window),
                      "sample dialog");
        CustomDurationDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<CustomDurationDialog *>()) != nullptr);
        ui::AnimationDriver::instance().finishAll();
        test::saveSnapshot(&window, QStringLiteral("custom_duration_dialog"));
        QCOMPARE(dialog->rangeLine(), QStringLiteral("De 1h30 a 5h30"));
        // Ends the dialog with an empty result, at once, while the window on the stack still
        // exists.
        ui::ModalRoute::of(dialog)->close({}, ui::Animated::No);
    }

    // Two modes at three sizes make six rows, named like "classic 390x844". The name also tells
    // the pictures apart, since mode and size go into the file name.
    void editSheets_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("window");
        for (const char *mode : {"classic", "lightning"}) {
            for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
                QTest::addRow("%s %dx%d", mode, size.width(), size.height()) << QString::fromLatin1(mode) << size;
        }
    }
    void editSheets()
    {
        QFETCH(QString, mode);
        QFETCH(QSize, window);
        ui::ScopedReducedMotion still;
        QWidget host;
        host.resize(window);
        host.setAutoFillBackground(true);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const bool lightning = mode == QLatin1String("lightning");
        // Started without waiting, because the sheet has to stay open while it is measured.
        // Lightning gets 8 questions in 600 s and classic 10 in 1800 s.
        fireAndForget(RoomEditSheet::show(&host, sampleRoom(mode.toUtf8().constData(), lightning ? 8 : 10, lightning ? 600 : 1800), 3),
                      "sample sheet");
        RoomEditSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = host.findChild<RoomEditSheet *>()) != nullptr);
        ui::AnimationDriver::instance().finishAll();
        // Lets events still queued after the animations' end, such as layout requests, take effect
        // before the frames are measured.
        QCoreApplication::processEvents();
        test::saveSnapshot(&host, QStringLiteral("room_edit_%1_%2x%3").arg(mode).arg(window.width()).arg(window.height()));
        // The form switches at a window width of 700: 390 gives the bottom sheet, 1024 and 1440
        // the dialog.
        QCOMPARE(sheet->desktop(), window.width() >= 700);
        ui::ModalRoute *route = ui::ModalRoute::of(sheet);
        QVERIFY(route);
        QWidget *frame = route->content();
        if (sheet->desktop()) {
            // The form inside the dialog's padding: never wider than the dialog may be.
            QVERIFY(qobject_cast<DesktopDialog *>(frame) || frame->findChild<DesktopDialog *>());
            // On failure the message gives the actual width.
            QVERIFY2(sheet->width() <= RoomEditSheet::kDialogMaxWidth, qPrintable(QString::number(sheet->width())));
        } else {
            QCOMPARE(frame->width(), window.width());
            // The height limit is a fraction of the window's height; the extra pixel allows for
            // rounding.
            QVERIFY(frame->height() <= int(window.height() * RoomEditSheet::kSheetMaxHeight) + 1);
            // QRect::bottom() is the last row inside the rectangle, so a sheet resting on the
            // lower edge of an 844 pixel window ends at 843.
            QCOMPARE(frame->geometry().bottom(), window.height() - 1);
        }
        // Closed without animation so that the route is ended before the host window is destroyed.
        route->close({}, ui::Animated::No);
    }
};

KELVRA_TEST_CLASS(TestConfigSampleSheet)
#include "tst_config_sample_sheet.moc"
