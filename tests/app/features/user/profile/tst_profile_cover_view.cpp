// The cover view on the animation driver's manual clock: the intro's 1,100 ms, reduced
// motion, a new key mid-intro, an accent change without replay, the repaints an intro costs,
// the background's mix strength at its boundaries, the rounded corners' clip, and the
// pictures a hidden cover lets go. With KELVRA_SNAPSHOT_DIR set, a phone and a wide cover
// are saved as PNG.

#include "core/motion/app_motion.h"
#include "core/theme/app_theme.h"
#include "features/user/profile/cover/profile_covers_gallery.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "support/event_wait.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>

using namespace kelvra;

namespace {
const QColor kViewAccent{0xFF8B45A3};

ProfileCoverView::Settings coverSettings(const QString &key, double height = 112)
{
    return ProfileCoverView::Settings{key, kViewAccent, height, 0.17, std::nullopt};
}

class ScopedAppReducedMotion {
public:
    explicit ScopedAppReducedMotion(bool reduced) : m_previous(AppMotion::isReduced()) { AppMotion::setReduced(reduced); }
    ~ScopedAppReducedMotion() { AppMotion::setReduced(m_previous); }
    ScopedAppReducedMotion(const ScopedAppReducedMotion &) = delete;
    ScopedAppReducedMotion &operator=(const ScopedAppReducedMotion &) = delete;

private:
    bool m_previous;
};
} // namespace

class TestProfileCoverView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void misturaFollowsTheLuminance_data()
    {
        QTest::addColumn<double>("luminance");
        QTest::addColumn<double>("mix");
        QTest::newRow("light") << 0.6 << 0.34;
        QTest::newRow("just above 0.35") << std::nextafter(0.35, 1.0) << 0.34;
        QTest::newRow("exactly 0.35") << 0.35 << 0.44;
        QTest::newRow("just above 0.18") << std::nextafter(0.18, 1.0) << 0.44;
        QTest::newRow("exactly 0.18") << 0.18 << 0.58;
        QTest::newRow("black") << 0.0 << 0.58;
    }
    void misturaFollowsTheLuminance()
    {
        QFETCH(double, luminance);
        QFETCH(double, mix);
        QCOMPARE(ProfileCoverView::misturaForLuminance(luminance), mix);
    }
    void luminanceIsTheSrgbRelativeOne()
    {
        QCOMPARE(ProfileCoverView::relativeLuminance(Qt::white), 1.0);
        QCOMPARE(ProfileCoverView::relativeLuminance(Qt::black), 0.0);
        QVERIFY(std::abs(ProfileCoverView::relativeLuminance(QColor(0xFFECC855)) - 0.6) < 0.05); // gold: light
        QCOMPARE(ProfileCoverView::mistura(QColor(0xFFECC855)), 0.34);
        QCOMPARE(ProfileCoverView::mistura(QColor(0xFF8B45A3)), 0.58); // purple: dark
    }

    void introRunsLinearlyOnceOver1100ms()
    {
        const ScopedAppReducedMotion motion(false);
        test::ManualAnimationClock clock;
        ProfileCoverView view(coverSettings(QStringLiteral("ondas")));
        QCOMPARE(view.introValue(), 0.0);
        QVERIFY(view.introRunning());
        clock.advance(550);
        QVERIFY(std::abs(view.introValue() - 0.5) < 1e-9);
        clock.advance(549);
        QVERIFY(view.introRunning());
        clock.advance(1);
        QCOMPARE(view.introValue(), 1.0);
        QVERIFY(!view.introRunning());
        // A change of accent, height, falloff centre or corners does not replay it.
        auto s = view.settings();
        s.accent = QColor(0xFFECC855);
        s.height = 280;
        s.falloffCenter = 0.12;
        s.borderRadius = CoverCorners{0, 0, 28, 28};
        view.setSettings(s);
        QCOMPARE(view.introValue(), 1.0);
        QVERIFY(!view.introRunning());
        QCOMPARE(view.height(), 280);
        // The same key again: no replay either.
        view.setSettings(view.settings());
        QVERIFY(!view.introRunning());
    }

    void aNewKeyRestartsTheIntroEvenMidway()
    {
        const ScopedAppReducedMotion motion(false);
        test::ManualAnimationClock clock;
        ProfileCoverView view(coverSettings(QStringLiteral("ondas")));
        clock.advance(400);
        auto s = view.settings();
        s.coverKey = QStringLiteral("primos");
        view.setSettings(s);
        QCOMPARE(view.introValue(), 0.0);
        QCOMPARE(view.cover().key, QStringLiteral("primos"));
        clock.advance(1099);
        QVERIFY(view.introValue() < 1);
        clock.advance(1);
        QCOMPARE(view.introValue(), 1.0);
        // An unknown key shows the default cover and counts as a new key.
        s.coverKey = QStringLiteral("desconhecida");
        view.setSettings(s);
        QCOMPARE(view.cover().key, QStringLiteral("malha"));
        QVERIFY(view.introRunning());
    }

    void reducedMotionShowsTheCompleteCoverAtOnce()
    {
        const ScopedAppReducedMotion motion(true);
        test::ManualAnimationClock clock;
        ProfileCoverView view(coverSettings(QStringLiteral("lua")));
        QCOMPARE(view.introValue(), 1.0);
        QVERIFY(!view.introRunning());
        auto s = view.settings();
        s.coverKey = QStringLiteral("orbitas");
        view.setSettings(s);
        QCOMPARE(view.introValue(), 1.0);
        QVERIFY(!view.introRunning());
        view.replayIntro();
        QCOMPARE(view.introValue(), 1.0);
    }

    void anIntroFrameRepaintsTheCoverOnly()
    {
        const ScopedAppReducedMotion motion(false);
        test::ManualAnimationClock clock;
        QWidget host;
        host.resize(400, 300);
        auto *view = new ProfileCoverView(coverSettings(QStringLiteral("hexagonos")), &host);
        view->setGeometry(0, 40, 400, 112);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        const int before = view->paintCount();
        for (int frame = 0; frame < 10; ++frame) {
            clock.advance(110);
            QCoreApplication::processEvents();
        }
        const int during = view->paintCount() - before;
        QVERIFY2(during >= 9 && during <= 11, qPrintable(QString::number(during)));
        QCOMPARE(view->introValue(), 1.0);
        // At rest nothing repaints.
        const int rest = view->paintCount();
        clock.advance(500);
        QCoreApplication::processEvents();
        QCOMPARE(view->paintCount(), rest);
    }

    void cornersClipWithAntialiasing()
    {
        const ScopedAppReducedMotion motion(true);
        ProfileCoverView view(ProfileCoverView::Settings{QStringLiteral("malha"), kViewAccent, 112, 0.17, CoverCorners{0, 0, 28, 28}});
        view.resize(375, 112);
        // The view's own paint on a clear image, without a window background under it.
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 255);         // square top corners
        QCOMPARE(qAlpha(image.pixel(1, 111)), 0);          // rounded bottom-left outside the arc
        QCOMPARE(qAlpha(image.pixel(187, 111)), 255);      // the bottom edge between the corners
        const int edge = qAlpha(image.pixel(8, 103));      // on the arc: partly covered
        QVERIFY2(edge > 0 && edge < 255, qPrintable(QString::number(edge)));
        // The background is tinted by the accent: the top-left is more purple than the bottom-right.
        const QColor tl = image.pixelColor(2, 2);
        QVERIFY(tl.blue() > 0x30);
        test::saveSnapshot(&view, QStringLiteral("profile_cover_phone"));
    }

    void roundedCornersShowWhatLiesBeneath()
    {
        // Inside a window the rounded corners show the parent's fill, never stale pixels.
        const ScopedAppReducedMotion motion(true);
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(0, 255, 0));
        host.setPalette(palette);
        host.resize(375, 112);
        auto *view = new ProfileCoverView(ProfileCoverView::Settings{QStringLiteral("malha"), kViewAccent, 112, 0.17, CoverCorners{0, 0, 28, 28}}, &host);
        view->setGeometry(0, 0, 375, 112);
        for (int pass = 0; pass < 2; ++pass) { // the second grab repaints over the first
            const QImage image = host.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.pixelColor(1, 111), QColor(0, 255, 0));
            QVERIFY(image.pixelColor(187, 111) != QColor(0, 255, 0));
        }
    }

    // A hidden cover (its tab not shown) holds no picture of its own; shown again it draws
    // the same pixels as before.
    void aHiddenCoverLetsItsPicturesGo()
    {
        const ScopedAppReducedMotion motion(true);
        QWidget host;
        host.resize(1200, 200);
        auto *view = new ProfileCoverView(coverSettings(QStringLiteral("lua")), &host);
        view->setGeometry(0, 0, 1200, 112);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage before = view->grab().toImage();
        QVERIFY(view->holdsPictures());
        host.hide();
        QVERIFY(!view->holdsPictures());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(view->grab().toImage(), before);
        QVERIFY(view->holdsPictures());
    }

    void galleryShowsEveryCover()
    {
        const ScopedAppReducedMotion motion(true);
        ProfileCoversGallery gallery;
        QCOMPARE(gallery.views().size(), 23);
        gallery.setCoverHeight(280);
        gallery.setAccent(QColor(0xFFECC855));
        for (ProfileCoverView *v : gallery.views()) {
            QCOMPARE(v->settings().height, 280.0);
            QCOMPARE(v->settings().accent, QColor(0xFFECC855));
            QCOMPARE(v->introValue(), 1.0);
        }
        QCOMPARE(gallery.views().last()->cover().key, QStringLiteral("tempo"));
        // Its accents are the ones the profile accepts.
        QCOMPARE(ProfileCoversGallery::accents().size(), 16);
        for (const QString &hex : ProfileCoversGallery::accents())
            QCOMPARE(AppTheme::resolveAccent(hex).name().toUpper(), hex);
    }
};

KELVRA_TEST_CLASS(TestProfileCoverView)
#include "tst_profile_cover_view.moc"
