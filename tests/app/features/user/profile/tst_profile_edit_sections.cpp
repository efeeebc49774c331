// The edit page's pickers, sections, live preview and pinned header: the cover grid's
// arithmetic and selection and its kept thumbnails, the accent swatches, the controller's
// notification rules the sections rely on, the frame grid and its tones, the showcase's
// places line and title chips, the olympics counts, heightFor and the header's fades as
// tables, and the whole page over the local backend: each choice redraws the preview at
// once, "Salvar" stores it, and a visitor's showcase shows it.

#include "core/app/app_fonts.h"
#include "core/user/league/league_skin.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "features/user/profile/edit/accent_color_picker.h"
#include "features/user/profile/edit/cover_picker.h"
#include "features/user/profile/edit/edit_frame_section.h"
#include "features/user/profile/edit/edit_kit.h"
#include "features/user/profile/edit/edit_live_preview.h"
#include "features/user/profile/edit/edit_olympics_section.h"
#include "features/user/profile/edit/edit_preview_compact_bar.h"
#include "features/user/profile/edit/edit_preview_header.h"
#include "features/user/profile/edit/edit_showcase_section.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "platform/system/haptics.h"
#include "platform/ui/animation.h"
#include "profile_view_support.h"
#include "profile_world.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The same two ids go into local OlympiadRef values and into the rpc calls of
// olympicsOverTheBackend, where each call must come back with something other than null.
const QString kObmepId = QStringLiteral("1ab92876-6a05-5151-a10d-2dcd9699ec01");
const QString kObfId = QStringLiteral("7dd3c960-32a1-5cb0-a6a8-224d4985a89e");

// Only selectionClick is counted; the other two impacts are swallowed. A picker that answered a
// tap with mediumImpact or vibrate would leave clicks where it was, and tapsCallBack would fail on
// the number.
class CountingHaptics final : public system::Haptics {
public:
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
    int clicks = 0;
};

// Pickers that answer what the test says, recording what they were offered.
struct StubPickers {
    // std::nullopt stands for a sheet dismissed without an answer, an empty list for one confirmed
    // with nothing picked. The showcase section treats them differently, so a test must set the
    // right one before the tap that opens the picker.
    std::optional<QStringList> emblems;
    std::optional<QList<OlympiadRef>> featured;
    QStringList offeredIds;
    // -1 means the emblem picker has not been opened since the last reset, because a real offer is
    // a number of places. A test that opens it twice must put -1 back in between, or its wait for
    // the second opening ends on the value left by the first.
    int offeredSlots = -1;
    int medalOpens = 0;
    int goalOpens = 0;

    // The four lambdas keep a pointer to this object, so it must stay alive and must not be moved
    // while they are installed. Their bodies have no co_await, so each gives the answer its field
    // holds when the picker runs; a test changes the answer by assigning the field, without
    // installing again.
    void install()
    {
        EditPickers p;
        p.emblems = [this](QWidget *, QStringList ids, int slots) -> QCoro::Task<std::optional<QStringList>> {
            offeredIds = ids;
            offeredSlots = slots;
            co_return emblems;
        };
        p.featured = [this](QWidget *, QList<OlympiadRef>) -> QCoro::Task<std::optional<QList<OlympiadRef>>> {
            co_return featured;
        };
        // A new medal or goal only counts the opening and then answers as if dismissed, so nothing
        // is created and the section has no result to act on.
        p.newMedal = [this](QWidget *) -> QCoro::Task<std::optional<bool>> {
            ++medalOpens;
            co_return std::nullopt;
        };
        p.newGoal = [this](QWidget *) -> QCoro::Task<std::optional<bool>> {
            ++goalOpens;
            co_return std::nullopt;
        };
        EditPickers::replace(std::move(p));
    }
    // The replacement is shared by the whole process, so the destructor puts an empty set back,
    // also when a failed check leaves the test early. Tests declare the stubs before the section
    // or the window, which makes the widgets go first, while the pickers they would call still
    // exist.
    ~StubPickers() { EditPickers::replace({}); }
};

// Fills only the id and the two names, with the short name standing in for the full one; the
// remaining fields keep their defaults, so a check on them would say nothing about a real
// olympiad.
OlympiadRef featuredRef(const QString &id, const QString &shortName)
{
    OlympiadRef o;
    o.id = id;
    o.shortName = shortName;
    o.name = shortName;
    return o;
}

// Finds the first descendant whose accessible name is exactly this text, accents included.
// isVisibleTo leaves out hidden controls but also works when the root itself is not on screen.
// With W as QWidget each descendant is a candidate, which serves controls whose class the test
// does not name. The result is null when nothing matches.
template <class W>
W *namedChild(QWidget *root, const QString &name)
{
    for (W *w : root->findChildren<W *>())
        if (w->accessibleName() == name && w->isVisibleTo(root))
            return w;
    return nullptr;
}

// Gives a list and not a single label so that no selection and a double selection both show up in
// the comparison.
QStringList selectedNames(const QList<AccentSwatch *> &swatches)
{
    QStringList out;
    for (AccentSwatch *s : swatches)
        if (s->isSelected())
            out << s->spec().label;
    return out;
}

// The signed-in student with three unlocked emblems (two with titles) and, optionally, a
// showcase pick; the controller loaded over the backend.
bool unlockEmblems(ProfileWorld &w)
{
    // The emblems have to be in the backend before a controller loads, since emblemId and the
    // title chips read what that load brought. The first code is also the one that the chip "Monge
    // do Foco" stores as title.
    if (w.session.control(QStringLiteral("user_achievements"),
                          Json{{"user_id", w.uid}, {"codes", Json::array({"foco_total_100h", "pomodoro_200", "descanso_1"})}}) !=
        200)
        return false;
    // The catalogue was read (and kept) when the student signed in.
    auto r = runTask(AchievementService::instance().fetchWithProgress(true));
    return r.finished() && !r.failed();
}

// A load can end without an exception and still have gone wrong, so the controller's errorMessage
// is checked along with the task. The events are processed first to let anything posted during the
// load run before a test looks at the controller.
bool loadSectionsEditor(ProfileEditController &c)
{
    auto r = runTask(c.load());
    QCoreApplication::processEvents();
    return r.finished() && !r.failed() && !c.errorMessage();
}

// Searches only the unlocked emblems of a loaded controller. An empty string means that the name
// is not among them, which showcaseAndTitles checks before it pins anything.
QString emblemId(const ProfileEditController &c, const QString &name)
{
    for (const Achievement &a : c.unlockedAchievements())
        if (a.name == name)
            return a.id;
    return {};
}

// Both services are single instances that outlive a test, so what one test or one signed-in
// student read would otherwise be there for the next. Called before signing in as the visitor, it
// makes the visitor's view come from the backend and not from the owner's earlier reads.
void resetSectionCaches()
{
    ProfileShowcaseService::instance().clear();
    ProfilePageService::instance().clearCache();
}

// The window owns the page as its child widget, so the screen pointer holds exactly as long as
// this struct keeps the window.
struct SectionsWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ProfileEditScreen *screen = nullptr;
};

// The student must be signed in before this is called, because the page starts loading on its own.
// It returns with that load possibly still running: callers wait until loading() is false before
// they touch a card.
std::unique_ptr<SectionsWindow> openSectionsEditor(QSize size)
{
    auto w = std::make_unique<SectionsWindow>();
    // The window paints an opaque dark ground of its own, so any part the page leaves unpainted
    // comes out in that colour when the window is grabbed for a picture.
    w->window->setAutoFillBackground(true);
    QPalette palette = w->window->palette();
    palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    w->window->setPalette(palette);
    auto *column = new QVBoxLayout(w->window.get());
    column->setContentsMargins(0, 0, 0, 0);
    w->screen = new ProfileEditScreen(QStringLiteral("eu_mesmo"), w->window.get());
    column->addWidget(w->screen);
    w->window->resize(size);
    showAndSettle(w->window.get());
    return w;
}

} // namespace

// No backend is started here. The controllers are default constructed and not loaded, which is
// enough because their setters and the changed signal work on local state.
class TestEditPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // From 420 on a thumbnail is 118 wide. Below that the numbers are those of three to a row with
    // two gaps of 10, rounded down so that the row still fits: (419 - 20) / 3 = 133, (400 - 20) /
    // 3 = 126 after dropping the fraction, (326 - 20) / 3 = 102.
    void thumbWidth_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("thumb");
        QTest::newRow("wide") << 1000 << 118;
        QTest::newRow("exactly 420") << 420 << 118;
        QTest::newRow("419") << 419 << 133;
        QTest::newRow("400") << 400 << 126;
        QTest::newRow("phone card") << 326 << 102;
    }
    // Checks the static arithmetic first and then a real picker given the height it asks for at
    // that width, so the formula and the layout cannot drift apart.
    void thumbWidth()
    {
        QFETCH(int, available);
        QFETCH(int, thumb);
        QCOMPARE(CoverPicker::thumbWidthFor(available), thumb);
        CoverPicker picker(std::nullopt, QColor(0xFF8B45A3), {});
        picker.resize(available, picker.heightForWidth(available));
        picker.show();
        QCoreApplication::processEvents();
        for (CoverPickerThumb *t : picker.thumbs())
            QCOMPARE(t->width(), thumb);
        // Every thumbnail lies inside the width, and the rows are 14 apart.
        for (CoverPickerThumb *t : picker.thumbs())
            QVERIFY(t->geometry().right() < available);
        const int rowStep = CoverPickerThumb::heightOf() + CoverPicker::kRunSpacing;
        // The last thumbnail must lie at least one full row step below the first. This shows that
        // the covers wrap with the spacing between rows; it does not fix how many rows there are.
        QCOMPARE(picker.thumbs().last()->y() - picker.thumbs().first()->y() >= rowStep, true);
    }

    // Keys are matched exactly, so "Primos" is as unknown as "nenhuma", and both fall back to the
    // same cover as an absent key. In each row one thumbnail is selected and the description
    // belongs to it.
    void selection_data()
    {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("description");
        QTest::newRow("absent") << std::optional<QString>() << "Papel quadriculado" << "A folha onde toda conta começa.";
        QTest::newRow("unknown") << std::optional<QString>("nenhuma") << "Papel quadriculado" << "A folha onde toda conta começa.";
        QTest::newRow("case differs") << std::optional<QString>("Primos") << "Papel quadriculado"
                                      << "A folha onde toda conta começa.";
        QTest::newRow("primos") << std::optional<QString>("primos") << "Primos"
                                << "Enrole os números e eles se alinham sozinhos.";
    }
    // The picker is neither sized nor shown: selection and description follow from the key alone.
    // The first pass collects titles, as the table does, and the second collects keys, because
    // setCurrent takes a key.
    void selection()
    {
        QFETCH(std::optional<QString>, key);
        QFETCH(QString, selected);
        QFETCH(QString, description);
        CoverPicker picker(key, QColor(0xFF8B45A3), {});
        QStringList chosen;
        for (CoverPickerThumb *t : picker.thumbs())
            if (t->isSelected())
                chosen << t->cover().title;
        QCOMPARE(chosen, QStringList{selected});
        QCOMPARE(picker.description(), description);
        // Moving the selection keeps exactly one.
        picker.setCurrent(QStringLiteral("ondas"), QColor(0xFF8B45A3));
        chosen.clear();
        for (CoverPickerThumb *t : picker.thumbs())
            if (t->isSelected())
                chosen << t->cover().key;
        QCOMPARE(chosen, QStringList{QStringLiteral("ondas")});
        QCOMPARE(picker.description(), QStringLiteral("Duas fontes, um padrão de interferência."));
    }

    // A tap always calls back, the selected thumbnail too, each after the selection haptic.
    void tapsCallBack()
    {
        CountingHaptics haptics;
        // The seam puts the counter in place of the haptics for this scope. The counter is
        // declared first so that it outlives the seam pointing at it.
        const system::ScopedSeam<system::Haptics> seam(haptics);
        QStringList calls;
        // Each call records how many clicks had been counted when it arrived. "primos@1" therefore
        // proves that the haptic came before the callback; in the opposite order the first entry
        // would read "primos@0". Since "primos" is already selected, that entry also covers the
        // repeated tap.
        CoverPicker picker(QStringLiteral("primos"), QColor(0xFF8B45A3), [&](const QString &key) {
            calls << key + QLatin1Char('@') + QString::number(haptics.clicks);
        });
        picker.resize(420, picker.heightForWidth(420));
        showAndSettle(&picker);
        tapCentre(namedChild<CoverPickerThumb>(&picker, QStringLiteral("Primos")));
        tapCentre(namedChild<CoverPickerThumb>(&picker, QStringLiteral("Ondas")));
        QCOMPARE(calls, (QStringList{QStringLiteral("primos@1"), QStringLiteral("ondas@2")}));
    }

    // The covers are painted once per accent and size: a second picker, or a selection
    // change, paints none; a new accent paints each cover once.
    void thumbnailsPaintedOncePerAccent()
    {
        // The kept thumbnails are shared by all pickers, and other tests use the same purple at
        // the same width, so the test starts by emptying them. Paints are compared as a difference
        // from a starting count, which leaves earlier painting out.
        CoverThumbnails::clear();
        const QColor purple(0xFF8B45A3);
        const int before = CoverThumbnails::paints();
        {
            // The first picker is destroyed at the end of this block, before the second one is
            // made. The second can only find its thumbnails ready if they are kept outside the
            // picker. grab() renders the widget without showing it, and its pixmap is not needed.
            CoverPicker first(std::nullopt, purple, {});
            first.resize(420, first.heightForWidth(420));
            (void)first.grab();
        }
        // One paint for each of the 23 covers. The second picker and its change of selection must
        // leave the count there.
        QCOMPARE(CoverThumbnails::paints() - before, 23);
        CoverPicker second(QStringLiteral("primos"), purple, {});
        second.resize(420, second.heightForWidth(420));
        (void)second.grab();
        second.setCurrent(QStringLiteral("ondas"), purple);
        (void)second.grab();
        QCOMPARE(CoverThumbnails::paints() - before, 23);
        // The key stays the same and only the accent differs, so the next 23 paints come from the
        // colour alone: 23 + 23 = 46 in total.
        second.setCurrent(QStringLiteral("ondas"), QColor(0xFF1E88E5));
        (void)second.grab();
        QCOMPARE(CoverThumbnails::paints() - before, 46);
    }

    // The stored text is compared as text, not as a colour: "#1e88e5" is the same blue as
    // "#1E88E5" and still selects nothing. "Padrão" stands for no stored value, so even its own
    // purple written out as text leaves it unselected.
    void accentSelection_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("none stored") << std::optional<QString>() << QStringList{"Padrão"};
        QTest::newRow("the default purple as text") << std::optional<QString>("#8B45A3") << QStringList{};
        QTest::newRow("oceano") << std::optional<QString>("#1E88E5") << QStringList{"Oceano"};
        QTest::newRow("lower case") << std::optional<QString>("#1e88e5") << QStringList{};
        QTest::newRow("outside the palette") << std::optional<QString>("#123456") << QStringList{};
    }
    void accentSelection()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, selected);
        ProfileEditController c;
        c.setAccentColor(stored);
        AccentColorPicker picker(&c);
        QCOMPARE(selectedNames(picker.swatches()), selected);
        // The default swatch comes first and shows the purple, although choosing it stores no
        // colour at all; "Oceano" closes the list of 16.
        QCOMPARE(picker.swatches().size(), 16);
        QCOMPARE(picker.swatches().last()->spec().label, QStringLiteral("Oceano"));
        QCOMPARE(picker.swatches().first()->spec().color, QColor(0xFF8B45A3));
    }

    // "Padrão" clears, any other swatch stores its key; each tap notifies, a repeated one too.
    void accentTaps()
    {
        ProfileEditController c;
        // Starts from a stored colour so that the tap on "Padrão" has something to clear. The spy
        // is created after this call, which keeps the notification of the setup out of the count.
        c.setAccentColor(QStringLiteral("#8B45A3"));
        AccentColorPicker picker(&c);
        picker.resize(400, picker.heightForWidth(400));
        showAndSettle(&picker);
        QSignalSpy notified(&c, &ProfileEditController::changed);
        tapCentre(namedChild<AccentSwatch>(&picker, QStringLiteral("Padrão")));
        QCOMPARE(c.accentColor(), std::nullopt);
        tapCentre(namedChild<AccentSwatch>(&picker, QStringLiteral("Oceano")));
        tapCentre(namedChild<AccentSwatch>(&picker, QStringLiteral("Oceano")));
        QCOMPARE(c.accentColor(), std::optional<QString>(QStringLiteral("#1E88E5")));
        // One notification for clearing and one for each of the two taps on "Oceano"; ignoring the
        // repeated value would give 2.
        QCOMPARE(notified.size(), 3);
        QCOMPARE(selectedNames(picker.swatches()), QStringList{QStringLiteral("Oceano")});
    }

    // What the sections rely on: a repeated cover, title, frame or tone notifies nothing;
    // accent, showcase and featured lists always notify.
    void setterNotifications_data()
    {
        // Each setter is called twice with one value: 1 means that the repeat was ignored, 2 that
        // both calls notified.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("notifications");
        QTest::newRow("cover") << "cover" << 1;
        QTest::newRow("title") << "title" << 1;
        QTest::newRow("frame") << "frame" << 1;
        QTest::newRow("tone") << "tone" << 1;
        QTest::newRow("accent") << "accent" << 2;
        QTest::newRow("showcase") << "showcase" << 2;
        QTest::newRow("featured") << "featured" << 2;
    }
    void setterNotifications()
    {
        QFETCH(QString, setter);
        QFETCH(int, notifications);
        ProfileEditController c;
        QSignalSpy notified(&c, &ProfileEditController::changed);
        // The value is the same in both rounds and new to a fresh controller, so the first round
        // must notify and the second tells the two kinds of setter apart. A setter name that no
        // branch knows ends in the last one, so a new row in the table needs a branch of its own.
        for (int i = 0; i < 2; ++i) {
            if (setter == QLatin1String("cover"))
                c.setCoverTheme(QStringLiteral("primos"));
            else if (setter == QLatin1String("title"))
                c.setTitle(QStringLiteral("liga"));
            else if (setter == QLatin1String("frame"))
                c.setFrame(AvatarFrame::orbita);
            else if (setter == QLatin1String("tone"))
                c.setFrameTone(FrameTone::gelo);
            else if (setter == QLatin1String("accent"))
                c.setAccentColor(QStringLiteral("#1E88E5"));
            else if (setter == QLatin1String("showcase"))
                c.setShowcase({QStringLiteral("a1")});
            else
                c.setFeaturedOlympiads({featuredRef(kObmepId, QStringLiteral("OBMEP"))});
        }
        QCOMPARE(notified.size(), notifications);
    }
};

// The tables and the frame section run on a bare controller. Only the showcase test and the last
// olympics test start a ProfileWorld and load; cleanup empties the service caches after each test,
// also after one that failed.
class TestEditSections : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { resetSectionCaches(); }

    // The cells share the width less gaps of 10: (320 - 20) / 3 = 100, (200 - 10) / 2 = 95, (600 -
    // 40) / 5 = 112. The ring is the cell less 28, held between 56 and 84: 95 gives 67, 232 would
    // give 204 and stops at 84, 70 would give 42 and is raised to 56.
    void frameGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::addColumn<double>("ring");
        QTest::newRow("320") << 320 << 3 << 100.0 << 72.0;
        QTest::newRow("200") << 200 << 2 << 95.0 << 67.0;
        QTest::newRow("600") << 600 << 5 << 112.0 << 84.0;
        QTest::newRow("very wide stops at 5 and 84") << 1200 << 5 << 232.0 << 84.0;
        QTest::newRow("narrow rings stop at 56") << 150 << 2 << 70.0 << 56.0;
    }
    void frameGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(double, cell);
        QFETCH(double, ring);
        const FrameGridGeometry g = EditFrameSection::geometryFor(width);
        QCOMPARE(g.columns, columns);
        QCOMPARE(g.cell, cell);
        QCOMPARE(g.ring, ring);
        ProfileEditController c;
        EditFrameSection section(&c);
        section.resize(width, section.heightForWidth(width));
        showAndSettle(&section);
        QCOMPARE(section.options().size(), 9);
        QCOMPARE(section.options().first()->ring()->params().size, ring);
        // The first two options share a row at each width of the table, since there are at least 2
        // columns, so their distance is one cell and one gap. The cell is rounded because widgets
        // sit on whole pixels: at 320 that is 100 plus kGap.
        QCOMPARE(section.options()[1]->x() - section.options()[0]->x(), qRound(cell) + EditFrameSection::kGap);
    }

    // The tone row only for frames that take a tone; "padrao" in the accent for aro and
    // orbita, gold for the others; the chosen tone only on the chosen frame's preview.
    void tonesByFrame_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("tones");
        QTest::addColumn<QColor>("padrao");
        const QColor ocean(0xFF1E88E5);
        const QColor gold(0xFFECC855);
        // Frames without tones carry an invalid colour in the last column; the test returns before
        // it would read it.
        QTest::newRow("nivel") << int(AvatarFrame::nivel) << false << QColor();
        QTest::newRow("liga") << int(AvatarFrame::liga) << false << QColor();
        QTest::newRow("holo") << int(AvatarFrame::holo) << false << QColor();
        QTest::newRow("aurora") << int(AvatarFrame::aurora) << false << QColor();
        QTest::newRow("brasa") << int(AvatarFrame::brasa) << false << QColor();
        QTest::newRow("aro") << int(AvatarFrame::aro) << true << ocean;
        QTest::newRow("orbita") << int(AvatarFrame::orbita) << true << ocean;
        QTest::newRow("cometa") << int(AvatarFrame::cometa) << true << gold;
        QTest::newRow("laurel") << int(AvatarFrame::laurel) << true << gold;
    }
    void tonesByFrame()
    {
        QFETCH(int, frame);
        QFETCH(bool, tones);
        QFETCH(QColor, padrao);
        const AppMotionScope still(true);
        ProfileEditController c;
        c.setAccentColor(QStringLiteral("#1E88E5"));
        // The tone is set before the frame, so the frames that take no tone also run with one
        // stored and must show that it is not drawn. The frame is then changed on the section
        // already on screen, which tests the update and not only the first build.
        c.setFrameTone(FrameTone::gelo);
        EditFrameSection section(&c);
        section.resize(360, section.heightForWidth(360));
        showAndSettle(&section);
        c.setFrame(AvatarFrame(frame));
        QCOMPARE(section.showsTones(), tones);
        QCOMPARE(section.toneRow()->isVisibleTo(&section), tones);
        QCOMPARE(section.description(), QString::fromUtf8(avatarFrameInfo(AvatarFrame(frame)).description));
        QCOMPARE(section.heightForWidth(360) > 0, true);
        for (FrameOption *o : section.options()) {
            // With aro chosen, its own ring is drawn in gelo and the other eight in padrao. With
            // brasa chosen all nine stay padrao, because brasa takes no tone although the
            // controller holds gelo. The accent reaches each ring in both cases.
            const bool chosenWithTone = o->frame() == AvatarFrame(frame) && tones;
            QCOMPARE(o->isChosen(), o->frame() == AvatarFrame(frame));
            QCOMPARE(o->ring()->params().tone, chosenWithTone ? FrameTone::gelo : FrameTone::padrao);
            QCOMPARE(o->ring()->params().accent, QColor(0xFF1E88E5));
        }
        if (!tones)
            return;
        QStringList names;
        // An asterisk marks the selected dot, so one comparison covers the names, their order and
        // the selection together.
        for (ToneDot *d : section.toneRow()->dots()) {
            names << d->accessibleName() + (d->isSelected() ? QStringLiteral("*") : QString());
            if (d->tone() == FrameTone::padrao)
                QCOMPARE(d->colour(), padrao);
        }
        QCOMPARE(names, (QStringList{"Tom Padrão", "Tom Ouro", "Tom Gelo*", "Tom Magenta", "Tom Esmeralda", "Tom Brasa"}));
        // A tap on a dot sets the tone; the same tone again notifies nothing.
        QSignalSpy notified(&c, &ProfileEditController::changed);
        tapCentre(namedChild<ToneDot>(&section, QStringLiteral("Tom Magenta")));
        tapCentre(namedChild<ToneDot>(&section, QStringLiteral("Tom Magenta")));
        QCOMPARE(c.frameTone(), FrameTone::magenta);
        // The first tap goes from gelo to magenta and notifies; the second finds magenta already
        // set.
        QCOMPARE(notified.size(), 1);
    }

    // The places line counts only pinned ids that resolve; the pick keeps the ids when
    // dismissed and clears them on an empty confirm; the title chips in order.
    void showcaseAndTitles()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        // Unlocking comes before the load below: the controller takes the emblems, and with them
        // the title options, from what the backend holds at that moment.
        QVERIFY(unlockEmblems(w));
        ProfileEditController c;
        QVERIFY(loadSectionsEditor(c));
        const QString monge = emblemId(c, QStringLiteral("Cem Horas"));
        const QString pausa = emblemId(c, QStringLiteral("Pausa Merecida"));
        QVERIFY(!monge.isEmpty() && !pausa.isEmpty());
        StubPickers pickers;
        pickers.install();
        EditShowcaseSection section(&c);
        section.resize(360, 600);
        showAndSettle(&section);
        QCOMPARE(section.placesText(), EditShowcaseSection::kNoChoice);
        QVERIFY(!namedChild<QWidget>(&section, QStringLiteral("Deixar a vitrine escolher sozinha")));

        // "sumiu" is the id of no emblem. It stays in the stored list but takes no place in the
        // line: three ids, two of them found, "2 de 3 lugares".
        c.setShowcase({monge, QStringLiteral("sumiu"), pausa});
        QCOMPARE(section.placesText(), QStringLiteral("2 de 3 lugares"));
        QCOMPARE(section.pinnedNames(), (QStringList{"Cem Horas", "Pausa Merecida"}));

        pickers.emblems = std::nullopt; // dismissed
        tapCentre(namedChild<QWidget>(&section, QStringLiteral("Escolher emblemas")));
        QTRY_COMPARE(pickers.offeredSlots, 3);
        // The picker receives the stored ids as they are, the unresolved one included and in the
        // same order; only the display filters them.
        QCOMPARE(pickers.offeredIds, (QStringList{monge, QStringLiteral("sumiu"), pausa}));
        QCOMPARE(c.showcaseIds().size(), 3);
        pickers.emblems = QStringList{};
        // Back to -1, because the 3 left by the first opening would satisfy the wait below before
        // the picker opened again. The emptied list then has a wait of its own, since the answer
        // is applied after the offer was recorded.
        pickers.offeredSlots = -1;
        tapCentre(namedChild<QWidget>(&section, QStringLiteral("Escolher emblemas")));
        QTRY_COMPARE(pickers.offeredSlots, 3);
        QTRY_VERIFY(c.showcaseIds().isEmpty());
        QCOMPARE(section.placesText(), EditShowcaseSection::kNoChoice);

        // The name and colour of the league title depend on the student's level, so the expected
        // chip is taken from the same skin and not written out as text.
        const LeagueSkin &skin = LeagueSkin::of(tierForLevel(c.level()));
        QStringList chips;
        for (TitleOptionChip *t : section.titleChips())
            chips << t->label() + (t->isSelected() ? QStringLiteral("*") : QString());
        // "Nenhum" comes first, then the league's title, then one chip for each unlocked emblem
        // that carries a title. Three emblems are unlocked but only two have one, which makes four
        // chips.
        QCOMPARE(chips, (QStringList{"Nenhum*", skin.title, "Monge do Foco", "Tomate de Ouro"}));
        QCOMPARE(section.titleChips()[1]->colour(), skin.primary);
        tapCentre(namedChild<TitleOptionChip>(&section, QStringLiteral("Monge do Foco")));
        QCOMPARE(c.equippedTitle(), std::optional<QString>(QStringLiteral("foco_total_100h")));
        QVERIFY(section.titleChips()[2]->isSelected());
        // A code that matches no option leaves every chip unselected.
        c.setTitle(QStringLiteral("perdido"));
        for (TitleOptionChip *t : section.titleChips())
            QVERIFY(!t->isSelected());
        // The league's title is handed in, but it is used only when the stored code asks for it;
        // an unknown code gives no label instead of falling back to it.
        QCOMPARE(c.titleLabel(skin.title), std::nullopt);
    }

    // Zero has a wording of its own without a number. Results go from singular to plural at 2 and
    // have no upper limit in the label, as 5 shows, while goals are counted against 3 and say
    // "objetivos" even for 1.
    void olympicsCounts_data()
    {
        QTest::addColumn<int>("medals");
        QTest::addColumn<int>("goals");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("goalsText");
        QTest::newRow("none") << 0 << 0 << "Adicionar resultado" << "Criar objetivo";
        QTest::newRow("one each") << 1 << 1 << "1 resultado · adicionar" << "1 de 3 objetivos · criar";
        QTest::newRow("two") << 2 << 2 << "2 resultados · adicionar" << "2 de 3 objetivos · criar";
        QTest::newRow("at the limit") << 5 << 3 << "5 resultados · adicionar" << "3 de 3 objetivos · criar";
    }
    void olympicsCounts()
    {
        QFETCH(int, medals);
        QFETCH(int, goals);
        QFETCH(QString, results);
        QFETCH(QString, goalsText);
        QCOMPARE(EditOlympicsSection::resultsLabel(medals), results);
        QCOMPARE(EditOlympicsSection::goalsLabel(goals), goalsText);
    }

    // Over the backend: the counts come from the showcase; the goals button is disabled at 3;
    // "Escolher" becomes "Trocar" once the featured pick is confirmed.
    void olympicsOverTheBackend()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        const int year = StudyDay::today().year();
        // Three targets for one olympiad in one year count as three separate goals, which fills
        // the limit. They and the result are saved before the controller loads, because the labels
        // show the counts that came with that load.
        for (const char *target : {"participar", "bronze", "ouro"}) {
            const Json goal{{"kind", "olympiad"}, {"year", year}, {"olympiad_id", kObmepId}, {"target_result", target}};
            QVERIFY(!callRpc(QStringLiteral("save_profile_goal"), Json{{"p_goal", goal}}).is_null());
        }
        QVERIFY(!callRpc(QStringLiteral("save_olympic_result"),
                         Json{{"p_olympiad_id", kObfId}, {"p_year", year - 1}, {"p_result", "prata"}})
                     .is_null());
        ProfileEditController c;
        QVERIFY(loadSectionsEditor(c));
        StubPickers pickers;
        pickers.install();
        EditOlympicsSection section(&c);
        section.resize(360, 400);
        showAndSettle(&section);
        QCOMPARE(section.resultsButton()->label(), QStringLiteral("1 resultado · adicionar"));
        QCOMPARE(section.goalsButton()->label(), QStringLiteral("3 de 3 objetivos · criar"));
        QVERIFY(!section.goalsButton()->isEnabled());
        // The disabled goals button is tapped first and the results button second. Once the medal
        // picker has been counted, a goal picker opened by the first tap would have been counted
        // too, so the zero below means something.
        tapCentre(section.goalsButton());
        tapCentre(section.resultsButton());
        QTRY_COMPARE(pickers.medalOpens, 1);
        QCOMPARE(pickers.goalOpens, 0);
        QCOMPARE(section.featuredButton()->label(), QStringLiteral("Escolher"));
        pickers.featured = QList<OlympiadRef>{featuredRef(kObmepId, QStringLiteral("OBMEP")), featuredRef(kObfId, QStringLiteral("OBF"))};
        tapCentre(section.featuredButton());
        // The pick comes back through a coroutine, so the test waits for the controller to hold
        // it; the new label and the tags are then expected without further waiting.
        QTRY_COMPARE(c.featuredOlympiads().size(), 2);
        QCOMPARE(section.featuredButton()->label(), QStringLiteral("Trocar"));
        QCOMPARE(section.tags().size(), 2);
        QCOMPARE(section.tags().first()->accessibleName(), QStringLiteral("OBMEP"));
    }
};

// These tests use controllers that were not loaded, so the level is 1, the username is empty and
// there are no emblems. The title "liga" still resolves, since it needs none.
class TestEditPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The bare preview takes 302; a bio adds 44, and a title line and an olympics line add 32
    // each. Together that is 302 + 44 + 32 + 32 = 410. A title that matches no option adds
    // nothing, because no chip is drawn for it.
    void heightFor_data()
    {
        QTest::addColumn<bool>("bio");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("olympics");
        QTest::addColumn<int>("height");
        QTest::newRow("nothing") << false << "" << false << 302;
        QTest::newRow("bio") << true << "" << false << 346;
        QTest::newRow("league title") << false << "liga" << false << 334;
        QTest::newRow("title of no option") << false << "perdido" << false << 302;
        QTest::newRow("olympics") << false << "" << true << 334;
        QTest::newRow("everything") << true << "liga" << true << 410;
    }
    void heightFor()
    {
        QFETCH(bool, bio);
        QFETCH(QString, title);
        QFETCH(bool, olympics);
        QFETCH(int, height);
        const AppMotionScope still(true);
        ProfileEditController c;
        if (!title.isEmpty())
            c.setTitle(title);
        if (olympics)
            c.setFeaturedOlympiads({featuredRef(kObmepId, QStringLiteral("OBMEP")), featuredRef(kObfId, QStringLiteral("OBF"))});
        // The rows without a bio pass three spaces and not an empty string, so they also prove
        // that blank text reserves no line.
        const QString bioText = bio ? QStringLiteral("Rumo à medalha de ouro na OBMEP, um dia de cada vez e sem pressa.")
                                    : QStringLiteral("   ");
        QCOMPARE(EditLivePreview::showsBio(&c, bioText), bio);
        QCOMPARE(EditLivePreview::heightFor(&c, EditLivePreview::showsBio(&c, bioText)), height);
        // The content the header carries fits in the height it reserves.
        auto *preview = new EditLivePreview(&c, QStringLiteral("Aluna Teste"), bioText);
        EditPreviewHeaderDelegate header(&c, QStringLiteral("Aluna Teste"), bioText, preview, height);
        header.resize(390, height);
        showAndSettle(&header);
        // heightFor adds up fixed amounts, while the layout measures the real content at the same
        // width. Comparing them catches a font, margin or line that grows without its amount in
        // heightFor, which would leave the header too short for what it carries.
        const int needed = preview->layout()->totalHeightForWidth(390);
        QVERIFY2(needed <= height, qPrintable(QStringLiteral("needs %1 of %2").arg(needed).arg(height)));
        QCOMPARE(preview->titleChip().has_value(), title == QLatin1String("liga"));
        QCOMPARE(preview->bioLine().has_value(), bio);
    }

    // The preview's values follow 1 - 1.9t, stopped at 0: at 0.45 that is 1 - 0.855 = 0.145. The
    // bar's follow (t - 0.45) / 0.4, kept between 0 and 1: at 0.5 that is 0.05 / 0.4 = 0.125. Just
    // after 0.45 both are partly visible.
    void fades_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("preview");
        QTest::addColumn<double>("bar");
        QTest::newRow("top") << 0.0 << 1.0 << 0.0;
        QTest::newRow("0.45") << 0.45 << 0.145 << 0.0;
        QTest::newRow("half") << 0.5 << 0.05 << 0.125;
        QTest::newRow("0.53 gone") << 0.53 << 0.0 << 0.2;
        QTest::newRow("0.85 bar full") << 0.85 << 0.0 << 1.0;
        QTest::newRow("collapsed") << 1.0 << 0.0 << 1.0;
    }
    void fades()
    {
        QFETCH(double, t);
        QFETCH(double, preview);
        QFETCH(double, bar);
        // A fixed tolerance is used because QCOMPARE compares doubles relative to their size, so a
        // tiny rounding remainder would fail against an expected 0.
        QVERIFY(qAbs(EditPreviewHeaderDelegate::previewOpacityAt(t) - preview) < 1e-9);
        QVERIFY(qAbs(EditPreviewHeaderDelegate::barOpacityAt(t) - bar) < 1e-9);
    }

    // The header's height and fraction follow the shrink offset between H and 66.
    void headerFollowsShrink_data()
    {
        // The header can shrink by 302 - 66 = 236. An offset of 118 is half of that and leaves 302
        // - 118 = 184; 900 is beyond the range, so height and fraction stop at 66 and 1. At the
        // half both layers are shown, which matches the overlap in the fades table.
        QTest::addColumn<double>("shrink");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("previewShown");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("top") << 0.0 << 302 << 0.0 << true << false;
        QTest::newRow("half") << 118.0 << 184 << 0.5 << true << true;
        QTest::newRow("collapsed") << 236.0 << 66 << 1.0 << false << true;
        QTest::newRow("past the end") << 900.0 << 66 << 1.0 << false << true;
    }
    void headerFollowsShrink()
    {
        QFETCH(double, shrink);
        QFETCH(int, height);
        QFETCH(double, fraction);
        QFETCH(bool, previewShown);
        QFETCH(bool, barShown);
        const AppMotionScope still(true);
        ProfileEditController c;
        // The preview is created with new and without a parent, then handed to the header; the
        // test deletes nothing itself.
        auto *preview = new EditLivePreview(&c, QString(), QString());
        EditPreviewHeaderDelegate header(&c, QString(), QString(), preview, 302);
        header.resize(390, 302);
        showAndSettle(&header);
        header.setShrink(shrink);
        QCOMPARE(header.height(), height);
        QCOMPARE(header.fraction(), fraction);
        QCOMPARE(preview->isVisible(), previewShown);
        QCOMPARE(header.compactBar()->isVisible(), barShown);
        // The preview keeps its full height, anchored at the top, however short the header.
        QCOMPARE(preview->geometry(), QRect(0, 0, 390, 302));
    }

    // The preview keeps its cover and ring: a new frame spins in, a new cover draws itself
    // in again; an accent change only repaints them.
    void previewReplaysOnlyWhatChanged()
    {
        // Motion is switched on here, unlike in the tests around it, because the checks ask
        // whether an animation is running.
        const AppMotionScope moving(false);
        ProfileEditController c;
        EditLivePreview preview(&c, QStringLiteral("Ana"), QString());
        preview.resize(358, 302);
        showAndSettle(&preview);
        // The two pointers are kept to be compared after each change: a preview that rebuilt its
        // children would lose a running animation and start all of them anew.
        AvatarFrameRing *ring = preview.ring();
        ProfileCoverView *cover = preview.cover();
        // Showing the preview starts the cover's drawing-in. It is finished here so that any
        // animation seen later was caused by the change just before it.
        ui::AnimationDriver::instance().finishAll();
        QVERIFY(!cover->introRunning());
        c.setAccentColor(QStringLiteral("#1E88E5"));
        QCOMPARE(preview.ring(), ring);
        QVERIFY(!ring->spinning());
        QVERIFY(!cover->introRunning());
        c.setFrame(AvatarFrame::orbita);
        QCOMPARE(preview.ring(), ring);
        QVERIFY(ring->spinning());
        c.setCoverTheme(QStringLiteral("primos"));
        QCOMPARE(preview.cover(), cover);
        QVERIFY(cover->introRunning());
        // The driver is shared by the whole process, so the animations started here are brought to
        // their end before the preview is destroyed.
        ui::AnimationDriver::instance().finishAll();
    }

    // An all-blank name shows "@" + username in the preview and the compact bar.
    void nameFallback_data()
    {
        // The typed name is trimmed before it is shown. The controller was not loaded and has no
        // username, so the fallback is a bare "@".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed") << "  Ana Lima " << "Ana Lima";
        QTest::newRow("blank") << "   " << "@";
        QTest::newRow("empty") << "" << "@";
    }
    void nameFallback()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ProfileEditController c;
        EditLivePreview preview(&c, typed, QString());
        EditPreviewCompactBar bar(&c, typed);
        QCOMPARE(preview.displayName(), shown);
        QCOMPARE(bar.displayName(), shown);
        QCOMPARE(bar.levelChip()->text(), QStringLiteral("Nv. 1"));
    }
};

// The edit page as the student uses it, over the local backend.
class TestEditPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function, by which time the function's window is gone, and
    // also when a check ended it early. A toast raised by a save or a cached profile thus does not
    // reach the next test.
    void cleanup()
    {
        AppMessage::dismissAll();
        resetSectionCaches();
    }

    void choicesRedrawAndSave()
    {
        const AppMotionScope still(true);
        ProfileWorld w;
        QVERIFY(w.start());
        QVERIFY(unlockEmblems(w));
        StubPickers pickers;
        pickers.install();
        auto holder = openSectionsEditor({390, 844});
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        QCoreApplication::processEvents(); // the cards built on the last answer show
        ProfileEditController *c = screen->controller();
        EditLivePreview *preview = screen->preview();
        QVERIFY(preview);
        QCOMPARE(preview->accessibleDescription(), QStringLiteral("Capa Papel quadriculado · Cor Padrão · Moldura Nível"));

        // From here on each tap goes through the card to the controller and on to the preview, and
        // most are checked without waiting: the redraw has to happen within the tap itself. Only
        // the emblem pick needs a wait, as its answer comes from a coroutine.
        tapCentre(namedChild<CoverPickerThumb>(screen, QStringLiteral("Primos")));
        QCOMPARE(preview->cover()->cover().key, QStringLiteral("primos"));
        tapCentre(namedChild<AccentSwatch>(screen, QStringLiteral("Oceano")));
        QCOMPARE(preview->accent(), QColor(0xFF1E88E5));
        QCOMPARE(preview->ring()->params().accent, QColor(0xFF1E88E5));
        tapCentre(namedChild<FrameOption>(screen, QStringLiteral("Órbita")));
        QCOMPARE(preview->ring()->params().frame, AvatarFrame::orbita);
        tapCentre(namedChild<ToneDot>(screen, QStringLiteral("Tom Gelo")));
        tapCentre(namedChild<TitleOptionChip>(screen, QStringLiteral("Monge do Foco")));
        QCOMPARE(preview->titleChip(), std::optional<QString>(QStringLiteral("Monge do Foco")));
        pickers.emblems = QStringList{emblemId(*c, QStringLiteral("Cem Horas")), emblemId(*c, QStringLiteral("Fábrica de Pomodoros"))};
        tapCentre(namedChild<QWidget>(screen, QStringLiteral("Escolher emblemas")));
        QTRY_COMPARE(c->showcaseIds().size(), 2);
        QCOMPARE(preview->accessibleDescription(),
                 QStringLiteral("Capa Primos · Cor Oceano · Moldura Órbita · Tom Gelo · Título Monge do Foco"));
        // The header grew by the title line.
        QCOMPARE(screen->previewHeader()->expandedHeight(), 302 + 32 + 44);
        QVERIFY(screen->savable());

        // The log starts after the choices, so it covers the save alone. A count of 1 means that
        // cover, accent, frame, tone, title and emblems travel in a single request and not one by
        // one.
        RequestLog log(w.session.backend());
        auto saving = runTask(screen->save());
        QVERIFY(saving.finished() && !saving.failed());
        QCOMPARE(log.count(QStringLiteral("save_profile_edits")), 1);

        // A visitor's view of the profile.
        resetSectionCaches();
        // Signing in as another student replaces the session. The caches were emptied just before,
        // so the load below has to ask the backend as that visitor.
        QVERIFY(w.session.signIn(LocalSession::email("outro1")));
        auto seen = runTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo"), true));
        QVERIFY(seen.finished() && !seen.failed() && seen.value().has_value());
        const ProfileShowcase &s = *seen.value();
        QVERIFY(!s.isOwner);
        QCOMPARE(s.identity.coverTheme, QStringLiteral("primos"));
        QCOMPARE(s.identity.accentColor, std::optional<QString>(QStringLiteral("#1E88E5")));
        QCOMPARE(s.identity.frame, AvatarFrame::orbita);
        QCOMPARE(s.identity.frameTone, FrameTone::gelo);
        QVERIFY(s.identity.title);
        QCOMPARE(s.identity.title->label, QStringLiteral("Monge do Foco"));
        QVERIFY(s.achievements);
        QStringList pinned;
        for (const Achievement &a : s.achievements->showcase)
            pinned << a.name;
        // The comparison includes the order: the visitor gets the emblems in the order in which
        // they were picked.
        QCOMPARE(pinned, (QStringList{"Cem Horas", "Fábrica de Pomodoros"}));
    }

    // On a phone the header sits over the cards, which start below its expanded height, and
    // its height follows the scroll offset down to 66; on desktop the preview has its column.
    void pinnedHeaderFollowsScroll()
    {
        const AppMotionScope still(true);
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openSectionsEditor({390, 844});
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        QCoreApplication::processEvents(); // the cards built on the last answer show
        EditPreviewHeaderDelegate *header = screen->previewHeader();
        QVERIFY(header->isVisible());
        // The expanded height is read from the page, since it depends on which lines the loaded
        // profile shows, and the offsets below are worked out from it.
        const int expanded = screen->previewHeight();
        QCOMPARE(header->height(), expanded);
        QScrollBar *bar = screen->cardsScroll()->verticalScrollBar();
        // A scroll bar clamps its value to its maximum, so the cards must be laid out and long
        // enough before the offsets below can take effect.
        QTRY_VERIFY(bar->maximum() > expanded);
        // The first card starts below the header.
        QWidget *firstCard = nullptr;
        // findChildren returns widgets in the order of the object tree, not from top to bottom, so
        // the card with the smallest y is searched for. The scroll is still at 0 here, so its
        // position in the viewport is its place at rest.
        for (QWidget *card : screen->cardsScroll()->widget()->findChildren<QWidget *>())
            if (card->objectName() == QLatin1String("EditCard") && (!firstCard || card->y() < firstCard->y()))
                firstCard = card;
        QVERIFY(firstCard);
        QVERIFY(firstCard->mapTo(screen->cardsScroll()->viewport(), QPoint(0, 0)).y() >= expanded);
        // Half of the way the header can shrink. With an expanded height of 346, for example, the
        // offset is 140 and the header is left at 206, where preview and bar are both visible.
        bar->setValue((expanded - 66) / 2);
        QCOMPARE(header->height(), expanded - (expanded - 66) / 2);
        QVERIFY(header->preview()->isVisible() && header->compactBar()->isVisible());
        // An offset of the full expanded height is 66 more than the header can give, so this also
        // checks that it stops at 66.
        bar->setValue(expanded);
        QCOMPARE(header->height(), 66);
        QVERIFY(!header->preview()->isVisible());
        // Wider than 700 the preview moves to its column and the header goes.
        holder->window->resize(1024, 768);
        QTRY_VERIFY(screen->isDesktopArrangement());
        // The header is only hidden in the desktop arrangement and still exists, so the pointer
        // taken on the phone layout can be used here.
        QVERIFY(!header->isVisible());
        QVERIFY(screen->preview()->isVisible());
        QVERIFY(screen->preview()->width() <= ProfileEditScreen::kPreviewColumn);
    }
};

// With KELVRA_SNAPSHOT_DIR set: the edit page as PNGs, the phone's header expanded, half
// shrunk and collapsed, and the desktop arrangement with the preview column.
class TestEditPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictures()
    {
        // Without the variable the test is skipped, not failed. The directory has to exist
        // already, since saving a pixmap does not create it.
        const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("pictures only on request (KELVRA_SNAPSHOT_DIR)");
        (void)registerPackedFonts(buildDataPath());
        const AppMotionScope still(true);
        // Pending events are handled before the grab, so that layouts and repaints posted by the
        // last change or scroll are in the picture.
        const auto save = [&](QWidget *window, const QString &name) {
            QCoreApplication::processEvents();
            window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        };
        // Each size gets empty caches, a backend world and a page of its own, so no picture
        // depends on the one before. Only the first size uses the phone arrangement and gets the
        // scrolled pictures.
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
            resetSectionCaches();
            ProfileWorld w;
            QVERIFY(w.start());
            QVERIFY(unlockEmblems(w));
            auto holder = openSectionsEditor(size);
            ProfileEditScreen *screen = holder->screen;
            QTRY_VERIFY(!screen->controller()->loading());
        QCoreApplication::processEvents(); // the cards built on the last answer show
            ProfileEditController *c = screen->controller();
            // The choices go straight to the controller instead of through taps, and nothing is
            // saved: the pictures show a page with unsaved edits.
            c->setCoverTheme(QStringLiteral("primos"));
            c->setAccentColor(QStringLiteral("#1E88E5"));
            c->setFrame(AvatarFrame::orbita);
            c->setFrameTone(FrameTone::gelo);
            c->setTitle(QStringLiteral("liga"));
            c->setShowcase({emblemId(*c, QStringLiteral("Cem Horas")), emblemId(*c, QStringLiteral("Pausa Merecida"))});
            c->setFeaturedOlympiads({featuredRef(kObmepId, QStringLiteral("OBMEP")), featuredRef(kObfId, QStringLiteral("OBF"))});
            screen->bioField()->setPlainText(QStringLiteral("Rumo à OBMEP, um dia de cada vez."));
            const QString base = QStringLiteral("edit_%1x%2").arg(size.width()).arg(size.height());
            save(holder->window.get(), base);
            if (screen->isDesktopArrangement())
                continue;
            // Read only after the choices, because title, olympiads and bio make the header
            // taller. With all three it is 410 by the heightFor table, so the half picture is
            // scrolled by (410 - 66) / 2 = 172.
            const int expanded = screen->previewHeight();
            screen->cardsScroll()->verticalScrollBar()->setValue((expanded - 66) / 2);
            save(holder->window.get(), base + QStringLiteral("_half"));
            screen->cardsScroll()->verticalScrollBar()->setValue(expanded + 400);
            save(holder->window.get(), base + QStringLiteral("_collapsed"));
            // The sections further down, as the student scrolls to them.
            for (int step = 1; step <= 3; ++step) {
                // The steps lie 700 apart, less than the height of the window, so neighbouring
                // pictures overlap. A value past the end stops at the scroll bar's maximum and
                // repeats the bottom of the page.
                screen->cardsScroll()->verticalScrollBar()->setValue(expanded + 400 + step * 700);
                save(holder->window.get(), base + QStringLiteral("_cards%1").arg(step));
            }
        }
    }
};

// Each test class needs a line of its own here, so a new one has to be added to the list. The moc
// include stays in this .cpp because the Q_OBJECT classes are declared in it and not in a header.
KELVRA_TEST_CLASS(TestEditPickers)
KELVRA_TEST_CLASS(TestEditSections)
KELVRA_TEST_CLASS(TestEditPreview)
KELVRA_TEST_CLASS(TestEditPage)
KELVRA_TEST_CLASS(TestEditPictures)
#include "tst_profile_edit_sections.moc"
